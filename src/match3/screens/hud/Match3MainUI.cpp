/*
 * Fills and clears the HUD of a running level. Initialize binds it to the level's turns, goals and
 * mate, events then refresh it, and OnHide takes the level's leftovers off so that the same HUD
 * can serve again. The move count is read from the turns manager on every change, not kept here.
 */
#include "match3/screens/hud/Match3MainUI.h"

#include "core/files/ResourcesHelper.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/mechanics/pets/MateData.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "match3/screens/hud/Match3SettingsUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(Match3MainUI);

void Match3MainUI::Initialize(const Match3::TurnsManager& turnsManager,
                              const Match3::LevelTasksProgress& levelTasksProgress, const Match3::MateData* mate) {
    // Only the pointer is kept, so the manager must live as long as turn events can arrive.
    // ShowMoves reads through it, hence it is set first.
    _turnsManager = &turnsManager;
    ShowMoves();

    const bool isSingle = levelTasksProgress.IsSingleLevelTask();
    _tasksPanelSingle->GetNode().SetActive(isSingle);
    _tasksPanelMultiple->GetNode().SetActive(!isSingle);
    // GetTaskPanel hands out this choice, so callers need not know which of the two panels is
    // active.
    _currentTaskPanel = isSingle ? *_tasksPanelSingle : *_tasksPanelMultiple;
    _currentTaskPanel->Initialize(levelTasksProgress);

    _trickPanel->Initialize(Session());
    if (_prizePiecePanel) _prizePiecePanel->Initialize(!isSingle);
    InitMate(mate);

    _tasksButton->SetCallback(this, [] { Match3::Core().ShowStartTask(); });
    _settings->SetCallback(this, [this] { UiManager::GetOrCreateUi<Match3SettingsUI>(Session()).Initialize(); });
}

// Any earlier mate is destroyed first, so repeated calls never leave two. Null only removes it and
// sets the "alone" view, which is how OnHide uses it.
void Match3MainUI::InitMate(const Match3::MateData* mate) {
    if (_mateLinker) _mateLinker->GetNode().Destroy();
    Config().SetViewState(mate ? "mate" : "alone");
    if (!mate) return;

    _mateLinker =
        ResourcesHelper::InstantiatePrefab<Match3::ChargingMateLinker>(mate->GetMatch3PrefabName(), _catLocator.Get());
    _mateLinker->Initialize(*mate);
}

void Match3MainUI::ShowMoves() {
    _movesCount->SetText(std::to_string(_turnsManager->Turns));
}

void Match3MainUI::SelectTrick(TrickId trickId) {
    _trickPanel->SelectTrick(trickId);
    // The description is filled for the new trick before it is shown, or the previous trick's text
    // could appear.
    _trickDescriptionPanel->Initialize(Session(), trickId);
    _trickDescriptionPanel->Show(false);
}

void Match3MainUI::DeselectTrick() {
    _trickDescriptionPanel->Hide(false);
    _trickPanel->DeselectAll();
}

// These two stand by the board, not by an edge of the screen.
void Match3MainUI::OnOrientationChange(MobileOrientation) {
    if (_prizePiecePanel) _prizePiecePanel->UpdatePositionAndScale();
    if (_mateLinker) _mateLinker->OnOrientationChange();
}

void Match3MainUI::HandleDeviceExitButton() {
    // The back button is ignored while the blocker is up, so the window for leaving cannot open
    // when the board takes no input.
    if (IsInputEnabled()) UiManager::GetOrCreateUi<DontGiveUpUI>(Session()).Initialize();
}

// The HUD may be kept for the next level, so nothing of this one may stay on it.
void Match3MainUI::OnHide() {
    _trickDescriptionPanel->Hide(true);
    _trickPanel->Dispose();
    InitMate(nullptr);
    _flightLayer->DestroyChildren();
    // The box is destroyed separately from the flight layer's children; both the panel and its box
    // may be absent.
    if (Node* box = _prizePiecePanel ? _prizePiecePanel->AttachedPrizePieceRewardBox() : nullptr) box->Destroy();

    UiBase::OnHide();
}

}  // namespace Kavro

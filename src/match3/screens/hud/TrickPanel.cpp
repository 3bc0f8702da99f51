/*
 * Runs the trick buttons on the HUD, the description panel and the window that darkens the screen
 * around the board. A tap on a slot or beside the board publishes a select or deselect event; the
 * slots take their selected look in SelectTrick and lose it in DeselectAll, which also closes the
 * hint window that SelectTrick opens. Slots and description listen to the event bus while in use,
 * so Dispose and Hide end what Initialize and Show began.
 */
#include "match3/screens/hud/TrickPanel.h"

#include <algorithm>

#include "core/files/ResourcesHelper.h"
#include "match3/engine/input/InputManager.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/view/BoardSpace.h"
#include "match3/engine/view/Match3Camera.h"
#include "match3/mechanics/tricks/TrickManager.h"
#include "match3/screens/common/ScreenParts.h"
#include "platform/base/Clock.h"
#include "platform/input/Input.h"
#include "platform/motion/Tweens.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/levels/LevelCommands.h"
#include "session/GameSession.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

using Match3::Core;

KAVRO_COMPONENT(TrickSlot);
KAVRO_COMPONENT(Match3TrickPanel);
KAVRO_COMPONENT(TrickDescriptionPanel);
KAVRO_COMPONENT(Match3TrickUsageHintUI);

namespace {

constexpr int OrderAboveUsageHint = 6;
constexpr float SlideSeconds = 0.35f;

struct TrickTexts {
    const std::string* Locked;
    const char* Usage;
};

// The enum value is the index, so the rows must keep the order of TrickId, and a new trick needs
// its own row.
const TrickTexts& TextsOf(TrickId trickId) {
    static constexpr TrickTexts Texts[] = {
        {&TextId::TooltipTrickHummerLocked, TextId::TrickHummerHintLabel},
        {&TextId::TooltipTrickBombLocked, TextId::TrickBombHintLabel},
        {&TextId::TooltipTrickColorLocked, TextId::TrickColorHintLabel},
        {&TextId::TooltipTrickGloveLocked, TextId::TrickGloveHintLabel},
    };
    return Texts[static_cast<size_t>(trickId)];
}

}  // namespace

void TrickSlot::Configure(const TemplateElement& element) {
    element.Read("trick", _trickId);
}

// The order matters: UpdateCount goes through the stored session, and SetSelected reads the lock.
void TrickSlot::Initialize(GameSession& gameSession) {
    _gameSession = &gameSession;

    SetLocked(!Core().Context->IsTrickUnlocked(gameSession.PlayerProgress(), gameSession.GameData, _trickId));
    if (!_isLocked) gameSession.CommandProcessor().TryExecute(UnlockTrickCommand(_trickId));
    UpdateCount();
    SetSelected(false);
    HideHint();

    _button->SetCallback(this, [this] { OnClick(); });
    _tooltip->Initialize(*TextsOf(_trickId).Locked);
    // A slot is initialised again with every level: it hears the bus once.
    Unsubscribe();
    Subscribe();
}

void TrickSlot::UpdateCount() {
    const std::string& itemId = _gameSession->GameData.Templates().GetTrickItemId(_trickId);
    const int count = _gameSession->PlayerProgress().Items.GetItemCount(itemId);
    _countText->SetText(std::to_string(count));
    // At zero the count still reads 0, and the buy mark joins it.
    _buyIcon->SetActive(count == 0);
}

void TrickSlot::SetLocked(bool locked) {
    // Only the lock tells a locked trick apart: its count and buy mark still follow what the player owns.
    _isLocked = locked;
    _locked->SetActive(locked);
}

void TrickSlot::SetSelected(bool isSelected) {
    // A locked slot cannot look selected, whatever the caller asks.
    isSelected = isSelected && !_isLocked;
    _selectedLook->SetActive(isSelected);
    GetNode().SetSortingOrder(isSelected ? std::optional(OrderAboveUsageHint) : std::nullopt);
}

// While a trick is selected, a tap on an unlocked slot puts it away, even if the slot belongs to
// another trick: changing tricks takes two taps. If the manager refuses the trick, the tap does
// nothing.
void TrickSlot::OnClick() {
    if (_isLocked) {
        _tooltip->ToggleTooltip();
    } else if (Core().TrickManager->IsTrickSelected()) {
        GlobalEventManager::Publish(Match3::DeselectTrickEvent{});
    } else if (Core().TrickManager->CanUseTrick(_trickId)) {
        GlobalEventManager::Publish(Match3::SelectTrickEvent{_trickId});
    }
}

void Match3TrickPanel::Initialize(GameSession& gameSession) {
    _gameSession = &gameSession;
    // Awake collects the slots, so it has to run first; before that the list is empty.
    for (TrickSlot* slot : _slots) slot->Initialize(gameSession);
}

void Match3TrickPanel::Dispose() {
    DeselectAll();
    for (TrickSlot* slot : _slots) slot->Dispose();
}

void Match3TrickPanel::SelectTrick(TrickId trickId) {
    // Clearing comes first: after CreateUi, DeselectAll would close the new usage hint.
    DeselectAll();
    if (TrickSlot* slot = GetSlot(trickId)) slot->SetSelected(true);
    UiManager::CreateUi<Match3TrickUsageHintUI>(_gameSession).Initialize();
}

void Match3TrickPanel::DeselectAll() {
    if (auto* usageHint = UiManager::GetUI<Match3TrickUsageHintUI>()) usageHint->CloseUI();
    for (TrickSlot* slot : _slots) slot->SetSelected(false);
}

void Match3TrickPanel::ShowTrickHint(TrickId trickId) {
    if (TrickSlot* slot = GetSlot(trickId)) slot->ShowHint();
}

void Match3TrickPanel::HideTrickHint() {
    for (TrickSlot* slot : _slots) slot->HideHint();
}

// Null when no slot carries the trick, which SelectTrick and ShowTrickHint check for.
TrickSlot* Match3TrickPanel::GetSlot(TrickId trickId) const {
    const auto found = std::ranges::find(_slots, trickId, &TrickSlot::TrickId);
    return found == _slots.end() ? nullptr : *found;
}

void TrickDescriptionPanel::Initialize(GameSession& gameSession, TrickId trickId) {
    const TemplatesData& templates = gameSession.GameData.Templates();
    const ItemTemplate& item = templates.GetItemTemplate(templates.GetTrickItemId(trickId));

    _trickId = trickId;
    _title->SetTextId(item.Name);
    _icon->SetSprite(LoadIcon(item.Icon));
    UpdateDescription();
}

void TrickDescriptionPanel::UpdateDescription() {
    // The glove is used in two steps: once a chip is selected, the text changes to the second one.
    // Each chip event repeats this check while the panel is shown.
    const bool isSecondTap =
        _trickId == TrickId::trickGlove && Core().InputManager->SelectedChip() != Match3::IPoint::NaN;
    _description->SetTextId(isSecondTap ? TextId::TrickGloveUseLabel : TextsOf(_trickId).Usage);
}

void TrickDescriptionPanel::Show(bool doInstant) {
    // Shown again while shown, it hears the bus once.
    Unsubscribe();
    Subscribe();

    // Stops a running hide, whose end would switch the root off under the new slide.
    _slide.Kill();
    // Only a hidden root starts from the outer point; one caught on its way out turns back from
    // where it is.
    if (!_root->IsActiveSelf()) _root->SetPosition(_fromPoint->Position());
    _root->SetActive(true);
    _root->SetSortingOrder(OrderAboveUsageHint);
    _slide = Tweens::Move(this, *_root, Vec2(0), SlideSeconds).SetEase(Ease::OutBack);
    if (doInstant) _slide.Complete();
}

void TrickDescriptionPanel::Hide(bool doInstant) {
    Unsubscribe();

    _slide.Kill();
    // The root is switched off at the end of the slide, or the way out would not be seen.
    _slide = Tweens::Move(this, *_root, _fromPoint->Position(), SlideSeconds).SetEase(Ease::InBack).OnComplete([this] {
        _root->SetActive(false);
    });
    if (doInstant) _slide.Complete();
}

void Match3TrickUsageHintUI::Initialize() {
    constexpr Vec2 FieldSize(9);

    _openedInFrame = Time.frameCount;
    auto& fieldMask =
        ResourcesHelper::InstantiateUIPrefab<Match3::Match3FieldMask>("Tricks/TrickUsageHintFieldMask", &GetNode());
    fieldMask.SetSize(FieldSize);
    fieldMask.UpdateMask();
    fieldMask.GetNode().SetBlocksInput(true);
}

// Asks for the deselection and leaves the window open; the panel's DeselectAll closes it.
void Match3TrickUsageHintUI::Cancel() {
    GlobalEventManager::Publish(Match3::DeselectTrickEvent{});
}

void Match3TrickUsageHintUI::Update() {
    // The tap that chose the trick ends beside the board too.
    if (Time.frameCount == _openedInFrame || Input::Touches().empty()) return;

    // Only the first touch counts, and a release over a cell of the board is ignored here.
    const bool isReleased = Input::Touches().front().phase == TouchPhase::Ended;
    if (isReleased && Match3::Match3Utils::GetGridPosByMousePos() == Match3::IPoint::NaN) Cancel();
}

}  // namespace Kavro

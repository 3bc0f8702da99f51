/*
 * Lights cells and limits touch for a tutorial step inside a level, and keeps a queue action open
 * until the board rests after the tutorial.
 */
#include "tutorials/level/BaseMatch3TutorialState.h"

#include "core/scheduling/MonoGameHelper.h"
#include "match3/engine/input/InputManager.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/view/VisualFactory.h"
#include "match3/mechanics/settle/OnGridStableManagers.h"
#include "match3/screens/level/Match3State.h"

namespace Kavro {

using namespace Match3;

bool IsLevelState(const GameStateBase* state) {
    return dynamic_cast<const Match3State*>(state) != nullptr;
}

void BaseMatch3TutorialState::Initialize() {
    // Outside a level there is neither a grid to mask nor an input state to set.
    if (!M3Core::IsMatch3()) return;

    std::vector<Node*> masks;
    for (const IPoint cell : HighlightedCells) masks.push_back(&VisualFactory::CreateVisualTutorialCellMask(cell));
    _cellMasks.assign(masks.begin(), masks.end());
    _tutorialUI->InitializeMask(masks);

    Core().InputManager->SetInputStateTutorial(_clickAllowedCells);
}

void BaseMatch3TutorialState::OnExit() {
    LevelTutorialState::OnExit();

    for (const Handle<Node>& mask : _cellMasks) {
        if (mask) mask->Destroy();
    }
}

// Completes at once on a resting board. Otherwise the stable event or the poll below completes it,
// whichever comes first.
void Match3StableTutorialAction::OnEvent(const TutorialCompletedEvent&) {
    if (Core().ProcessManager->FieldIsStable()) return Complete();

    _waitStableForCompleted = true;

    // A mere change of selection stirs the board too, and nothing announces the end of that.
    MonoGameHelper::AddOnFixedUpdateListener(this, [this] {
        // While the manager is waiting for the board to settle, completion is left to
        // Match3FieldStableEvent.
        if (!M3Core::IsMatch3() || Core().OnGridStableManagers->IsWaitingForStable) return;
        if (Core().ProcessManager->FieldIsStable()) Complete();
    });
}

void Match3StableTutorialAction::OnEvent(const Match3FieldStableEvent&) {
    // The board also settles while the tutorial is still running, and those events must not free
    // the queue.
    if (_waitStableForCompleted) Complete();
}

}  // namespace Kavro

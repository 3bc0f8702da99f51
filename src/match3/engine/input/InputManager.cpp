/*
 * Carries one frame's touch from the platform to the current input state, and decides whether it
 * may get there. Update reads the first touch, asks IsInputAllowed, tells listeners when that
 * answer changes, and then hands the touch to the state. The state recognises gestures and can
 * change the selection kept here through SetSelectedChip_LogicProcess.
 */
#include "match3/engine/input/InputManager.h"

#include "core/events/GlobalEventManager.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/input/InputStates.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3Events.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/engine/view/BoardSpace.h"
#include "match3/mechanics/timebombs/TimeBombManager.h"
#include "platform/input/Input.h"

namespace Kavro::Match3 {
namespace {

BoardPointer ReadPointer() {
    if (Input::Touches().empty()) return {};

    const TouchPhase phase = Input::Touches().front().phase;
    // A cancelled touch becomes a release over no cell: the state forgets its press, and no tap
    // comes of it.
    if (phase == TouchPhase::Canceled) return {.WentUp = true};

    BoardPointer pointer{.WentDown = phase == TouchPhase::Began, .WentUp = phase == TouchPhase::Ended};
    pointer.Cell = Match3Utils::GetGridPosByMousePos();
    return pointer;
}

}  // namespace

InputManager::InputManager() : _state(New<InputStateCommon>()) {}

void InputManager::Update() {
    Update(ReadPointer());
}

void InputManager::Update(const BoardPointer& pointer) {
    const bool isAllowed = IsInputAllowed();
    // The old answer starts as true, so a first update with input off publishes the event and one
    // with input on does not. A block by the UI is tested later and publishes nothing.
    if (isAllowed != std::exchange(_isInputAllowedOld, isAllowed)) {
        GlobalEventManager::Publish(Match3InputEnableEvent{isAllowed});
    }

    if (isAllowed && !Core().Screen->IsInputBlockedByUi()) _state->OnUpdate(pointer);
}

bool InputManager::IsInputAllowed() const {
    const M3Core& core = Core();
    if (core.TimeBombManager->HasExplodedCached) return false;
    return IsActive && !_isSwapping && core.TurnsManager->Turns > 0 && !core.LevelTasksProgress->IsComplete();
}

bool InputManager::IsInputAllowedAndNotBlockedByUi() const {
    return IsInputAllowed() && !Core().Screen->IsInputBlockedByUi();
}

void InputManager::SetSelectedChip(IPoint pos) {
    _selectedChip = pos;
    GlobalEventManager::Publish(ChipSelectedDeselectedEvent{pos});
}

void InputManager::SetInputStateCommon() {
    SetState(New<InputStateCommon>());
}

void InputManager::SetInputStateTutorial(std::vector<IPoint> validMoves) {
    SetState(New<InputStateTutorial>(std::move(validMoves)));
}

void InputManager::SetInputStateUseTrick(TrickId trickId) {
    SetState(New<InputStateUseTrick>(trickId));
}

void InputManager::SetInputStateUseTrickGlove(TrickGlove* trick) {
    SetState(New<InputStateUseTrickGlove>(trick));
}

void InputManager::SetState(InputStateBase* state) {
    // OnExit comes before the change, while the old state is still the current one; the ordinary
    // and tutorial states clear the selection there.
    _state->OnExit();
    _state = state;
}

void SetSelectedChip_LogicProcess::DoOnEnter() {
    Core().InputManager->SetSelectedChip(_pos);
}

}  // namespace Kavro::Match3

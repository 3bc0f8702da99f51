/*
 * Starts and stops a tutorial's machine and ties its steps to the match-3 board. A step entered
 * during a level locks the board, and the completed state unlocks it while the game is still on.
 * Outside a level the steps just subscribe and close their windows.
 */
#include "tutorials/framework/BaseTutorial.h"

#include "match3/engine/input/InputManager.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"

namespace Kavro {

using Match3::Core;
using Match3::M3Core;

void BaseTutorial::ActivateUnless(bool isDone) {
    if (isDone) return;

    _fsm = std::make_unique<FSMBase>();
    Subscribe();
}

void BaseTutorial::Dispose() {
    Unsubscribe();
    // The member is emptied before the step's exit runs, so a MoveTo on the tutorial during that
    // exit does nothing.
    if (const auto fsm = std::exchange(_fsm, nullptr)) fsm->Dispose();
}

void TutorialCompletedState::OnEnter() {
    if (!M3Core::IsMatch3() || Core().GameStatistics->GameResultState != Match3GameResult::GameOn) return;

    GlobalEventManager::Publish(TutorialCompletedEvent{});
    Core().InputManager->SetInputStateCommon();
}

void BaseSubscriberState::OnExit() {
    Unsubscribe();
    EndLifetime();
}

void BaseTutorialState::OnEnter() {
    BaseSubscriberState::OnEnter();
    if (!M3Core::IsMatch3()) return;

    LockBoard();
    GlobalEventManager::Publish(TutorialStepEvent{});
}

void BaseTutorialState::OnExit() {
    BaseSubscriberState::OnExit();
    if (_tutorialUI) _tutorialUI->CloseUI();
}

void BaseTutorialState::LockBoard() {
    Core().InputManager->SetInputStateTutorial({});
}

}  // namespace Kavro

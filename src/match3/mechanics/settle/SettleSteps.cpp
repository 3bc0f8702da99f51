/*
 * Holds the steps that open and close the end-of-move chain. The input is switched off at the
 * start, a missing move is looked for after the elements' turns, and PostGridStableProcess then
 * starts the closing steps in a fixed order. The defeat and victory steps both read the game
 * result and the goals, and met goals rule out a defeat.
 */
#include "match3/mechanics/settle/SettleSteps.h"

#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/hints/HintManager.h"
#include "match3/engine/input/InputManager.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3Events.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/engine/level/WinProcess.h"
#include "match3/mechanics/reshuffle/Reshuffle.h"
#include "match3/mechanics/settle/OnGridStableManagers.h"
#include "match3/mechanics/timebombs/TimeBombManager.h"

namespace Kavro::Match3 {

namespace {

bool AreGoalsComplete() {
    return Core().LevelTasksProgress->IsComplete();
}
Match3GameResult Result() {
    return Core().GameStatistics->GameResultState;
}

class CalculateHint_LogicProcess final : public ImmediateProcessBase {
    void DoOnEnter() override { Core().HintManager->ShowHint(); }
};

class ResetFieldStableManagersProcess final : public ImmediateProcessBase {
    void DoOnEnter() override { Core().OnGridStableManagers->Reset(); }
};

// Does nothing once the result has left GameOn, as a step earlier in the chain may have settled
// the level.
class CheckDefeatProcess final : public ImmediateProcessBase {
    bool CheckPreconditions() override { return Result() == Match3GameResult::GameOn; }

    void DoOnEnter() override {
        // Met goals come first: with 0 turns left and all goals done, the level is left to
        // CheckWinProcess.
        if (AreGoalsComplete()) return;

        // The return keeps an exploded bomb from also being reported as a lack of turns when both
        // are true.
        if (Core().TimeBombManager->HasExploded()) return AddChildProcess(New<TimeBombExplodeDefeat_LogicProcess>());
        if (Core().TurnsManager->Turns < 1) Core().OnPreDefeat(DefeatReason::NO_TURNS);
    }
};

// Expects a running game; with another result it logs an error and refuses to start, even if the
// goals are met.
class CheckWinProcess final : public ImmediateProcessBase {
    bool CheckPreconditions() override {
        if (Result() == Match3GameResult::GameOn) return AreGoalsComplete();

        GameLogger::LogError(fmt::format("CheckWinProcess is trying to start, when GameResultState is {0}", Result()));
        return false;
    }

    void DoOnEnter() override {
        Core().HintManager->Enabled = false;
        Core().HintManager->HideHint();
        // Two switches go off, the screen's and the input manager's. PostGridStableProcess starts
        // EnableInput_LogicProcess after this step, and that one sets only the manager's back.
        Core().Screen->EnableInput(false);
        Start<DisableInput_LogicProcess>();

        EnqueueSerialProcessToTheEnd(New<Blink_LogicProcess>());
        EnqueueSerialProcessToTheEnd(New<WinProcess>());
    }
};

}  // namespace

void DisableInput_LogicProcess::DoOnEnter() {
    Core().InputManager->IsActive = false;
}

void EnableInput_LogicProcess::DoOnEnter() {
    Core().InputManager->IsActive = true;
}

void CheckNeedReshuffle_LogicProcess::DoOnEnter() {
    // The board is examined when this link runs, not when the chain is built, since the turns
    // before it may have made or removed a move.
    if (ReshuffleHelper::NeedReshuffle()) AddChildProcess(New<Reshuffle_LogicProcess>());
}

// The order matters: the hint is started before the victory step, which hides it, and the defeat
// step comes before the victory step. The event is published after the five steps have been
// started.
void PostGridStableProcess::DoOnEnter() {
    Start<CalculateHint_LogicProcess>();
    Start<ResetFieldStableManagersProcess>();
    Start<CheckDefeatProcess>();
    Start<CheckWinProcess>();
    Start<EnableInput_LogicProcess>();

    GlobalEventManager::Publish(Match3FieldStableEvent{});
}

}  // namespace Kavro::Match3

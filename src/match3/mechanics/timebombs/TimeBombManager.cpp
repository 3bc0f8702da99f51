/*
 * Changes the countdown of uncovered bombs and brings on defeat when one runs out. Each change is
 * a step of its own, which alters the timer on entry, refreshes HasExplodedCached where the change
 * can affect it, and has the view show the new number. The defeat step scans the grid afresh
 * before it runs, shows the explosion and calls OnPreDefeat when it ends.
 */
#include "match3/mechanics/timebombs/TimeBombManager.h"

#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/mechanics/timebombs/ChipModelTimeBomb.h"

namespace Kavro::Match3 {

namespace {

// A change of one bomb's countdown, which its view follows.
class TimeBombTimerStep : public ImmediateProcessBase {
protected:
    explicit TimeBombTimerStep(ChipModelTimeBomb& model) : _model(model) {}

    ChipModelTimeBomb& _model;

private:
    VisualProcessBase* GetVisualProcess() override {
        // Reads the timer when the cue runs, not when it is made.
        return Cue([this] { _model.ShowTimer(); });
    }
};

class DecrementTimeBombTimer_LogicProcess final : public TimeBombTimerStep {
public:
    explicit DecrementTimeBombTimer_LogicProcess(ChipModelTimeBomb& model) : TimeBombTimerStep(model) {}

private:
    void DoOnEnter() override {
        _model.DecrementTimer();
        // Lowering a timer can turn the flag on but not off, so the grid is scanned only below 1:
        // a timer of 1 drops to 0 and sets the flag.
        if (_model.Timer < 1) Core().TimeBombManager->UpdateHasExploded();
    }
};

class IncrementTimeBombTimer_LogicProcess final : public TimeBombTimerStep {
public:
    IncrementTimeBombTimer_LogicProcess(ChipModelTimeBomb& model, int incrementVal)
        : TimeBombTimerStep(model), _incrementVal(incrementVal) {}

private:
    void DoOnEnter() override {
        _model.IncrementTimer(_incrementVal);
        // Added ticks can clear the flag, but only once no bomb is below 1. With two bombs at 0
        // and 5 ticks bought, the first step still finds the other bomb at 0, and the second
        // clears the flag.
        Core().TimeBombManager->UpdateHasExploded();
    }

    int _incrementVal;
};

void ForEachUncoveredBomb(auto action) {
    Core().Grid->ForeachExistingChip([&](const Chip& chip) {
        if (chip.Properties.IsTimeBomb() && !chip.Properties.HasCover) action(*chip.Properties.ModelTimeBomb);
    });
}

}  // namespace

void TimeBombManager::DecrementAllTimeBombCounters() {
    ForEachUncoveredBomb([](ChipModelTimeBomb& bomb) { Start<DecrementTimeBombTimer_LogicProcess>(bomb); });
}

void TimeBombManager::OnBuyExtraBombTicks(int count) {
    ForEachUncoveredBomb([count](ChipModelTimeBomb& bomb) { Start<IncrementTimeBombTimer_LogicProcess>(bomb, count); });
}

// Counts covered bombs too, unlike the countdown.
bool TimeBombManager::HasTimeBombs() const {
    return Core().Grid->HasAnyChipByFunc([](const Chip& chip) { return chip.Properties.IsTimeBomb(); });
}

bool TimeBombManager::HasExploded() const {
    return Core().Grid->HasAnyChipByFunc(
        [](const Chip& chip) { return chip.Properties.IsTimeBomb() && chip.Properties.ModelTimeBomb->Timer < 1; });
}

TimeBombExplodeDefeat_LogicProcess::TimeBombExplodeDefeat_LogicProcess()
    : LogicProcessTimedBase(Timings::TimeBombExplodeDuration) {}

bool TimeBombExplodeDefeat_LogicProcess::CheckPreconditions() {
    // A level already decided, no bomb below 1, or completed tasks each keep the step from
    // running.
    return Core().GameStatistics->GameResultState == Match3GameResult::GameOn &&
           Core().TimeBombManager->HasExploded() && !Core().LevelTasksProgress->IsComplete();
}

void TimeBombExplodeDefeat_LogicProcess::DoOnExit() {
    Core().OnPreDefeat(DefeatReason::BOMB_EXPLODE);
}

VisualProcessBase* TimeBombExplodeDefeat_LogicProcess::GetVisualProcess() {
    return Cue([] { Core().Screen->ShowTimeBombExplosion(); });
}

}  // namespace Kavro::Match3

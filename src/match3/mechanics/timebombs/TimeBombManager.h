// Counts the time bombs down, and knows whether one has gone off. A bomb under a cover is left alone.
#pragma once

#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class TimeBombManager {
public:
    void OnMoveMade() { DecrementAllTimeBombCounters(); }
    void DecrementAllTimeBombCounters();
    // The caller then runs the end-of-move chain again.
    void OnBuyExtraBombTicks(int count);

    bool HasTimeBombs() const;
    bool HasExploded() const;
    void UpdateHasExploded() { HasExplodedCached = HasExploded(); }

    bool HasExplodedCached = false;  // The board takes no input while it is set.
};

// Shows the explosion, then offers more ticks. Skipped when the level is won after all.
class TimeBombExplodeDefeat_LogicProcess final : public LogicProcessTimedBase {
public:
    TimeBombExplodeDefeat_LogicProcess();

private:
    bool CheckPreconditions() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;
};

}  // namespace Kavro::Match3

// The big clock: a block of 2 by 2 cells that counts eight hits and then sends a wave over the whole board.
#pragma once

#include <vector>

#include "match3/engine/chips/LeveledModels.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/engine/processes/LogicProcess.h"
#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

class Cell;

class ChipModelClockRoot final : public Flagged<ChipModelBigMultiLevelRootBase, &ChipProperties::IsClockRoot> {
public:
    static constexpr int HitCount = 8;
    static constexpr float TickDuration = 0.25f;  // How long the hand takes over each hit.

    explicit ChipModelClockRoot(Chip* chip) : Flagged(chip, HitCount) {}

    HitResultType CheckHit(const HitReasonBase& hitReason) override;
    void OnHit(const HitReasonBase& hitReason) override;
    void OnDestroy(const HitReasonBase& hitReason) override;
    bool IsNeighbourHittable(IPoint, const HitReasonBase& hitReason) const override { return hitReason.IsMatch(); }
    bool UseHitCooldown() const override { return false; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Clock"); }

private:
    float GetTimeToShowAllHits() const;

    std::vector<int> _hitFrames;
};

class ChipModelClockChild final : public Flagged<ChipModelBigChildBase, &ChipProperties::IsClockChild> {
public:
    using Flagged::Flagged;
};

// Hits every cell, nearer ones first, and lets nothing fall meanwhile. The tiles under the clock are spared.
class ExplodeClock_LogicProcess final : public LogicProcessTimedBase {
public:
    explicit ExplodeClock_LogicProcess(IPoint pos);

private:
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    IPoint _pos;
};

}  // namespace Kavro::Match3

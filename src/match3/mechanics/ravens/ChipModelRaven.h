// The raven: a hit wakes it, and once all ravens are awake they fly away together.
#pragma once

#include "match3/engine/chips/LeveledModels.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

// The level is the raven's whole state: 2 is asleep, 1 is awake.
class ChipModelRaven final : public Flagged<ChipModelMultiLevelBase, &ChipProperties::HasRaven> {
public:
    // A raven that starts active skips the waking hit.
    ChipModelRaven(Chip* chip, bool isActive) : Flagged(chip, isActive ? 1 : 2) {}

    bool IsAsleep() const { return Level > 1; }

    HitResultType CheckHit(const HitReasonBase& hitReason) override;
    void OnHit(const HitReasonBase& hitReason) override;
    void OnDestroy(const HitReasonBase& hitReason) override;
    // Of the hits on cells beside it, only matches reach the raven.
    bool IsNeighbourHittable(IPoint, const HitReasonBase& hitReason) const override { return hitReason.IsMatch(); }

    bool IsBlocker() const override { return true; }
    // Both tricks accept only a sleeping raven, since CheckHit would give None for their hit on an
    // awake one.
    bool IsValidForTrickHammer() const override { return IsAsleep(); }
    bool IsValidForTrickBomb() const override { return IsAsleep(); }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Raven"); }
};

}  // namespace Kavro::Match3

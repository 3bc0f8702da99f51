// The flower: one hit opens it and the next picks it, but it closes again after a move that leaves it alone.
#pragma once

#include "match3/engine/chips/LeveledModels.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

// Level 2 is closed and level 1 open.
class ChipModelFlower final : public Flagged<ChipModelMultiLevelBase, &ChipProperties::HasFlower> {
public:
    using Flagged::Flagged;

    void OnAddedIntoChip() override;
    void OnRemovedFromChip() override;

    void OnHit(const HitReasonBase& hitReason) override;
    bool IsNeighbourHittable(IPoint, const HitReasonBase& hitReason) const override { return hitReason.IsColored(); }
    bool CanIncrementLevel() const override { return Level < 2; }

    bool IsValidForTrickHammer() const override { return true; }
    bool IsValidForTrickBomb() const override { return true; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Flower"); }
};

}  // namespace Kavro::Match3

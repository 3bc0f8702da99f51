// A tub that a fish can sit in. Every hit on it drives the fish on.
#pragma once

#include "match3/engine/chips/LeveledModels.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

class ChipModelFishBox final : public Flagged<Breakable<ChipModelMultiLevelBase>, &ChipProperties::HasFishBox> {
public:
    using Flagged::Flagged;

    void OnAddedIntoChip() override;
    void OnRemovedFromChip() override;

    void OnHit(const HitReasonBase& hitReason) override;
    bool IsNeighbourHittable(IPoint, const HitReasonBase& hitReason) const override { return hitReason.IsMatch(); }

    TornadoAffectType GetTornadoAffectType() const override {
        return RootChip->Properties.HasFish ? TornadoAffectType::NONE : TornadoAffectType::HIT;
    }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_FishBox"); }
};

}  // namespace Kavro::Match3

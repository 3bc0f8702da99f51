// Arrows, and the mechanical clock that turns a piece into one whenever it is hit.
#pragma once

#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

class ChipModelArrow final : public SpecialPiece<ChipModelArrow, &ChipProperties::HasArrow> {
public:
    using SpecialPiece::SpecialPiece;

    void OnAddedIntoChip() override;
    void OnRemovedFromChip() override;
    bool IsValidForChargingCat() const override { return false; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Arrow_") + ColorSuffix(Color); }
};

// Stays for the whole level, and takes hits only while the goal has room for another arrow.
class ChipModelMechanicalClock final : public Flagged<ChipModelBase, &ChipProperties::HasMechanicalClock> {
public:
    using Flagged::Flagged;

    void OnAddedIntoChip() override;

    HitResultType CheckHit(const HitReasonBase&) override {
        return CanShoot() ? HitResultType::Hitted : HitResultType::None;
    }
    void OnHit(const HitReasonBase& hitReason) override;
    void OnDestroy(const HitReasonBase& hitReason) override;
    bool IsNeighbourHittable(IPoint, const HitReasonBase&) const override { return true; }

    bool IsValidForTrickHammer() const override { return CanShoot(); }
    bool IsValidForTrickBomb() const override { return CanShoot(); }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_MechanicalClock"); }

private:
    static bool CanShoot();
};

}  // namespace Kavro::Match3

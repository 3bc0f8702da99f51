// The lizard, the home at the end of its road, and the pieces that buy it a step each.
#pragma once

#include "match3/engine/chips/ColorModels.h"
#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

// Hits and destruction do nothing to this model, so it stays on the board while the walk's
// processes move it. MoveSwapLizard_LogicProcess recognises it by casting the chip's top model.
class ChipModelLizard final : public Flagged<ChipModelBase, &ChipProperties::IsLizard> {
public:
    using Flagged::Flagged;

    void OnHit(const HitReasonBase&) override {}
    void OnDestroy(const HitReasonBase&) override {}
    bool DoHitTunerWaxOnHit(const HitReasonBase&) const override { return true; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Lizard"); }
};

class ChipModelLizardTarget final : public Flagged<ChipModelBase, &ChipProperties::IsLizardTarget> {
public:
    using Flagged::Flagged;

    void OnHit(const HitReasonBase&) override {}
    void OnDestroy(const HitReasonBase&) override {}
    // LetsLizardIn asks this about the chip in the next cell. With false here the last step would
    // count as barred, and RoadIsBlocked would drop the collected steps.
    bool IsValidForLizardMoveSwap() const override { return true; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_LizardTarget"); }
};

class ChipModelLizardMove final : public SpecialPiece<ChipModelLizardMove, &ChipProperties::IsLizardMove> {
public:
    using SpecialPiece::SpecialPiece;

    // Leads to a step only if there is a lizard and it is not frozen; otherwise the piece is just
    // destroyed.
    void OnDestroy(const HitReasonBase& hitReason) override;
    bool IsValidForReshuffle_SpecialsOn() const override { return true; }
    bool IsValidForChargingCat() const override { return false; }

    std::string GetPrefabName() const override {
        return ElementPath("PREF_Chip_Model_LizardMove_") + ColorSuffix(Color);
    }
};

}  // namespace Kavro::Match3

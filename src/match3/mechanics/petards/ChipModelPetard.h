// The petard: a hit does not destroy it but lights it, and it flies at whatever helps the goal most.
#pragma once

#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

class ChipModelPetard final : public SpecialPiece<ChipModelPetard, &ChipProperties::HasPetard> {
public:
    using SpecialPiece::SpecialPiece;

    void OnDestroy(const HitReasonBase& hitReason) override;

    TornadoAffectType GetTornadoAffectType() const override { return TornadoAffectType::SILENT_DESTROY; }
    bool CanGenerateBonusByMatchInMe() const override { return false; }
    bool IsValidForReshuffle_SpecialsOn() const override { return true; }
    bool IsValidToRemoveCover() const override { return true; }
    bool IsValidForLevelTask_RemovePiece() const override { return false; }
    bool IsValidForLevelTask_RemoveColorPiece(ChipColor) const override { return false; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Petard_") + ColorSuffix(Color); }
};

}  // namespace Kavro::Match3

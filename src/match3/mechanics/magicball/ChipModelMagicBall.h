// The magic ball: it matches by its colour, counts as no colour, and leaves something else in its place.
#pragma once

#include "match3/engine/hits/HitReason.h"
#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

// Color keeps the ball's real colour for the prefab and for what replaces the ball, while
// GetChipModelColorType hides it from callers.
class ChipModelMagicBall final : public SpecialPiece<ChipModelMagicBall, &ChipProperties::HasMagicBall> {
public:
    using SpecialPiece::SpecialPiece;

    void OnDestroy(const HitReasonBase& hitReason) override;
    // The tile is hit only when the reason is not a match; the wax below follows the same test.
    bool DoHitTunerTileOnDestroy(const HitReasonBase& hitReason) const override { return !hitReason.IsMatch(); }
    bool DoHitTunerWaxOnDestroy(const HitReasonBase& hitReason) const override { return !hitReason.IsMatch(); }

    // Callers that need the real colour must read Color, since they get NONE here.
    ChipColor GetChipModelColorType() const override { return ChipColor::NONE; }
    TornadoAffectType GetTornadoAffectType() const override { return TornadoAffectType::SILENT_DESTROY; }
    bool CanGenerateBonusByMatchInMe() const override { return false; }
    bool IsValidForChargingCat() const override { return false; }
    bool IsValidForLevelTask_RemovePiece() const override { return false; }
    bool IsValidForLevelTask_RemoveColorPiece(ChipColor) const override { return false; }

    std::string GetPrefabName() const override {
        return ElementPath("PREF_Chip_Model_MagicBall_") + ColorSuffix(Color);
    }
};

}  // namespace Kavro::Match3

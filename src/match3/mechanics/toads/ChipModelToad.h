// The toad: a piece that hops up the board after every move.
#pragma once

#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

class ChipModelToad final : public SpecialPiece<ChipModelToad, &ChipProperties::IsToad> {
public:
    // Passed to SetAnimationBool as the flag's name; a fall switches the flag off.
    static constexpr const char* AlmostExplde = "almost_explode";

    using SpecialPiece::SpecialPiece;

    void OnAddedIntoChip() override;
    void OnRemovedFromChip() override;
    void OnChangedPosition(ChipChangePositionReason reason) override;

    bool CanGenerateBonusByMatchInMe() const override { return false; }
    bool IsValidForBeingReaplacedBySpiderWeb() const override { return false; }
    bool IsValidForGrowWaxOnMe() const override { return false; }
    bool IsValidForGrowWaxUnderMe() const override { return false; }
    bool IsValidForLizardMoveSwap() const override { return false; }
    // Toads do not trade places with each other.
    bool IsValidForToadMoveSwap() const override { return false; }
    bool IsValidForChargingCat() const override { return false; }
    // Makes GetUnblockedBornPoints pass over a cell that a toad already holds.
    ToadAppearPriority PriorityForCreateToadOnMe() const override { return ToadAppearPriority::NotValid; }
    // A toad does not count towards the tasks for removing pieces or coloured pieces; ToadManager
    // looks at the REMOVE_TOAD task when it works out how many are wanted.
    bool IsValidForLevelTask_RemovePiece() const override { return false; }
    bool IsValidForLevelTask_RemoveColorPiece(ChipColor) const override { return false; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Toad_") + ColorSuffix(Color); }
};

}  // namespace Kavro::Match3

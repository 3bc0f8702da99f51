/*
 * Reports to ToadManager when a toad enters a chip, leaves it or falls.
 */
#include "match3/mechanics/toads/ChipModelToad.h"

#include "match3/engine/view/BoardEffects.h"
#include "match3/mechanics/toads/ToadManager.h"

namespace Kavro::Match3 {

void ChipModelToad::OnAddedIntoChip() {
    SpecialPiece::OnAddedIntoChip();
    Core().ToadManager->OnToadCreated(RootChip);
}

void ChipModelToad::OnRemovedFromChip() {
    SpecialPiece::OnRemovedFromChip();
    // Uses RootChip after the base call, so the base has to leave it set.
    Core().ToadManager->OnToadDestroyed(RootChip);
}

void ChipModelToad::OnChangedPosition(ChipChangePositionReason reason) {
    // Any other change of place leaves the toad's moves as they are.
    if (reason != ChipChangePositionReason::Fall) return;

    Core().ToadManager->OnToadFalled(RootChip);
    SetAnimationBool(*this, AlmostExplde, false);
}

}  // namespace Kavro::Match3

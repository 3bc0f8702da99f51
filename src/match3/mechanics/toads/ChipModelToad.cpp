#include "match3/mechanics/toads/ChipModelToad.h"

namespace Kavro::Match3 {

void ChipModelToad::OnAddedIntoChip() {
    SpecialPiece::OnAddedIntoChip();
    //+ Core().ToadManager->OnToadCreated(RootChip);
}

void ChipModelToad::OnRemovedFromChip() {
    SpecialPiece::OnRemovedFromChip();
    //+ Core().ToadManager->OnToadDestroyed(RootChip);
}

void ChipModelToad::OnChangedPosition(ChipChangePositionReason reason) {
    if (reason != ChipChangePositionReason::Fall) return;

    //+ Core().ToadManager->OnToadFalled(RootChip);
    //+ with a view: set the animator's bool AlmostExplde to false
}

}  // namespace Kavro::Match3

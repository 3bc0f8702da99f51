/*
 * Passes a tub's creation, removal and hits on to the fish manager, each after the base class has
 * done its own part.
 */
#include "match3/mechanics/fish/ChipModelFishBox.h"

#include "match3/mechanics/fish/FishManager.h"

namespace Kavro::Match3 {

void ChipModelFishBox::OnAddedIntoChip() {
    Flagged::OnAddedIntoChip();
    Core().FishManager->OnFishBoxCreated(this);
}

void ChipModelFishBox::OnRemovedFromChip() {
    Flagged::OnRemovedFromChip();
    Core().FishManager->OnFishBoxDestroyed(this);
}

void ChipModelFishBox::OnHit(const HitReasonBase& hitReason) {
    Flagged::OnHit(hitReason);
    Core().FishManager->OnFishBoxHitted(this);
}

}  // namespace Kavro::Match3

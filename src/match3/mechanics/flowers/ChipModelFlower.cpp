/*
 * Lets the base class handle each event first and then reports it to the shared FlowerManager,
 * whose lists decide which flowers close after a move.
 */
#include "match3/mechanics/flowers/ChipModelFlower.h"

#include "match3/mechanics/flowers/FlowerManager.h"

namespace Kavro::Match3 {

void ChipModelFlower::OnAddedIntoChip() {
    Flagged::OnAddedIntoChip();
    Core().FlowerManager->OnFlowerCreated(this);
}

void ChipModelFlower::OnRemovedFromChip() {
    Flagged::OnRemovedFromChip();
    Core().FlowerManager->OnFlowerRemoved(this);
}

void ChipModelFlower::OnHit(const HitReasonBase& hitReason) {
    Flagged::OnHit(hitReason);
    Core().FlowerManager->OnFlowerHitted(this);
}

}  // namespace Kavro::Match3

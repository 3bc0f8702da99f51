/*
 * Tells the MechanicalClockManager when an arrow enters or leaves a chip and when a clock is
 * added, which keeps its arrow count and its list of clocks current. A hit on a clock starts the
 * shooting process as a first try.
 */
#include "match3/mechanics/arrows/ArrowModels.h"

#include "match3/mechanics/arrows/ClockSteps.h"
#include "match3/mechanics/arrows/MechanicalClockManager.h"

#include <stdexcept>

namespace Kavro::Match3 {

void ChipModelArrow::OnAddedIntoChip() {
    SpecialPiece::OnAddedIntoChip();
    Core().MechanicalClockManager->OnArrowCreated();
}

void ChipModelArrow::OnRemovedFromChip() {
    SpecialPiece::OnRemovedFromChip();
    Core().MechanicalClockManager->OnArrowRemoved();
}

void ChipModelMechanicalClock::OnAddedIntoChip() {
    Flagged::OnAddedIntoChip();
    Core().MechanicalClockManager->OnClockAdded(RootChip);
}

void ChipModelMechanicalClock::OnHit(const HitReasonBase&) {
    Start<HitMechanicalClockAndGenerateArrow_LogicProcess>(*RootChip, false);
}

void ChipModelMechanicalClock::OnDestroy(const HitReasonBase&) {
    // Destroying a clock is a logic error, since the manager keeps a pointer to its chip and has
    // no call to drop it.
    throw std::logic_error("Can't destroy");
}

bool ChipModelMechanicalClock::CanShoot() {
    return Core().MechanicalClockManager->CanCreateArrow();
}

}  // namespace Kavro::Match3

/*
 * Takes the hourglass off the board once it reaches an exit, and turns hits into damage to wax in
 * its cell. The exit is reported before the model is destroyed.
 */
#include "match3/mechanics/hourglasses/ChipModelHourGlass.h"

#include "match3/mechanics/hourglasses/HourglassManager.h"
#include "match3/mechanics/wax/WaxSteps.h"

namespace Kavro::Match3 {

void ChipModelHourGlass::OnChangedPosition(ChipChangePositionReason) {
    HourglassManager& hourglasses = *Core().HourglassManager;
    if (!hourglasses.HourGlassExitExists(RootChip->Pos)) return;

    hourglasses.HourglassExited();
    DestroyModel(this);
}

void ChipModelHourGlass::OnHit(const HitReasonBase& hitReason) {
    Start<DestroyTunerWax_LogicProcess>(RootChip->Pos, hitReason);
}

}  // namespace Kavro::Match3

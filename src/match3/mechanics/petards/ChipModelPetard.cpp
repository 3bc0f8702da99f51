/*
 * Removes the model outright for a lamp or clock explosion; any other hit hands the petard to
 * PetardManager, which launches it later.
 */
#include "match3/mechanics/petards/ChipModelPetard.h"

#include "match3/engine/hits/HitReason.h"
#include "match3/mechanics/petards/PetardManager.h"

namespace Kavro::Match3 {

void ChipModelPetard::OnDestroy(const HitReasonBase& hitReason) {
    if (hitReason.Type == HitReasonType::LampExplosion || hitReason.Type == HitReasonType::ClockExplosion) {
        DestroyModel(this);
    } else {
        Core().PetardManager->ActivatePetard(this);
    }
}

}  // namespace Kavro::Match3

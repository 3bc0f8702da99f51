/*
 * Removes the ball's model and, unless a lamp explosion destroyed it, starts the step that fills
 * its cell again.
 */
#include "match3/mechanics/magicball/ChipModelMagicBall.h"

#include "match3/mechanics/magicball/MagicBallSteps.h"

namespace Kavro::Match3 {

void ChipModelMagicBall::OnDestroy(const HitReasonBase& hitReason) {
    DestroyModel(this);
    if (hitReason.Type == HitReasonType::LampExplosion) return;

    StartWithDelay<GenerateRandomChipByMagicBall_LogicProcess>(0, RootChip->Pos, Color);
}

}  // namespace Kavro::Match3

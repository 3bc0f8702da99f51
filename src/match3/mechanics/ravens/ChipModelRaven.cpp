/*
 * Wakes a raven on its first hit, then lets only the common departure destroy it, with a random
 * delay so that the flock does not leave in one instant.
 */
#include "match3/mechanics/ravens/ChipModelRaven.h"

#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/mechanics/ravens/RavenManager.h"

namespace Kavro::Match3 {

HitResultType ChipModelRaven::CheckHit(const HitReasonBase& hitReason) {
    if (IsAsleep()) return Flagged::CheckHit(hitReason);
    // An awake raven ignores every other hit.
    return Level == 1 && hitReason.Type == HitReasonType::RavenFlyAway ? HitResultType::Destroyed : HitResultType::None;
}

void ChipModelRaven::OnHit(const HitReasonBase&) {
    auto* waking = Start<DecrementModelLevel_LogicProcess>(this, this, UseHitCooldown());

    RavenManager& ravens = *Core().RavenManager;
    // The departure is a child of the waking process of the hit that meets the manager's check.
    if (ravens.CheckNeedRavensFlyAway()) waking->AddChildProcess(ravens.GetRavensFlyAwayProcess());
    CountBlockerHit("raven");
}

void ChipModelRaven::OnDestroy(const HitReasonBase&) {
    const float delay = Core().RavenManager->DrawSeconds(Timings::RavenDestroyMinDelay, Timings::RavenDestroyMaxDelay);
    // The delay is passed as a share of the destroy time: 0.3 seconds of 0.6 gives 0.5.
    Start<DestroyChipModel_LogicProcess>(this, DestroyOptions{.DestroyDelay = delay / GetDestroyDuration()});
    // The shortest possible delay is taken off, so the flight starts that much before the delay is
    // over, and at once for the smallest draw.
    StartWithDelay<RavenFly_LogicProcess>(delay - Timings::RavenDestroyMinDelay, RootChip->Pos);
}

}  // namespace Kavro::Match3

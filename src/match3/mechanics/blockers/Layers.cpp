/*
 * Runs the hit and destroy steps of the layers on a piece. A layer with levels does the base
 * blocker's work first and then reports the hit through CountHit, where each kind names its own
 * analytics id.
 */
#include "match3/mechanics/blockers/Layers.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/sound/SoundIds.h"
#include "match3/engine/view/BoardEffects.h"

namespace Kavro::Match3 {

void MultiLevelBlocker::OnHit(const HitReasonBase& hitReason) {
    Blocker::OnHit(hitReason);
    CountHit();
}

void MultiLevelBlocker::OnDestroy(const HitReasonBase& hitReason) {
    Blocker::OnDestroy(hitReason);
    CountHit();
}

void ChipModelIce::OnVisualCreated(SetVisualLevelParams params) {
    Flagged::OnVisualCreated(params);
    if (params.Reason == ChipGenerateReason::InGame) PlayBoardSound(SoundIds::Freeze);
}

void ChipModelLens::OnDestroy(const HitReasonBase&) {
    DestroyModel(this);
    CountBlockerHit("lens");
}

ChipModelMultiLevelGlass::ChipModelMultiLevelGlass(Chip* chip, int level) : Flagged(chip, level) {
    if (level > MAX_LEVELS) {
        throw std::invalid_argument(fmt::format("{} max levels limit = {}", GetTypeName(), MAX_LEVELS));
    }
}

// This replaces the counting OnDestroy of the base, so the last hit is counted here by hand.
void ChipModelMultiLevelGlass::OnDestroy(const HitReasonBase&) {
    DestroyModel(this);
    if (RootChip->Properties.HasOwl) DestroyModel(RootChip->TopModel());
    CountHit();
}

}  // namespace Kavro::Match3

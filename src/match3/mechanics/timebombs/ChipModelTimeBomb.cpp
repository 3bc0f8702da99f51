#include "match3/mechanics/timebombs/ChipModelTimeBomb.h"

#include "match3/engine/hits/HitReason.h"
#include "match3/mechanics/timebombs/TimeBombManager.h"

namespace Kavro::Match3 {

void ChipModelTimeBomb::OnAddedIntoChip() {
    ChipModelColor::OnAddedIntoChip();
    RootChip->Properties.ModelTimeBomb = this;
}

void ChipModelTimeBomb::OnRemovedFromChip() {
    ChipModelColor::OnRemovedFromChip();
    RootChip->Properties.ModelTimeBomb = nullptr;
    Core().TimeBombManager->UpdateHasExploded();
}

void ChipModelTimeBomb::OnDestroy(const HitReasonBase& hitReason) {
    DestroyModel(this, hitReason.GetDestroyChipFx());
}

std::string ChipModelTimeBomb::GetCoverFlyPrefabName() const {
    return "Prefabs/Match3Fx/Fly/PREF_Fly_Cover_TimeBomb_" + ColorSuffix(Color);
}

}  // namespace Kavro::Match3

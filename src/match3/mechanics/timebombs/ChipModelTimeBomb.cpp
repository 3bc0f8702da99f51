/*
 * Ties a time bomb to the chip that carries it, and orders chips by their countdowns. While the
 * bomb is in a chip, the chip's properties point to the model, and through that pointer
 * TimeBombManager reads its timer. Taking the bomb out clears the pointer and has the manager look
 * again for an exploded one.
 */
#include "match3/mechanics/timebombs/ChipModelTimeBomb.h"

#include <stdexcept>

#include "match3/engine/hits/HitReason.h"
#include "match3/mechanics/timebombs/TimeBombManager.h"

namespace Kavro::Match3 {

void ChipModelTimeBomb::OnAddedIntoChip() {
    ChipModelColor::OnAddedIntoChip();
    RootChip->Properties.ModelTimeBomb = this;
}

void ChipModelTimeBomb::OnRemovedFromChip() {
    ChipModelColor::OnRemovedFromChip();
    // Cleared before the recount, which reads timers through this pointer and so leaves this bomb
    // out.
    RootChip->Properties.ModelTimeBomb = nullptr;
    Core().TimeBombManager->UpdateHasExploded();
}

void ChipModelTimeBomb::OnDestroy(const HitReasonBase& hitReason) {
    DestroyModel(this, hitReason.GetDestroyChipFx());
}

std::string ChipModelTimeBomb::GetCoverFlyPrefabName() const {
    return "Prefabs/Match3Fx/Fly/PREF_Fly_Cover_TimeBomb_" + ColorSuffix(Color);
}

int ChipModelTimebombComparer::Compare(const Chip* x, const Chip* y) {
    if (!x) throw std::invalid_argument("ChipModelTimebombComparer x is null");
    if (!y) throw std::invalid_argument("ChipModelTimebombComparer y is null");

    const auto* bombX = x->FindModel<ChipModelTimeBomb>();
    if (!bombX) throw std::invalid_argument("ChipModelTimebombComparer x doesn't have ChipModelTimeBomb");
    const auto* bombY = y->FindModel<ChipModelTimeBomb>();
    if (!bombY) throw std::invalid_argument("ChipModelTimebombComparer y doesn't have ChipModelTimeBomb");

    // Timers 3 and 7 give -1; 7 and 3 give 1.
    if (bombX->Timer == bombY->Timer) return 0;
    return bombX->Timer < bombY->Timer ? -1 : 1;
}

}  // namespace Kavro::Match3

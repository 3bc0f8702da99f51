/*
 * Removes the black piece with the effect its hit asks for, and counts the special stones twice:
 * under "stone" and under their own id.
 */
#include "match3/mechanics/blockers/Obstacles.h"

namespace Kavro::Match3 {

void ChipModelBlack::OnDestroy(const HitReasonBase& hitReason) {
    DestroyModel(this, hitReason.GetDestroyChipFx());
    CountBlockerHit("black_piece");
}

void ChipModelBlackStone::CountHit() const {
    ChipModelStone::CountHit();
    CountBlockerHit("black_stone");
}

void ChipModelColorStone::CountHit() const {
    ChipModelStone::CountHit();
    CountBlockerHit("colored_stone");
}

}  // namespace Kavro::Match3

/*
 * Decides which sides a hit breaks and when the box opens. CheckHit compares the sides named by
 * the hit reason with those still locked, and its answer tells whether the hit only breaks sides
 * or destroys the box. Neither OnHit nor OnDestroy erases a side itself: HitSide starts a process
 * that calls UnlockSide, and DestroyBonusBox_LogicProcess then sees to the bonuses.
 */
#include "match3/mechanics/bonusboxes/ChipModelBonusBox.h"

#include <algorithm>

#include "core/random/RandomUtils.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/bonusboxes/BonusBoxManager.h"

namespace Kavro::Match3 {

std::vector<Direction> ChipModelBonusBox::GetDirectionsByHitReason(const HitReasonBase& hitReason) const {
    switch (hitReason.Type) {
        case HitReasonType::StarExplosion:
        case HitReasonType::LampExplosion:
            return {Match3Utils::GetDirectionTargetBySource(RootChip->Pos, hitReason.GetMainPoint())};

        case HitReasonType::Neighbour: return {static_cast<const HitReasonNeighbourHit&>(hitReason).HitFromDir};

        case HitReasonType::VioletExplosion:
            return static_cast<const HitReasonVioletExplosion&>(hitReason).GetExplosionDirectionForBonusBox(
                *this, RootChip->Pos);
        default: return {};
    }
}

void ChipModelBonusBox::OnAddedIntoChip() {
    RootChip->Properties.IsBonusBox = true;
}

void ChipModelBonusBox::OnRemovedFromChip() {
    RootChip->Properties.IsBonusBox = false;
}

HitResultType ChipModelBonusBox::CheckHit(const HitReasonBase& hitReason) {
    // An opened box may stand on the board for a while until a piece can take its bonus; it must
    // not open twice.
    if (_waitingForDestroy) return HitResultType::None;
    return CanBeDestroyedByHit(hitReason) ? HitResultType::Destroyed : HitResultType::Hitted;
}

bool ChipModelBonusBox::CanBeDestroyedByHit(const HitReasonBase& hitReason) const {
    // A clock names no side and breaks one locked side at random, so it can finish a box with one
    // side left, but not with two.
    if (hitReason.Type == HitReasonType::ClockExplosion) return _lockedSides.size() < 2;

    const std::vector<Direction> hitSides = GetDirectionsByHitReason(hitReason);
    // With TOP and LEFT locked, a hit from TOP only breaks a side; with TOP alone locked it
    // destroys the box. With no side locked, all_of holds for any hit.
    return std::ranges::all_of(_lockedSides, [&](Direction side) { return std::ranges::count(hitSides, side) > 0; });
}

void ChipModelBonusBox::OnHit(const HitReasonBase& hitReason) {
    if (hitReason.Type == HitReasonType::ClockExplosion && !_lockedSides.empty()) {
        HitSide(RandomUtils::GetRandomElementFromList(*Core().Random, _lockedSides));
    }
    for (const Direction side : GetDirectionsByHitReason(hitReason)) HitSide(side);
}

void ChipModelBonusBox::OnDestroy(const HitReasonBase& hitReason) {
    _waitingForDestroy = true;
    for (const Direction side : GetDirectionsByHitReason(hitReason)) HitSide(side);
    Start<DestroyBonusBox_LogicProcess>(this);
}

void ChipModelBonusBox::HitSide(Direction side) {
    Start<BonusBoxUnlockSide_LogicProcess>(this, side);
}

bool ChipModelBonusBox::IsNeighbourHittable(IPoint, const HitReasonBase& hitReason) const {
    return hitReason.IsMatch();
}

std::string ChipModelBonusBox::GetPrefabName() const {
    const std::string prefix = "Prefabs/Match3Elements/PREF_Chip_Model_BonusBox_";
    switch (BonusType) {
        case BonusType::BLAST: return prefix + "BLAST";
        case BonusType::STAR: return prefix + "CROSS";
        case BonusType::LIGHTNING: return prefix + "LIGHTNING";
        default: return prefix;
    }
}

}  // namespace Kavro::Match3

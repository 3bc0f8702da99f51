// A fixed box with four locked sides. When all are broken it turns colour pieces into bonuses of its type.
#pragma once

#include <vector>

#include "match3/engine/chips/ChipModelBase.h"

namespace Kavro::Match3 {

class ChipModelBonusBox final : public ChipModelBase {
public:
    // The order in which sides are listed, and so drawn from.
    static constexpr Direction Sides[] = {Direction::TOP, Direction::DOWN, Direction::LEFT, Direction::RIGHT};

    ChipModelBonusBox(Chip* chip, Kavro::BonusType bonusType) : ChipModelBase(chip), BonusType(bonusType) {}

    const std::vector<Direction>& GetLockedSides() const { return _lockedSides; }

    // False when the side was broken already.
    bool UnlockSide(Direction side) { return std::erase(_lockedSides, side) > 0; }

    // Only hits that come from a side count: a match beside it, a star or a lamp in line, a violet wave, a clock.
    std::vector<Direction> GetDirectionsByHitReason(const HitReasonBase& hitReason) const;

    void OnAddedIntoChip() override;
    void OnRemovedFromChip() override;
    HitResultType CheckHit(const HitReasonBase& hitReason) override;
    void OnHit(const HitReasonBase& hitReason) override;
    void OnDestroy(const HitReasonBase& hitReason) override;
    bool IsNeighbourHittable(IPoint hitPosition, const HitReasonBase& hitReason) const override;

    std::string GetPrefabName() const override;
    void OnVisualCreated(SetVisualLevelParams params) override;

    const Kavro::BonusType BonusType;

private:
    bool CanBeDestroyedByHit(const HitReasonBase& hitReason) const;
    void HitSide(Direction side);

    std::vector<Direction> _lockedSides{std::begin(Sides), std::end(Sides)};
    bool _waitingForDestroy = false;
};

}  // namespace Kavro::Match3

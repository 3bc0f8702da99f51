// Blockers that fill a cell by themselves: the black piece, stones and cogwheels.
#pragma once

#include "match3/mechanics/blockers/Layers.h"

namespace Kavro::Match3 {

// Moves like a piece, but matches nothing; only explosions and tools remove it.
class ChipModelBlack final : public Blocker<ChipModelBase, &ChipProperties::IsBlack> {
public:
    using Blocker::Blocker;

    HitResultType CheckHit(const HitReasonBase&) override { return HitResultType::Destroyed; }
    void OnDestroy(const HitReasonBase& hitReason) override;

    bool IsSwapable() const override { return true; }
    bool IsFallable() const override { return true; }
    bool IsValidForLizardMoveSwap() const override { return true; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Black"); }
};

class ChipModelStone : public MultiLevelBlocker {
public:
    ChipModelStone(Chip* chip, int level) : ChipModelStone(chip, level, &ChipProperties::IsStone) {}

    void OnAddedIntoChip() override { RootChip->Properties.*_flag = true; }
    void OnRemovedFromChip() override { RootChip->Properties.*_flag = false; }

    bool DoHitTunerWaxOnDestroy(const HitReasonBase&) const override { return false; }
    bool IsValidForGrowWaxUnderneathMe() const override { return false; }
    bool IsValidForPrizePiece(bool isHardFlow) const override { return isHardFlow && Level < 3; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Stone"); }

protected:
    // Each kind of stone raises its own flag in place of IsStone.
    ChipModelStone(Chip* chip, int level, bool ChipProperties::*flag) : MultiLevelBlocker(chip, level), _flag(flag) {}

    void CountHit() const override { CountBlockerHit("stone"); }

private:
    bool ChipProperties::*_flag;
};

// Shrugs off the matches beside it.
class ChipModelBlackStone final : public ChipModelStone {
public:
    ChipModelBlackStone(Chip* chip, int level) : ChipModelStone(chip, level, &ChipProperties::IsBlackStone) {}

    bool IsNeighbourHittable(IPoint, const HitReasonBase&) const override { return false; }
    bool IsValidForPrizePiece(bool isHardFlow) const override { return isHardFlow && Level < 2; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_BlackStone"); }

private:
    void CountHit() const override;
};

// Feels only the neighbours' hits of its own colour. The chip itself stays without a colour.
class ChipModelColorStone final : public ChipModelStone {
public:
    ChipModelColorStone(Chip* chip, ChipColor color, int level)
        : ChipModelStone(chip, level, &ChipProperties::IsColorStone), _color(color) {}

    ChipColor GetColor() const { return _color; }

    bool IsNeighbourHittable(IPoint, const HitReasonBase& hitReason) const override {
        return hitReason.IsColored() && hitReason.Color == _color;
    }

    std::string GetPrefabName() const override {
        return ElementPath("PREF_Chip_Model_ColorStone_") + ColorSuffix(_color);
    }

private:
    void CountHit() const override;

    ChipColor _color;
};

// Moves like a piece and breaks like a stone.
class ChipModelCogwheel final : public Flagged<MultiLevelBlocker, &ChipProperties::HasCogWheel> {
public:
    using Flagged::Flagged;

    bool IsSwapable() const override { return true; }
    bool IsFallable() const override { return true; }
    bool IsValidForReshuffle_SpecialsOn() const override { return true; }
    bool IsValidForLizardMoveSwap() const override { return true; }
    bool IsValidForGrowWaxUnderMe() const override { return true; }
    bool IsValidForPrizePiece(bool isHardFlow) const override { return isHardFlow && Level < 2; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_CogWheel"); }

private:
    void CountHit() const override { CountBlockerHit("cogwheel"); }
};

}  // namespace Kavro::Match3

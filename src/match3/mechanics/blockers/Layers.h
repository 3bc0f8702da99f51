// Blockers that lie on top of a piece: ice, chains, the lens, and the glass jar with the owl that it keeps.
#pragma once

#include "match3/engine/chips/LeveledModels.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

// A blocker of several levels that counts each of its hits under an analytics id.
class MultiLevelBlocker : public Blocker<ChipModelMultiLevelBase> {
public:
    using Blocker::Blocker;

    void OnHit(const HitReasonBase& hitReason) override;
    void OnDestroy(const HitReasonBase& hitReason) override;
    bool IsNeighbourHittable(IPoint, const HitReasonBase& hitReason) const override { return hitReason.IsMatch(); }

protected:
    virtual void CountHit() const = 0;
};

// The piece under it still matches, and the match costs the layer a level.
class MatchableLayer : public MultiLevelBlocker {
public:
    using MultiLevelBlocker::MultiLevelBlocker;

    bool IsNeighbourHittable(IPoint hitPosition, const HitReasonBase& hitReason) const override {
        return IsNeighbourHittableThrough(*this, hitPosition, hitReason);
    }

    bool IsMatchable() const override { return true; }
    bool IsValidForTrickColor() const override { return true; }
    bool IsValidForPrizePiece(bool isHardFlow) const override { return isHardFlow; }
    bool IsValidForAddingBonusByBonusBox() const override { return true; }
    bool IsValidForSpreadJamFromMe() const override { return Level < 2; }
    bool IsValidForSpreadJamToMe() const override { return true; }
    bool IsValidForPlaceArrowByMechanicalClockOnMe() const override { return true; }
};

// Falls with its piece.
class ChipModelIce final : public Flagged<MatchableLayer, &ChipProperties::HasIce> {
public:
    using Flagged::Flagged;

    bool IsFallable() const override { return true; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Ice"); }
    void OnVisualCreated(SetVisualLevelParams params) override;

private:
    void CountHit() const override { CountBlockerHit("ice"); }
};

// Holds its piece in place.
class ChipModelChain final : public Flagged<MatchableLayer, &ChipProperties::HasChain> {
public:
    using Flagged::Flagged;

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Chain"); }

private:
    void CountHit() const override { CountBlockerHit("chain"); }
};

// Keeps its piece out of matches until a match beside it breaks it.
class ChipModelLens final : public Blocker<ChipModelBase, &ChipProperties::HasLens> {
public:
    using Blocker::Blocker;

    HitResultType CheckHit(const HitReasonBase&) override { return HitResultType::Destroyed; }
    void OnDestroy(const HitReasonBase& hitReason) override;
    bool IsNeighbourHittable(IPoint, const HitReasonBase& hitReason) const override { return hitReason.IsMatch(); }

    bool IsValidForTrickColor() const override { return true; }
    bool IsValidForPrizePiece(bool isHardFlow) const override { return isHardFlow; }
    bool IsValidForAddingBonusByBonusBox() const override { return true; }
    bool IsValidForSpreadJamToMe() const override { return true; }
    bool IsValidForPlaceArrowByMechanicalClockOnMe() const override { return true; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Lens"); }
};

// An owl under it is freed with its last level.
class ChipModelMultiLevelGlass final : public Flagged<MultiLevelBlocker, &ChipProperties::HasMultiLevelGlass> {
public:
    static constexpr int MAX_LEVELS = 5;

    ChipModelMultiLevelGlass(Chip* chip, int level);

    void OnDestroy(const HitReasonBase& hitReason) override;

    bool IsValidForTrickColor() const override { return true; }
    bool IsValidForPrizePiece(bool isHardFlow) const override { return isHardFlow && Level == 1; }
    bool IsValidForAddingBonusByBonusBox() const override { return true; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_MultiLevel_Glass"); }

private:
    void CountHit() const override { CountBlockerHit("glass"); }
};

// Takes no hits: it leaves with its glass.
class ChipModelOwl final : public Flagged<ChipModelBase, &ChipProperties::HasOwl> {
public:
    using Flagged::Flagged;

    void OnDestroy(const HitReasonBase&) override {}

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Owl"); }
};

}  // namespace Kavro::Match3

// The spider and the two kinds of web.
#pragma once

#include "match3/mechanics/blockers/Layers.h"

namespace Kavro::Match3 {

// A web without levels: one accepted hit of whatever reason destroys it. Its creation and its end
// are both reported to the simple web manager.
class ChipModelSimpleSpiderWeb final : public Blocker<ChipModelBase, &ChipProperties::HasSimpleSpiderWeb> {
public:
    using Blocker::Blocker;

    void OnAddedIntoChip() override;

    HitResultType CheckHit(const HitReasonBase&) override { return HitResultType::Destroyed; }
    void OnDestroy(const HitReasonBase& hitReason) override;
    // A hit on a neighbouring piece reaches the web only when it comes from a match.
    bool IsNeighbourHittable(IPoint, const HitReasonBase& hitReason) const override { return hitReason.IsMatch(); }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_SpiderWeb"); }
};

// A web with levels, which can be thinned by hits and thickened by growth. Both a hit and the
// destruction count as damage for the metal web manager.
class ChipModelMetalSpiderWeb final : public Flagged<MultiLevelBlocker, &ChipProperties::HasMetalSpiderWeb> {
public:
    using Flagged::Flagged;

    void OnAddedIntoChip() override;

    void OnHit(const HitReasonBase& hitReason) override;
    void OnDestroy(const HitReasonBase& hitReason) override;
    // Growth may thicken only a web of level 1; the metal growth step uses this to pick out its
    // thin webs.
    bool CanIncrementLevel() const override { return Level == 1; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_MetalSpiderWeb"); }

private:
    // Called for a hit as well as for the destruction, so progress is counted by layers and not by
    // whole webs.
    void CountHit() const override { CountBlockerHit("iron_spiderweb"); }
};

// Stays for the whole level and spins simple webs.
class ChipModelSpider final : public Flagged<ChipModelBase, &ChipProperties::HasSpider> {
public:
    using Flagged::Flagged;

    // Sent on to OnDestroy, which throws: a spider must not be hit at all, and code that hits it
    // breaks a rule of the game.
    void OnHit(const HitReasonBase& hitReason) override { OnDestroy(hitReason); }
    void OnDestroy(const HitReasonBase& hitReason) override;
    bool IsUndestroyable() const override { return true; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Spider"); }
};

}  // namespace Kavro::Match3

// The shell: it opens and closes with every move, and can be hit only while it is open.
#pragma once

#include "match3/engine/hits/HitReason.h"
#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

// One flag, _opened, decides nearly everything here: hits, matches next to it, tornadoes and
// tricks all have no effect on a closed shell. Swapping and falling do not depend on it.
// ToggleState changes the flag only; the view follows when ShowState is called.
class ChipModelShell final : public Flagged<ChipModelBase, &ChipProperties::HasShell> {
public:
    ChipModelShell(Chip* chip, bool opened) : Flagged(chip), _opened(opened) {}

    bool IsOpened() const { return _opened; }
    // Whether it is open now.
    bool ToggleState() { return _opened = !_opened; }

    void OnAddedIntoChip() override;
    void OnRemovedFromChip() override;

    // A single hit destroys an open shell, whatever the reason; a closed one gives None and stays.
    HitResultType CheckHit(const HitReasonBase&) override {
        return _opened ? HitResultType::Destroyed : HitResultType::None;
    }
    void OnDestroy(const HitReasonBase&) override { DestroyModel(this); }
    // Of the hits on a neighbouring cell, only a match counts, and only while the shell is open.
    bool IsNeighbourHittable(IPoint, const HitReasonBase& hitReason) const override {
        return _opened && hitReason.IsMatch();
    }
    bool DoHitTunerWaxOnDestroy(const HitReasonBase&) const override { return false; }

    bool IsSwapable() const override { return true; }
    bool IsFallable() const override { return true; }
    bool IsValidForGrowWaxUnderneathMe() const override { return false; }
    TornadoAffectType GetTornadoAffectType() const override {
        return _opened ? TornadoAffectType::HIT : TornadoAffectType::NONE;
    }

    bool IsValidForTrickHammer() const override { return _opened; }
    bool IsValidForTrickBomb() const override { return _opened; }
    // Being open is not enough here: the base class must agree as well.
    bool IsValidForPetardSelector() const override { return _opened && Flagged::IsValidForPetardSelector(); }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Shell"); }
    void OnVisualCreated(SetVisualLevelParams params) override;
    void ShowState() const;

private:
    // Set at creation and then changed only by ToggleState, so callers that toggle must also
    // refresh the view.
    bool _opened;
};

}  // namespace Kavro::Match3

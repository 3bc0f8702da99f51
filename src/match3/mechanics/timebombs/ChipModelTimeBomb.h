// The time bomb: a piece that counts the player's moves down, and loses the level at zero.
#pragma once

#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

class ChipModelTimeBomb final : public ChipModelColor {
public:
    ChipModelTimeBomb(Chip* chip, int timer, ChipColor color) : ChipModelColor(chip, color), Timer(timer) {}

    ChipModelColor* CreateCopyOfColor(Chip* chip, ChipColor color) const override {
        return New<ChipModelTimeBomb>(chip, Timer, color);
    }

    void DecrementTimer() { --Timer; }
    void IncrementTimer(int count) { Timer += count; }

    void OnAddedIntoChip() override;
    void OnRemovedFromChip() override;
    void OnDestroy(const HitReasonBase& hitReason) override;

    bool IsValidForReshuffle() const override { return true; }
    bool IsValidToRemoveCover() const override { return true; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_TimeBomb_") + ColorSuffix(Color); }
    std::string GetCoverFlyPrefabName() const override;
    void CoverFlyInitializeObject(Node& object) const override;
    void OnVisualCreated(SetVisualLevelParams params) override;
    void ShowTimer() const;

    int Timer;
};

// Orders chips by their time bombs, the one closest to going off first: -1, 0 or 1, as x's timer is lower, equal or
// higher. Only chips that carry a bomb may be compared; anything else throws.
struct ChipModelTimebombComparer {
    static int Compare(const Chip* x, const Chip* y);

    // For stable_sort.
    bool operator()(const Chip* x, const Chip* y) const { return Compare(x, y) < 0; }
};

}  // namespace Kavro::Match3

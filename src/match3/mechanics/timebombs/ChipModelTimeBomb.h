// The time bomb: a piece that counts the player's moves down, and loses the level at zero.
#pragma once

#include <limits>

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

// For stable_sort: the bomb that is closest to going off comes first, and a chip without a bomb last.
struct ChipModelTimebombComparer {
    bool operator()(const Chip* x, const Chip* y) const { return TimerOf(*x) < TimerOf(*y); }

    static int TimerOf(const Chip& chip) {
        return chip.Properties.IsTimeBomb() ? chip.Properties.ModelTimeBomb->Timer : std::numeric_limits<int>::max();
    }
};

}  // namespace Kavro::Match3

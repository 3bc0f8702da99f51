// The hourglass: no hit removes it, so it has to be brought down to an exit.
#pragma once

#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

class ChipModelHourGlass final : public Flagged<ChipModelBase, &ChipProperties::HasHourglass> {
public:
    using Flagged::Flagged;

    void OnChangedPosition(ChipChangePositionReason reason) override;

    HitResultType CheckHit(const HitReasonBase&) override { return HitResultType::Hitted; }
    void OnHit(const HitReasonBase& hitReason) override;
    void OnDestroy(const HitReasonBase&) override {}

    bool IsSwapable() const override { return true; }
    bool IsFallable() const override { return true; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_HourGlass"); }
};

}  // namespace Kavro::Match3

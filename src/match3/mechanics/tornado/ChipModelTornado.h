// What blocks a tornado's cell and takes its hits. The tornado that is seen, and jumps, is its manager's.
#pragma once

#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

class ChipModelTornado final : public Flagged<ChipModelBase, &ChipProperties::HasTornado> {
public:
    using Flagged::Flagged;

    HitResultType CheckHit(const HitReasonBase&) override { return HitResultType::Destroyed; }
    void OnDestroy(const HitReasonBase& hitReason) override;
    bool IsBlocker() const override { return true; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Tornado"); }
};

}  // namespace Kavro::Match3

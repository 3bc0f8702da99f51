// The precondition of offer commands that run inside a level: whether the level lets that kind of offer act.
#pragma once

#include "match3/engine/level/BaseM3Context.h"
#include "progress/commands/RequirementCheckResult.h"
#include "progress/offers/OfferStateBase.h"

namespace Kavro::RequirementChecks {

inline RequirementCheckResult CheckOfferActiveInMatch3Context(const Match3::BaseM3Context& context,
                                                              OfferType offerType) {
    return context.IsOfferActiveInMatch3Context(offerType) ? RequirementCheckResult::Ok
                                                           : RequirementCheckResult::OfferIsNotValidInMatch3Context;
}

}  // namespace Kavro::RequirementChecks

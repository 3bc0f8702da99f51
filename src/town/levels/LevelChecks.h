// Preconditions on the level that is being played.
#pragma once

#include "match3/engine/level/BaseM3Context.h"
#include "progress/commands/RequirementCheckResult.h"

namespace Kavro::RequirementChecks {

inline RequirementCheckResult CheckContextIsSaga(const Match3::BaseM3Context& context) {
    return OkIf(context.GameReason() == Match3::Match3GameReason::Saga, RequirementCheckResult::ContextIsNotSaga);
}

}  // namespace Kavro::RequirementChecks

// How the board finds matches. It was an A/B test that is over for good; the board keeps its answer.
#pragma once

#include "platform/base/Enum.h"

namespace Kavro {

KAVRO_ENUM(AB_MatchMode, Stabilization, Groups)

namespace ABTestHelper {

constexpr AB_MatchMode MatchMode() {
    return AB_MatchMode::Groups;
}

}  // namespace ABTestHelper

}  // namespace Kavro

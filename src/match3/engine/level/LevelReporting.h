// The running level, summed up for the analytics events of progress/analytics/LevelAnalytics.h.
#pragma once

#include "progress/analytics/LevelAnalytics.h"

namespace Kavro::Match3 {

class M3Core;

LevelReport MakeLevelReport(const M3Core& core);

}  // namespace Kavro::Match3

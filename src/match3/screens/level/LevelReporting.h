// A level's result, summed up for the analytics events of progress/analytics/LevelAnalytics.h.
#pragma once

#include "match3/engine/level/LevelResult.h"
#include "progress/analytics/LevelAnalytics.h"

namespace Kavro::Match3 {

LevelReport MakeLevelReport(const LevelResult& result);

// The running level as it stands.
LevelReport MakeLevelReport(const M3Core& core);

}  // namespace Kavro::Match3

// What the events that trace a new player's first session have in common.
#pragma once

#include <optional>
#include <string>

#include "core/analytics/AnalyticEventData.h"

namespace Kavro {

class PlayerProgress;

namespace AnalyticsHelper {

bool IsInIntro(const PlayerProgress& progress);

// `assigned` is the last level handed to a building, unless it is given.
void SendFunnelEvent(const PlayerProgress& progress, const std::string& eventId, const AnalyticValue& house, int level,
                     std::optional<int> assigned = std::nullopt);

}  // namespace AnalyticsHelper
}  // namespace Kavro

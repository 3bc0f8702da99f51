// What the tutorials tell analytics: how far along the first session's funnel the player has come.
#pragma once

#include <string>
#include <string_view>

#include "core/analytics/AnalyticsVar.h"
#include "core/analytics/IAnalyticsManager.h"

namespace Kavro::TutorialAnalytics {

inline void Send(std::string eventId) {
    Analytics().SendEvent({std::move(eventId), {}}, AnalyticsApiTypes::AllButFirebase);
}

inline void SetRoute(std::string_view route) {
    Analytics().SetVar(AnalyticsVar::Route, route, true);
}

inline void ClearRoute() {
    SetRoute("");
}

}  // namespace Kavro::TutorialAnalytics

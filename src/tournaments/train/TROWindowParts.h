// What the train race's windows share: the model of a race by its offer id, a count as the windows show it, and the
// channels their analytics go to.
#pragma once

#include <fmt/format.h>

#include <memory>
#include <string>

#include "core/analytics/IAnalyticsManager.h"
#include "session/GameSession.h"
#include "tournaments/train/TROManager.h"

namespace Kavro::TROWindowParts {

inline constexpr auto Channels = AnalyticsApiTypes::Standard;

inline std::shared_ptr<TROModel> ModelOf(GameSession& session, const std::string& offerId) {
    const auto* manager = session.Managers.TryGet<TROManager>();
    return manager ? manager->GetModel(offerId) : nullptr;
}

inline std::string Count(int count) {
    return fmt::format("x{}", count);
}

}  // namespace Kavro::TROWindowParts

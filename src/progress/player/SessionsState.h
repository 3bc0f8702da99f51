// When the player's recent sessions began, and how long the game has been played.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/time/DateTime.h"

namespace Kavro {

class JsonFields;

/// The dates are readings of the device's clock, oldest first.
class SessionsState {
public:
    static constexpr std::string_view DateTimeFormat = "MM/dd/yyyy HH:mm:ss";

    void SetSessionDates(std::span<const DateTime> dates);
    void SetCurrentSessionStart(std::int64_t seconds) { _currentSessionStart = seconds; }

    std::vector<DateTime> GetLastSessions() const { return GetLastSessionsExcludeTime(0); }
    std::vector<DateTime> GetLastSessionsButCurrent() const { return GetLastSessionsExcludeTime(_currentSessionStart); }
    std::vector<DateTime> GetLastSessionsExcludeTime(std::int64_t excludeTime) const {
        return ReadDates(excludeTime, true);
    }

    // Now, when there is no other session.
    DateTime GetLastSessionButCurrent() const { return GetLastSessionExcludeTime(_currentSessionStart); }
    DateTime GetLastSessionExcludeTime(std::int64_t excludeTime) const;

    void Describe(JsonFields& fields);

    /// In seconds.
    std::int64_t InGameTime = 0;

private:
    std::vector<DateTime> ReadDates(std::int64_t excludeTime, bool warnOfBadDates) const;

    /// Each date is followed by a comma.
    std::optional<std::string> _lastSessions;
    /// Never saved.
    std::int64_t _currentSessionStart = 0;
};

}  // namespace Kavro

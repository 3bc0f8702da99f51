/*
 * Keeps the session starts as one text of comma-separated dates, which is also the form that is
 * saved, and parses it anew for each question about them. A query can leave out one timestamp,
 * which is how the current session is kept out of the answer.
 */
#include "progress/player/SessionsState.h"

#include "core/json/JsonFields.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "core/utils/Strings.h"

namespace Kavro {

void SessionsState::SetSessionDates(std::span<const DateTime> dates) {
    // Begins with an empty text, so the given dates replace the old ones. Each takes 19 characters
    // and a comma: two dates make 40.
    _lastSessions.emplace();
    for (const DateTime& date : dates) *_lastSessions += date.ToString(DateTimeFormat) + ',';
}

DateTime SessionsState::GetLastSessionExcludeTime(std::int64_t excludeTime) const {
    const std::vector<DateTime> dates = ReadDates(excludeTime, false);
    // The last entry is the latest only because the dates were given oldest first; nothing here
    // sorts them.
    return dates.empty() ? TimeHelper::Now() : dates.back();
}

std::vector<DateTime> SessionsState::ReadDates(std::int64_t excludeTime, bool warnOfBadDates) const {
    std::vector<DateTime> dates;
    for (const std::string& piece : Strings::SplitNonEmpty(_lastSessions.value_or(""), ",")) {
        const std::optional<DateTime> date = DateTime::TryParseExact(piece, DateTimeFormat);
        if (!date && warnOfBadDates) GameLogger::LogWarning("LastSessions date time format wrong! " + piece);
        // A piece that does not parse is left out whether or not it was warned about, so one bad
        // date does not lose the rest.
        if (date && TimeHelper::GetTimestamp(*date) != excludeTime) dates.push_back(*date);
    }
    return dates;
}

void SessionsState::Describe(JsonFields& fields) {
    fields.Add("_lastSessions", _lastSessions);
    fields.Add("InGameTime", InGameTime);
}

}  // namespace Kavro

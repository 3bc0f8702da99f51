/*
 * Cuts a grant down to what may be stored and returns the result, leaving it to the caller to
 * store it. A cut is logged, and the grant goes on with the reduced value.
 */
#include "progress/items/GrantBounds.h"

#include <fmt/format.h>

#include "core/CountBounds.h"
#include "core/log/GameLogger.h"
#include "core/utils/Saturating.h"

namespace Kavro::GrantBounds {

int Granted(std::string_view what, int count) {
    if (count >= 0) return count;
    GameLogger::LogError(fmt::format("{} of {} can't be granted: it gives none", count, what));
    return 0;
}

std::int64_t AddCount(std::string_view what, std::int64_t count, std::int64_t delta) {
    const std::int64_t sum = AddSaturated(count, delta);
    // Only growth is capped. A negative delta passes through, even to a sum below 0, so the caller
    // has to apply its own floor.
    if (delta <= 0 || sum <= CountBounds::MaxCount) return sum;
    GameLogger::LogError(fmt::format("{} more of {} would carry its count of {} past {}: it stops there", delta, what,
                                     count, CountBounds::MaxCount));
    return CountBounds::MaxCount;
}

std::int64_t AddUnlimited(std::string_view what, std::int64_t from, std::int64_t seconds, std::int64_t now) {
    const std::int64_t end = AddSaturated(from, seconds);
    const std::int64_t most = AddSaturated(now, CountBounds::MaxUnlimitedSeconds);
    if (seconds <= 0 || end <= most) return end;
    GameLogger::LogError(
        fmt::format("{} more seconds of unlimited {} would end it past {} days from now: it stops there", seconds, what,
                    CountBounds::MaxUnlimitedSeconds / 86400));
    // An end already past the bound is kept, not shortened: with `most` at 100 and `from` at 120,
    // the result is 120.
    return std::max(from, most);
}

}  // namespace Kavro::GrantBounds

// Sums of moments and counts that come to rest at the ends of their type rather than wrap round.
#pragma once

#include <cstdint>
#include <limits>

namespace Kavro {

constexpr std::int64_t AddSaturated(std::int64_t value, std::int64_t more) {
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    if (more > 0 && value > most - more) return most;
    if (more < 0 && value < least - more) return least;
    return value + more;
}

}  // namespace Kavro

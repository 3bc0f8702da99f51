/*
 * Turns draws from an IRandom into list indices, weighted picks, chances and values in a range.
 * The functions keep no state, so a result depends only on the arguments and on where the source
 * stands.
 */
#include "core/random/RandomUtils.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/log/GameLogger.h"

namespace Kavro {

std::string WeightRange::ToString() const {
    return fmt::format("  [{}:{}]  ", Min, Max);
}

namespace RandomUtils {

std::size_t GetRandomIndex(IRandom& random, std::size_t count) {
    if (count == 0) throw std::out_of_range("Can't get a random element of an empty list");

    // HashRandom can return its upper bound.
    const auto index = static_cast<std::size_t>(random.NextRange(0, static_cast<int>(count)));
    return std::min(index, count - 1);
}

std::size_t GetRandomIndexWithWeight(IRandom& random, std::span<const float> weights) {
    std::vector<WeightRange> ranges;
    float total = 0;
    for (const float weight : weights) {
        // Each range starts where the last ended: weights 1 and 3 give 0 to 1 and 1 to 4, so a
        // draw of 0.5 makes the target 2 and picks index 1.
        ranges.push_back({total, total + weight});
        total += weight;
    }

    const float target = total * static_cast<float>(random.NextDouble());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i].Contains(target)) return i;
    }

    std::string message = fmt::format("Can't get random with weight: {} Pairs: ", target);
    for (const WeightRange& range : ranges) message += range.ToString();
    throw std::runtime_error(message);
}

bool GetBoolRandom(IRandom& random, float chance) {
    // The strict comparison makes a chance of 0 fail even on a draw of 0.
    return random.NextDouble() < chance;
}

float RandomFromRange(IRandom& random, float min, float max) {
    if (min > max) {
        GameLogger::LogError(fmt::format("Random From Range: invalid arguments: min > max! Max: {} Min: {}", max, min));
        return 0;
    }
    return static_cast<float>(random.NextDouble() * (max - min) + min);
}

int RandomFromRange(IRandom& random, int min, int max) {
    // Floor rounds down below zero too: -0.5 becomes -1, where a plain cast would give 0. A draw
    // of 1 gives `max` itself.
    return static_cast<int>(std::floor(RandomFromRange(random, static_cast<float>(min), static_cast<float>(max))));
}

}  // namespace RandomUtils
}  // namespace Kavro

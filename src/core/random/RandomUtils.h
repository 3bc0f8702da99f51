// Picks, shuffles and chances over any random source. The number and order of draws is part of the rules.
#pragma once

#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/random/Random.h"

namespace Kavro {

struct WeightRange {
    float Min = 0;
    float Max = 0;

    // Both ends count, so a point shared by two ranges goes to the earlier.
    bool Contains(float val) const { return Min <= val && val <= Max; }
    std::string ToString() const;
};

namespace RandomUtils {

// One draw. Always inside the list; throws std::out_of_range when `count` is 0.
std::size_t GetRandomIndex(IRandom& random, std::size_t count);
// One draw. Throws when no weight's range holds the point, as with an empty table.
std::size_t GetRandomIndexWithWeight(IRandom& random, std::span<const float> weights);

bool GetBoolRandom(IRandom& random, float chance);

// One draw; with min > max they log an error and give 0 without a draw.
float RandomFromRange(IRandom& random, float min, float max);
int RandomFromRange(IRandom& random, int min, int max);

template <class List>
auto GetRandomElementFromList(IRandom& random, const List& list) {
    return list[GetRandomIndex(random, std::size(list))];
}

// `pairs` is any ordered range of (key, weight), such as an OrderedMap.
template <class Pairs>
auto GetRandomWithWeight(IRandom& random, const Pairs& pairs) {
    std::vector<float> weights;
    for (const auto& [key, weight] : pairs) weights.push_back(weight);

    const auto& [key, weight] = *std::next(std::begin(pairs), GetRandomIndexWithWeight(random, weights));
    return key;
}

// From the end, with one draw fewer than there are elements.
template <class List>
void Shuffle(List& list, IRandom& rng) {
    for (std::size_t n = std::size(list); n > 1; --n) {
        const std::size_t k = GetRandomIndex(rng, n);
        if (k != n - 1) std::swap(list[k], list[n - 1]);
    }
}

}  // namespace RandomUtils
}  // namespace Kavro

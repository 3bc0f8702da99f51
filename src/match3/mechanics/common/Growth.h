// How webs and wax choose where to grow.
#pragma once

#include <algorithm>
#include <vector>

#include "core/random/RandomUtils.h"
#include "match3/engine/grid/IPoint.h"
#include "match3/engine/level/M3Core.h"

namespace Kavro::Match3 {

// Shuffles the candidates with the level's random source and returns the first `count` of them.
inline std::vector<IPoint> DrawPoints(std::vector<IPoint> candidates, size_t count) {
    RandomUtils::Shuffle(candidates, *Core().Random);
    candidates.resize(std::min(count, candidates.size()));
    return candidates;
}

// Two units of growth: a new place and the thickening nearest to it, or two of one kind if the other is impossible.
struct Growth {
    static Growth Draw(const std::vector<IPoint>& freePlaces, const std::vector<IPoint>& thinPlaces) {
        if (freePlaces.empty()) return {{}, DrawPoints(thinPlaces, 2)};
        if (thinPlaces.empty()) return {DrawPoints(freePlaces, 2), {}};

        const IPoint created = DrawPoints(freePlaces, 1).front();
        const IPoint nearest =
            std::ranges::min(thinPlaces, {}, [&](IPoint pos) { return IPoint::Distance(pos, created); });
        return {{created}, {nearest}};
    }

    std::vector<IPoint> Created;
    std::vector<IPoint> Thickened;
};

}  // namespace Kavro::Match3

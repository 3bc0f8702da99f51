// A player for tools and tests. It weighs each possible swap by what it would do for the goals, one move deep, and
// knows nothing that a person could not see. It leaves the level's random source alone.
#pragma once

#include <cstdint>
#include <optional>

#include "core/random/Random.h"
#include "match3/engine/grid/IPoint.h"

namespace Kavro::Match3 {

class LevelBot {
public:
    // The seed decides between moves that are equally good.
    explicit LevelBot(std::uint32_t seed) : _random(seed) {}

    // For the running level; nothing when it has no move.
    std::optional<Move> ChooseMove();

private:
    XoroshiroRandom _random;
};

}  // namespace Kavro::Match3

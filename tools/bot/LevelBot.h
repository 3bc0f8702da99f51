// A player for tools and tests. It weighs each possible swap by what it would do for the goals, one move deep, and
// knows nothing that a person could not see. It leaves the level's random source alone.
#pragma once

#include <cstdint>
#include <optional>

#include "core/random/Random.h"
#include "match3/engine/grid/IPoint.h"
#include "platform/base/Enum.h"

namespace Kavro::Match3 {

// How the bot picks a move: the best by its own weighing; the one the game's hint shows, as a new player might; or
// any legal one, as a careless player might.
KAVRO_ENUM(BotStyle, best, hint, random);

class LevelBot {
public:
    // The seed decides between moves that are equally good, and picks the random ones.
    explicit LevelBot(std::uint32_t seed, BotStyle style = BotStyle::best) : _random(seed), _style(style) {}

    // For the running level; nothing when it has no move.
    std::optional<Move> ChooseMove();

private:
    std::optional<Move> ChooseBestMove();

    XoroshiroRandom _random;
    BotStyle _style;
};

}  // namespace Kavro::Match3

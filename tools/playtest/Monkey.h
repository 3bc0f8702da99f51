// A player who does anything at any moment, to find crashes, error lines and screens that no longer answer.
#pragma once

#include <cstdint>

namespace Kavro {

class GameDriver;

// Starts the game and plays for that many minutes of game time. Between its fits the monkey plays sensibly, which takes
// it deep into the game and shows that the game still answers; it throws when that leads nowhere for 60 seconds.
void RunMonkey(GameDriver& game, std::uint32_t seed, double minutes);

}  // namespace Kavro

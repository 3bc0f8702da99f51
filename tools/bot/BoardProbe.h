// Drives and inspects the running level from outside, for tools and tests.
#pragma once

#include <cstdint>
#include <string>

#include "gamedata/levels/LevelOutcome.h"

namespace Kavro::Match3::BoardProbe {

// One logic frame and, while the board has views, one drawn frame of the same length.
void Step();

// Nothing moves, and nothing will until the player acts.
bool IsAtRest();

// Steps until the board is at rest, or the level has been refused for never coming to rest. False if five minutes
// of play are not enough.
bool Settle();

// For a player who never buys more moves: a level that offers them counts as lost.
Match3GameResult Result();

// What is wrong with a board at rest, such as a hold that was never released; empty when all is well.
std::string FindLeftovers();

// Where a board at rest contradicts the rules or the managers' books, such as a line that nobody matched; empty when
// all is well.
std::string FindContradictions();

// One character for each place, in rows, cut to the board's bounds. Letters are as in a level's "board" picture;
// a bonus is its colour in lower case, "_" an empty cell, and "*" any other element.
std::string Picture();

// Of the chips with their models and levels, the goals' amounts and the moves left.
std::uint64_t Hash();

}  // namespace Kavro::Match3::BoardProbe

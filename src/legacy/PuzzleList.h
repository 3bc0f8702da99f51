// Puts a puzzle into the player's list with the offer count and time that another record gives, leaving the active
// puzzle as it was.
#pragma once

#include <cstdint>
#include <string>

namespace Kavro {

class PuzzlesState;

void RecordPuzzle(PuzzlesState& puzzles, const std::string& id, int offeredTimes, std::int64_t offeredTimestamp);

}  // namespace Kavro

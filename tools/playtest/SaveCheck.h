// Checks a player's progress against what the design data and the clock allow, apart from the game's own checks of
// what it reads: a value that no honest play could have brought is reported, whichever way it came in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Kavro {

class GameData;
class PlayerProgress;

// Each impossible value as "where: value (what is possible)". `now` is the game's clock, in seconds.
std::vector<std::string> FindImpossibleValues(const GameData& data, const PlayerProgress& progress, std::int64_t now);

// Only the values at the edges of their types, anywhere in a save's JSON text; a text that is no JSON is one finding.
std::vector<std::string> FindEdgeNumbers(std::string_view saveText);

// Logs each finding as an error line beginning "Impossible value", saying where it was found; returns how many.
int ReportImpossibleValues(std::string_view where, const std::vector<std::string>& findings);

// Whether an error line tells of a value that no honest play gives, or of something lost or given twice: a line of
// this checker, of the ledger, or of the campaign's checks of what a restart kept.
bool TellsOfImpossibleValue(std::string_view line);

}  // namespace Kavro

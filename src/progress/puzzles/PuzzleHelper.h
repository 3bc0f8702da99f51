// The rules of the puzzles. Each is offered once in order; after that they may come round again, a few a week. While
// none can be offered they are in lockdown, and hard levels pay something else in place of pieces.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/utils/OrderedMap.h"
#include "gamedata/Reward.h"
#include "platform/base/Enum.h"

namespace Kavro {

class GameData;
class PlayerProgress;
struct PuzzleTemplate;

KAVRO_ENUM(PuzzleVisibleState, NotVisible, OldGreyed, Old, Active, Next)

namespace PuzzleHelper {

std::vector<const PuzzleTemplate*> GetPuzzlesSortedByOrder(const GameData& gameData);
int GetHeldPiecesCount(const PlayerProgress& progress);

bool HasActivePuzzle(const PlayerProgress& progress);
/// Also true when none is active.
bool IsActivePuzzleFullyAssembled(const PlayerProgress& progress);
/// Whether the held pieces would fill it.
bool CanActivePuzzleBeComplete(const PlayerProgress& progress);

/// The first puzzle that was never offered.
std::optional<std::string> GetNextIncompletePuzzleId(const GameData& gameData, const PlayerProgress& progress);
std::optional<std::string> GetNextCycledPuzzleId(const GameData& gameData, const PlayerProgress& progress);
void IncrementNextCyledPuzzleIndex(const GameData& gameData, PlayerProgress& progress);

bool CanNextCycledPuzzleBeOfferedNow(const GameData& gameData, const PlayerProgress& progress);
bool AnyCycledPuzzlesOfferedThisWeek(const PlayerProgress& progress);
bool MaxPuzzlesCountWasOfferedThisWeek(const GameData& gameData, const PlayerProgress& progress);
bool ArePuzzlesInLockdown(const GameData& gameData, const PlayerProgress& progress);
bool ArePuzzlesActiveAndCanBeCollected(const GameData& gameData, const PlayerProgress& progress);

/// The pieces that the active puzzle wants beyond those that are held.
int MaxRequiredPiecesCount(const GameData& gameData, const PlayerProgress& progress);
Reward GetRewardForHardLevel(const GameData& gameData, const PlayerProgress& progress);

/// The active puzzle, the next one, and then the most recent done ones from the earliest on.
OrderedMap<std::string, PuzzleVisibleState> GetPuzzlesInWindowVisibleStates(const GameData& gameData,
                                                                            const PlayerProgress& progress,
                                                                            int maxVisibleCount);

}  // namespace PuzzleHelper

}  // namespace Kavro

#include "legacy/PuzzleList.h"

#include "progress/puzzles/PuzzlesState.h"

namespace Kavro {

void RecordPuzzle(PuzzlesState& puzzles, const std::string& id, int offeredTimes, std::int64_t offeredTimestamp) {
    const std::optional<std::string> activeId = puzzles.ActivePuzzleId;
    const int activePieces = puzzles.ActivePuzzleAssembledPiecesCount;
    puzzles.ActivatePuzzle(id);
    // The state belongs to `puzzles`, which is not const here; only the accessor is.
    auto& state = const_cast<PuzzleState&>(*puzzles.GetPuzzleState(id));
    state.OfferedTimes = offeredTimes;
    state.OfferedTimestamp = offeredTimestamp;
    puzzles.ActivePuzzleId = activeId;
    puzzles.ActivePuzzleAssembledPiecesCount = activePieces;
}

}  // namespace Kavro

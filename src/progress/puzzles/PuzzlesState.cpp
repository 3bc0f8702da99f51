/*
 * Keeps the one active puzzle with its count of placed pieces, and a record for each puzzle that
 * was activated. ActivatePuzzle starts a puzzle, AssemblePiecesToActivePuzzle raises the count
 * towards 35 (7 by 5), and CompleteActivePuzzle clears the id and the count but leaves the record.
 * HoldAssembledPieces mends the count of a save right after it is parsed. A change of the lock and
 * a completion are published as global events.
 */
#include "progress/puzzles/PuzzlesState.h"

#include <fmt/format.h>
#include <algorithm>

#include "core/CountBounds.h"
#include "core/events/GlobalEventManager.h"
#include "core/json/JsonFields.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "progress/FindById.h"
#include "progress/items/GrantBounds.h"
#include "progress/town/TownEvents.h"

namespace Kavro {

// The services and the game's other readers bound the pieces of a puzzle by the same number.
static_assert(PuzzlesState::GetMaxPuzzlePiecesCount() == CountBounds::PuzzlePieces);

void PuzzleState::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("OfferedTimestamp", OfferedTimestamp);
    fields.Add("OfferedTimes", OfferedTimes);
}

void PuzzlesState::SetIsUnlocked(bool value) {
    _isUnlocked = value;
    // The event goes out on each call, even when the value stays the same.
    GlobalEventManager::Publish(PuzzlesLockedStateChangedEvent{value});
}

void PuzzlesState::ActivatePuzzle(const std::optional<std::string>& id) {
    if (!id) return GameLogger::LogError("Cannot Activate Puzzle with id null");

    ActivePuzzleId = id;
    ActivePuzzleAssembledPiecesCount = 0;

    // There is one record per id: a puzzle that comes round again renews its timestamp and counts
    // one more offer instead of adding a second entry.
    PuzzleState* state = FindById(_puzzles, *id);
    if (!state) state = &_puzzles.emplace_back(PuzzleState{*id});
    state->OfferedTimestamp = TimeHelper::NowTotalSeconds();
    ++state->OfferedTimes;
}

int PuzzlesState::AssemblePiecesToActivePuzzle(int availablePieces) {
    // Neither a negative count nor a puzzle already past its pieces takes pieces back.
    const int placed = std::max(0, std::min(GetMaxPuzzlePiecesCount() - ActivePuzzleAssembledPiecesCount,
                                            GrantBounds::Granted("puzzle pieces", availablePieces)));
    // With 30 pieces placed and 8 granted, min(35 - 30, 8) places 5. The return value tells the
    // caller how many were used, so the other 3 are still unplaced.
    ActivePuzzleAssembledPiecesCount += placed;
    return placed;
}

void PuzzlesState::CompleteActivePuzzle() {
    ActivePuzzleId.reset();
    ActivePuzzleAssembledPiecesCount = 0;
    // Published after the id and the count are cleared, so a subscriber that reads the state does
    // not find the finished puzzle still active.
    GlobalEventManager::Publish(ActivePuzzleCompleteEvent{});
}

const PuzzleState* PuzzlesState::GetPuzzleState(std::string_view id) const {
    return FindById(_puzzles, id);
}

const PuzzleState* PuzzlesState::GetActivePuzzleState() const {
    return ActivePuzzleId ? GetPuzzleState(*ActivePuzzleId) : nullptr;
}

void PuzzlesState::HoldAssembledPieces() {
    const int held = std::clamp(ActivePuzzleAssembledPiecesCount, 0, GetMaxPuzzlePiecesCount());
    if (held == ActivePuzzleAssembledPiecesCount) return;
    GameLogger::LogWarning(
        fmt::format("The puzzle held {} assembled pieces, and holds {}", ActivePuzzleAssembledPiecesCount, held),
        LogTag::PlayerProgress);
    // A count of 40 becomes 35 and one of -2 becomes 0.
    ActivePuzzleAssembledPiecesCount = held;
}

void PuzzlesState::Describe(JsonFields& fields) {
    fields.Add("_isUnlocked", _isUnlocked);
    fields.Add("_unassembledPiecesCount", _unassembledPiecesCount);
    fields.Add("ActivePuzzleId", ActivePuzzleId);
    fields.Add("ActivePuzzleAssembledPiecesCount", ActivePuzzleAssembledPiecesCount);
    fields.Add("NextCycledPuzzleIndex", NextCycledPuzzleIndex);
    fields.Add("_puzzles", _puzzles);
}

}  // namespace Kavro

// The saved state of the puzzles: which one is being assembled, how far, and when each was last offered.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kavro {

class JsonFields;

struct PuzzleState {
    std::string Id;
    std::int64_t OfferedTimestamp = 0;
    int OfferedTimes = 0;

    void Describe(JsonFields& fields);
};

class PuzzlesState {
public:
    static constexpr int WIDTH = 7;
    static constexpr int HEIGHT = 5;
    static constexpr int GetMaxPuzzlePiecesCount() { return WIDTH * HEIGHT; }

    bool GetIsUnlocked() const { return _isUnlocked; }
    void SetIsUnlocked(bool value);

    void ActivatePuzzle(const std::optional<std::string>& id);
    /// Returns how many of the pieces found a place.
    int AssemblePiecesToActivePuzzle(int availablePieces);
    // A save of an earlier build may hold more pieces in the puzzle than it has, which would never let it be put
    // together, or fewer than none, which would take more than it has: it is brought within them.
    void HoldAssembledPieces();
    bool IsActivePuzzleCanBeAssembled() const { return ActivePuzzleAssembledPiecesCount == GetMaxPuzzlePiecesCount(); }
    void CompleteActivePuzzle();

    // Null for a puzzle that was never offered. Activating a puzzle invalidates the pointers.
    const PuzzleState* GetPuzzleState(std::string_view id) const;
    const PuzzleState* GetActivePuzzleState() const;
    const std::vector<PuzzleState>& GetPuzzlesStates() const { return _puzzles; }
    /// Takes another record's list whole, as the older client's server holds it.
    void SetPuzzlesStates(std::vector<PuzzleState> puzzles) { _puzzles = std::move(puzzles); }

    /// The pieces held in a save from before they became an item.
    int GetUnassembledPiecesCount() const { return _unassembledPiecesCount; }
    void SetUnassembledPiecesCount(int value) { _unassembledPiecesCount = value; }

    void Describe(JsonFields& fields);

    std::optional<std::string> ActivePuzzleId;
    int ActivePuzzleAssembledPiecesCount = 0;
    int NextCycledPuzzleIndex = 0;

private:
    bool _isUnlocked = false;
    int _unassembledPiecesCount = 0;
    std::vector<PuzzleState> _puzzles;
};

}  // namespace Kavro

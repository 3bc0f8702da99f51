// Keeps a level's toads on the board and banks a hop for each of them with every move of the player.
#pragma once

#include <vector>

#include "match3/engine/grid/IPoint.h"

namespace Kavro {
class ILevelStructure;
}

namespace Kavro::Match3 {

class Cell;
class Chip;
class LogicProcessBase;

// The toads on the board. A newcomer takes the slot that was freed last, and the slots' order is the order of hops.
class ToadRegistry {
public:
    struct Entry {
        Chip* Toad = nullptr;  // Null in a free slot.
        int Moves = 0;         // Below 0 for a toad that was pushed along ahead of its turn.
        int PendingMoves = 0;  // Earned by the move that is still playing out.
    };

    void Add(Chip* toad);
    void Remove(const Chip* toad);
    Entry* Find(const Chip* toad);
    Chip* ToadAt(IPoint pos) const;
    int Count() const { return static_cast<int>(_slots.size() - _freeSlots.size()); }

    void ForEach(auto action) {
        for (Entry& entry : _slots) {
            if (entry.Toad) action(entry);
        }
    }

private:
    std::vector<Entry> _slots;
    std::vector<size_t> _freeSlots;
};

class ToadManager {
public:
    explicit ToadManager(const ILevelStructure& level) : _levelStructure(level) {}

    void OnLevelLoaded();
    void OnMoveMade();
    void OnGridStable();
    // Brings in new toads once the end-of-move chain is over.
    void FixedUpdate();

    bool CheckNeedToadMove() { return !GetToadsWithMoves().empty(); }
    LogicProcessBase* GetToadMoveProcess() const;
    // Top row first.
    std::vector<Chip*> GetToadsWithMoves();
    bool IsTarget(IPoint pos) const;

    void OnToadCreated(Chip* toad) { ToadMoves.Add(toad); }
    void OnToadDestroyed(const Chip* toad) { ToadMoves.Remove(toad); }
    void OnToadFalled(const Chip* toad);
    void ToadMoveCompleted(const Chip* toad);

    ToadRegistry ToadMoves;

private:
    void InitializeBornPoints();
    void InitializeTargetPoints();
    int NeedToadsAmount(bool fieldSetup) const;
    // The best places first. Draws from the level's random source.
    std::vector<Cell*> GetUnblockedBornPoints() const;
    void CreateToads(bool fieldSetup);

    const ILevelStructure& _levelStructure;
    std::vector<IPoint> _primaryBornPoints;
    std::vector<IPoint> _secondaryBornPoints;  // The rest of the bottom row.
    std::vector<IPoint> _targetPoints;         // The top cell of each column.
    bool _needCreateToads = false;
};

}  // namespace Kavro::Match3

// The board's cells and the ways to walk them. Every walk goes in board order: column by column, each from the top.
#pragma once

#include <algorithm>
#include <vector>

#include "match3/engine/grid/Cell.h"
#include "match3/engine/grid/CellMap.h"

namespace Kavro {
class ILevelStructure;
}

namespace Kavro::Match3 {

class Grid {
public:
    explicit Grid(const ILevelStructure& level);

    bool IsInGridBounds(IPoint pos) const { return _cells.Contains(pos); }
    bool CellExists(IPoint pos) const { return GetCellSafe(pos) != nullptr; }

    // Null for a hole; throws outside the board.
    Cell* GetCell(IPoint pos) const;
    Cell* GetCellSafe(IPoint pos) const { return _cells.GetSafe(pos); }
    Cell* GetNeighbourCell(IPoint pos, Direction direction) const { return GetCellSafe(pos + OffsetOf(direction)); }

    // Null for an empty cell, a hole or a point outside the board.
    Chip* GetChip(IPoint pos) const {
        const Cell* cell = GetCellSafe(pos);
        return cell ? cell->Chip : nullptr;
    }

    std::vector<Cell*> GetCellsInRectOfCenter(IPoint center, int reachX, int reachY) const;
    std::vector<Cell*> GetCellsOfX(int x) const;
    std::vector<Cell*> GetCellsOfY(int y) const;
    const std::vector<Cell*>& GetAllExistingCells() const { return _existingCells; }
    std::vector<Chip*> GetAllExistingChips() const;

    // The chips to the left, right, above and below, in that order, that no wall shuts off.
    std::vector<Chip*> GetAvailableNeigboursWithChip(IPoint pos) const;

    // Draws from the level's random source, so it changes the rest of the level.
    Cell* CheatGetRandomCell() const;

    // The functions below pass each chip as `Chip&`.
    void ForeachExistingChip(auto action) const {
        for (const Cell* cell : _existingCells) {
            if (cell->Chip) action(*cell->Chip);
        }
    }

    std::vector<Chip*> GetChipsByFunc(auto accepts) const {
        std::vector<Chip*> chips;
        ForeachExistingChip([&](Chip& chip) {
            if (accepts(chip)) chips.push_back(&chip);
        });
        return chips;
    }

    int CountChipsByFunc(auto accepts) const {
        int count = 0;
        ForeachExistingChip([&](Chip& chip) { count += accepts(chip) ? 1 : 0; });
        return count;
    }

    bool HasAnyChipByFunc(auto accepts) const {
        return std::ranges::any_of(_existingCells,
                                   [&](const Cell* cell) { return cell->Chip && accepts(*cell->Chip); });
    }

    const int Width;
    const int Height;
    IRect Bounds;  // The smallest rectangle around the cells.

private:
    CellMap<Cell*> _cells;
    std::vector<Cell*> _existingCells;
};

namespace Match3Utils {

// Exchanges the chips of two cells, which must both hold one.
void SwapChips(Cell& cell1, Cell& cell2);

// The side of `from` that faces `to`; a tie goes to the horizontal side.
Direction GetDirectionTargetBySource(IPoint from, IPoint to);

}  // namespace Match3Utils

}  // namespace Kavro::Match3

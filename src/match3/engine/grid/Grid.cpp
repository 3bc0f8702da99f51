/*
 * Builds the board from a level and answers questions about its cells, neighbours and walls. The
 * grid makes a cell where the field code marks one and leaves null elsewhere, so a lookup inside
 * the board can still return null. Walls live in a separate manager, which must be reachable
 * through Core() before neighbours are asked for.
 */
#include "match3/engine/grid/Grid.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/random/RandomUtils.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/ElementCodes.h"
#include "match3/engine/grid/Walls.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/CellBorderManager.h"
#include "match3/engine/view/VisualFactory.h"

namespace Kavro::Match3 {

void ThrowOutsideBoard(IPoint pos) {
    throw std::out_of_range("Point is outside the board:" + pos.ToString());
}

bool Cell::RemoveState(CellState state) {
    // A count below 0 would swallow the next AddState, because ContainsState tests for more than
    // 0.
    if (!ContainsState(state)) return false;

    --_states[static_cast<size_t>(state)];
    return true;
}

bool Cell::CanFallFromMeNow() const {
    return Chip && !ContainsState(CellState::LOCK_FROM_FALL_FROM_ME) && Chip->CanFallNow();
}

Grid::Grid(const ILevelStructure& level)
    : Width(level.GetWidth()), Height(level.GetHeight()), Bounds{Width - 1, 0, Height - 1, 0}, _cells(Width, Height) {
    for (int x = 0; x < Width; ++x) {
        for (int y = 0; y < Height; ++y) {
            if (!Common::IsCellField(level.GetFieldValue(x, y))) continue;

            Cell* cell = New<Cell>(IPoint{x, y});
            _cells[cell->Pos] = cell;
            _existingCells.push_back(cell);
            // Bounds start inside out, so the first cell sets both ends. With a width of 9 and
            // cells in columns 2 to 6, MinX goes from 8 to 2 and MaxX from 0 to 6. Without cells
            // they stay inverted.
            Bounds = {std::min(Bounds.MinX, x), std::max(Bounds.MaxX, x), std::min(Bounds.MinY, y),
                      std::max(Bounds.MaxY, y)};
        }
    }

    if (!WithVisual()) return;
    for (Cell* cell : _existingCells) cell->SetSceneObject(&VisualFactory::CreateVisualCell(cell->Pos));
    CellBorderManager::CreateBorders(*this);
}

Cell* Grid::GetCell(IPoint pos) const {
    // Negative coordinates pass these two tests; the checked index of the map then throws for
    // them.
    if (pos.X >= Width) throw std::out_of_range(fmt::format("CELL out of range X: {}", pos.X));
    if (pos.Y >= Height) throw std::out_of_range(fmt::format("CELL out of range Y: {}", pos.Y));
    return _cells[pos];
}

std::vector<Cell*> Grid::GetCellsInRectOfCenter(IPoint center, int reachX, int reachY) const {
    std::vector<Cell*> cells;
    for (int x = center.X - reachX; x <= center.X + reachX; ++x) {
        for (int y = center.Y - reachY; y <= center.Y + reachY; ++y) {
            if (Cell* cell = GetCellSafe({x, y})) cells.push_back(cell);
        }
    }
    return cells;
}

std::vector<Cell*> Grid::GetCellsOfX(int x) const {
    if (!IsInGridBounds({x, 0})) ThrowOutsideBoard({x, 0});
    // The reach overshoots the board on purpose; places without a cell are dropped by the null
    // check in GetCellsInRectOfCenter.
    return GetCellsInRectOfCenter({x, 0}, 0, Height);
}

std::vector<Cell*> Grid::GetCellsOfY(int y) const {
    if (!IsInGridBounds({0, y})) ThrowOutsideBoard({0, y});
    return GetCellsInRectOfCenter({0, y}, Width, 0);
}

std::vector<Chip*> Grid::GetAllExistingChips() const {
    return GetChipsByFunc([](const Chip&) { return true; });
}

std::vector<Chip*> Grid::GetAvailableNeigboursWithChip(IPoint pos) const {
    std::vector<Chip*> chips;
    for (const IPoint side : {IPoint::LEFT, IPoint::RIGHT, IPoint::UP, IPoint::Down}) {
        Chip* chip = GetChip(pos + side);
        if (chip && !Core().WallManager->HasWallBetweenCells(pos, pos + side)) chips.push_back(chip);
    }
    return chips;
}

Cell* Grid::CheatGetRandomCell() const {
    // On a board without cells the loop below would not end.
    if (_existingCells.empty()) return nullptr;

    Cell* cell = nullptr;
    while (!cell) {
        const int x = RandomUtils::RandomFromRange(*Core().Random, 0, Width);
        const int y = RandomUtils::RandomFromRange(*Core().Random, 0, Height);
        cell = GetCellSafe({x, y});
    }
    return cell;
}

void Match3Utils::SwapChips(Cell& cell1, Cell& cell2) {
    // Both cells must hold a chip, as both pointers are dereferenced after the swap.
    std::swap(cell1.Chip, cell2.Chip);
    cell1.Chip->Pos = cell1.Pos;
    cell2.Chip->Pos = cell2.Pos;
}

Direction Match3Utils::GetDirectionTargetBySource(IPoint from, IPoint to) {
    // A tie goes to the horizontal: (0,0) to (2,2) gives RIGHT. Equal points give LEFT.
    if (std::abs(from.X - to.X) < std::abs(from.Y - to.Y)) return from.Y < to.Y ? Direction::DOWN : Direction::TOP;
    return from.X < to.X ? Direction::RIGHT : Direction::LEFT;
}

namespace {

Wall* CreateWall(IPoint pos, IPoint side) {
    Wall* wall = New<Wall>(WallPos{pos, pos + side});
    if (WithVisual()) VisualFactory::CreateVisualWall(*wall);
    return wall;
}

}  // namespace

WallManager::WallManager(int width, int height, const ILevelStructure& level)
    : _wallsBelow(width, height), _wallsOnRight(width, height) {
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const int code = level.GetWallType(x, y);
            // A wall is stored once, under the place above it or to its left. Codes 5 and 8 make
            // both walls.
            if (Common::HasWallBelow(code)) _wallsBelow[{x, y}] = CreateWall({x, y}, IPoint::Down);
            if (Common::HasWallOnRight(code)) _wallsOnRight[{x, y}] = CreateWall({x, y}, IPoint::RIGHT);
        }
    }
}

Wall* WallManager::GetWallBetweenCells(IPoint pos1, IPoint pos2) const {
    // Puts the upper or left cell first, to match how walls are stored: (3,4) and (3,3) are
    // swapped, and _wallsBelow is read at (3,3). Cells that are not side by side give null.
    if (pos2.X < pos1.X || pos2.Y < pos1.Y) std::swap(pos1, pos2);

    if (pos2 - pos1 == IPoint::Down) return _wallsBelow.GetSafe(pos1);
    if (pos2 - pos1 == IPoint::RIGHT) return _wallsOnRight.GetSafe(pos1);
    return nullptr;
}

}  // namespace Kavro::Match3

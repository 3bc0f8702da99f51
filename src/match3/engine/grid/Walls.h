// The walls between neighbouring cells, which stop swaps, falls, growth and neighbour hits.
#pragma once

#include "match3/engine/grid/CellMap.h"
#include "match3/engine/grid/VisualHolder.h"

namespace Kavro {
class ILevelStructure;
}

namespace Kavro::Match3 {

// The two cells that a wall separates, in either order.
struct WallPos {
    IPoint Pos1;
    IPoint Pos2;

    bool IsVertical() const { return Pos1.Y == Pos2.Y; }
    bool IsHorizontal() const { return Pos1.X == Pos2.X; }
    bool operator==(const WallPos& other) const { return Move{Pos1, Pos2} == Move{other.Pos1, other.Pos2}; }
};

class Wall : public VisualHolder {
public:
    explicit Wall(WallPos pos) : Pos(pos) {}

    const WallPos Pos;
};

class WallManager {
public:
    WallManager(int width, int height, const ILevelStructure& level);

    bool HasWallBetweenCells(IPoint pos1, IPoint pos2) const { return GetWallBetweenCells(pos1, pos2) != nullptr; }
    Wall* GetWallBetweenCells(IPoint pos1, IPoint pos2) const;

private:
    CellMap<Wall*> _wallsBelow;
    CellMap<Wall*> _wallsOnRight;
};

}  // namespace Kavro::Match3

// Teleports carry falling chips across the gaps of a column.
#pragma once

#include "match3/engine/grid/CellMap.h"
#include "match3/engine/grid/VisualHolder.h"

namespace Kavro {
class ILevelStructure;
}

namespace Kavro::Match3 {

class Grid;

struct TunerTeleportBase {
    const IPoint In;
    const IPoint Out;
};

// From the cell above a gap to the first cell below it.
struct TunerTeleport_EmptyHoles : TunerTeleportBase {
    TunerTeleport_EmptyHoles(IPoint in, IPoint out) : TunerTeleportBase{in, out} {}

    Handle<Node> Mask;  // Covers the gap while a chip passes.
};

class TeleportManager {
public:
    TeleportManager(const Grid& grid, const ILevelStructure& level);

    TunerTeleport_EmptyHoles* GetTeleportByInPoint(IPoint pos) const { return _teleportsByIn.GetSafe(pos); }
    TunerTeleport_EmptyHoles* GetTeleportByOutPoint(IPoint pos) const { return _teleportsByOut.GetSafe(pos); }

private:
    void InitializeTeleportsByBlockingHoles(const Grid& grid);

    CellMap<TunerTeleport_EmptyHoles*> _teleportsByIn;
    CellMap<TunerTeleport_EmptyHoles*> _teleportsByOut;
};

}  // namespace Kavro::Match3

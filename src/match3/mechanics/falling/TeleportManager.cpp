/*
 * Links the cells on both sides of each gap in a column, so that chips can fall across holes, and
 * indexes each link by its entry and by its exit. A level whose holes block gets no links.
 */
#include "match3/mechanics/falling/TeleportManager.h"

#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/VisualFactory.h"
#include "platform/scene/Node.h"

namespace Kavro::Match3 {

TeleportManager::TeleportManager(const Grid& grid, const ILevelStructure& level)
    : _teleportsByIn(grid.Width, grid.Height), _teleportsByOut(grid.Width, grid.Height) {
    if (!level.IsBlockingHoles()) InitializeTeleportsByBlockingHoles(grid);
}

void TeleportManager::InitializeTeleportsByBlockingHoles(const Grid& grid) {
    for (int x = 0; x < grid.Width; ++x) {
        const std::vector<Cell*> column = grid.GetCellsOfX(x);
        for (size_t i = 1; i < column.size(); ++i) {
            const IPoint in = column[i - 1]->Pos;
            const IPoint out = column[i]->Pos;
            // Cells at Y 0, 1, 4 and 5 give one teleport, from 1 to 4. Holes above the first cell
            // or below the last give none.
            if (out.Y == in.Y + 1) continue;

            auto* teleport = New<TunerTeleport_EmptyHoles>(in, out);
            _teleportsByIn[in] = teleport;
            _teleportsByOut[out] = teleport;
            if (WithVisual()) teleport->Mask = VisualFactory::CreateVisualTeleportEmptyHoles(in, out);
        }
    }
}

}  // namespace Kavro::Match3

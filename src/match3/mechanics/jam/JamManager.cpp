/*
 * Keeps at most one jam for each cell, laid from the level's data at the start and by
 * CreateJam_LogicProcess during play. Both ways go through CreateJam. The start makes the pictures
 * at once, while the step leaves them to a cue.
 */
#include "match3/mechanics/jam/JamManager.h"

#include <algorithm>
#include <stdexcept>

#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/VisualFactory.h"

namespace Kavro::Match3 {

JamManager::JamManager(const Grid& grid, const ILevelStructure& level) : _tunerJam(grid.Width, grid.Height) {
    InitializeTunerJam(grid, level);
}

void JamManager::InitializeTunerJam(const Grid& grid, const ILevelStructure& level) {
    for (const Cell* cell : grid.GetAllExistingCells()) {
        if (!level.HasJam(cell->Pos.X, cell->Pos.Y)) continue;

        TunerJam* jam = CreateJam(cell->Pos);
        if (WithVisual()) VisualFactory::CreateVisualTunerJam(*jam);
    }
}

TunerJam* JamManager::CreateJam(IPoint pos) {
    // Checked before the write, as a second jam would replace the first in the map.
    if (JamExists(pos)) throw std::logic_error("CreateJam error - already exists");
    return _tunerJam[pos] = New<TunerJam>(pos);
}

// Counts the filled cells on every call, so there is no separate total to keep in step.
int JamManager::GetJamAmountForLevelTask() const {
    return static_cast<int>(
        std::ranges::count_if(_tunerJam.Values(), [](const TunerJam* jam) { return jam != nullptr; }));
}

void CreateJam_LogicProcess::DoOnEnter() {
    _jam = Core().JamManager->CreateJam(_pos);
    // Comes after the jam is in the map, so goals that count jam find the new one.
    Core().LevelTasksProgress->OnJamSpreaded();
}

VisualProcessBase* CreateJam_LogicProcess::GetVisualProcess() {
    // Reads the jam that DoOnEnter stored, so the cue may run only after it.
    return Cue([this] { VisualFactory::CreateVisualTunerJam(*_jam); });
}

void VisualFactory::CreateVisualTunerJam(TunerJam& jam) {
    CreateVisualFor(jam, TunerJam::GetPrefabName(), jam.Pos, Match3Constants::TunerJam);
}

}  // namespace Kavro::Match3

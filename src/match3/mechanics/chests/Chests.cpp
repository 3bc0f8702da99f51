/*
 * Reads what each chest holds from the level, and puts it on the board when that chest is
 * destroyed. A root position leads to a chest number, and the number to the contents. Destroying a
 * root starts a timed step that copies its lists on entry and hands them to the tile manager on
 * exit.
 */
#include "match3/mechanics/chests/Chests.h"

#include <algorithm>

#include "core/log/GameLogger.h"
#include "match3/engine/grid/ElementCodes.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/mechanics/tiles/TileManager.h"

namespace Kavro::Match3 {
namespace {

constexpr int SpilledTileLevel = 2;

}  // namespace

void ChipModelChestRoot::OnDestroy(const HitReasonBase& hitReason) {
    Flagged::OnDestroy(hitReason);
    Start<ChestSpreadTiles_LogicProcess>(RootChip->Pos);
}

ChestManager::ChestManager(const ILevelStructure& level, int width, int height) {
    InitializeChests(level, width, height);
}

void ChestManager::InitializeChests(const ILevelStructure& level, int width, int height) {
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const int number = level.GetChest(x, y);
            // The root is recorded before cells without a number are skipped. A root with number 0
            // is therefore found later and simply yields nothing.
            if (Common::IsChestRoot(level.GetChipType(x, y))) _chestPositions.push_back({{x, y}, number});
            if (number <= 0) continue;

            // The number on a cell names the chest that will spill there, so cells are grouped by
            // number wherever they lie. The first one creates the entry.
            ChestData& chest = _chests[number];
            chest.Tiles.push_back(New<TunerTile>(IPoint{x, y}, SpilledTileLevel));
            if (const auto data = level.GetChestUndertileObjectData(x, y)) {
                UndertileObjectFactory::Check(*data, width, height);
                chest.Undertiles.push_back(*data);
            }
        }
    }
}

// An unknown root logs an error, while a known one without contents does not. Both return the
// static empty chest, so the reference stays valid for the caller.
const ChestManager::ChestData& ChestManager::GetChest(IPoint root) const {
    static const ChestData empty;

    const auto position = std::ranges::find(_chestPositions, root, &ChestPosition::Root);
    if (position == _chestPositions.end()) {
        GameLogger::LogError("no chest in position " + root.ToString());
        return empty;
    }

    const auto chest = _chests.find(position->Number);
    return chest == _chests.end() ? empty : chest->second;
}

// Opening a chest removes nothing from the map, so this total stays the same all through the
// level.
int ChestManager::GetTilesAmountForLevelTask() const {
    size_t count = 0;
    for (const auto& [number, chest] : _chests) count += chest.Tiles.size();
    return static_cast<int>(count);
}

int ChestManager::GetGoldbarAmountForLevelTask() const {
    size_t count = 0;
    for (const auto& [number, chest] : _chests) count += chest.Undertiles.size();
    return static_cast<int>(count);
}

ChestSpreadTiles_LogicProcess::ChestSpreadTiles_LogicProcess(IPoint position)
    : LogicProcessTimedBase(Timings::ChestSpreadTilesDuration), _position(position) {}

void ChestSpreadTiles_LogicProcess::DoOnEnter() {
    _tiles = Core().ChestManager->SpreadChestTiles(_position);
    _undertiles = Core().ChestManager->SpreadChestUndertiles(_position);
}

void ChestSpreadTiles_LogicProcess::DoOnExit() {
    TileManager& tileManager = *Core().TileManager;
    for (TunerTile* tile : _tiles) tileManager.CreateTile(tile);
    for (const UndertileObjectData& data : _undertiles) tileManager.CreateUndertile(data);
}

}  // namespace Kavro::Match3

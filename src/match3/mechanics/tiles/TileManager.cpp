/*
 * Keeps two maps of the board, one of floor tiles and one of buried objects, in which an object
 * fills an entry for each cell it covers. The constructor fills both from the level. When a hit
 * takes a tile's last level, DestroyTile empties the tile's cell and starts the object's release
 * if no tile is left over it. The release step ends by calling DestroyUndertile, which empties the
 * object's cells.
 */
#include "match3/mechanics/tiles/TileManager.h"

#include <algorithm>

#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/mechanics/common/Elements.h"
#include "match3/mechanics/tiles/TileSteps.h"

namespace Kavro::Match3 {

std::string TunerTile::GetPrefabName(bool taskUndertile) {
    return ElementPath(taskUndertile ? "PREF_Tuner_Tile_WithUndertile" : "PREF_Tuner_Tile");
}

TileManager::TileManager(const ILevelStructure& level, int width, int height)
    : _tiles(width, height), _undertiles(width, height), _taskUndertile(level.HasGoldBarLevelTask()) {
    // Every object is laid before the first tile goes over them.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (const auto data = level.GetUndertileObjectData(x, y)) {
                UndertileObjectFactory::Check(*data, width, height);
                CreateUndertile(*data);
                // Looks the object up in the map, so it has to follow CreateUndertile.
                CreateUndertileVisual({x, y});
            }
        }
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (const int tileLevel = level.GetTunerTile(x, y); tileLevel > 0) {
                auto* tile = New<TunerTile>(IPoint{x, y}, tileLevel);
                CreateTile(tile);
                CreateTileVisual(*tile, SetVisualLevelParams::OnStart);
            }
        }
    }
}

void TileManager::CreateTileVisual(TunerTile& tile, SetVisualLevelParams params) const {
    if (WithVisual()) VisualFactory::CreateVisualTunerTile(tile, _taskUndertile, params);
}

void TileManager::CreateUndertile(const UndertileObjectData& data) {
    UndertileObject* object = UndertileObjectFactory::Create(data.X, data.Y, data.Type, data.Width, data.Height);
    for (const IPoint pos : object->Points) _undertiles[pos] = object;
}

void TileManager::CreateUndertileVisual(IPoint pos) const {
    // An object of no width or height lies under no cell, and has no view.
    if (WithVisual() && _undertiles[pos]) VisualFactory::CreateVisualUndertileObject(*_undertiles[pos]);
}

void TileManager::DestroyTile(IPoint pos) {
    _tiles[pos] = nullptr;
    CheckDestroyUndertile(pos);
}

void TileManager::CheckDestroyUndertile(IPoint pos) {
    UndertileObject* object = GetUndertileSafe(pos);
    // The object stays in the map until the step started here ends and calls DestroyUndertile.
    if (object && IsUndertileReleased(*object)) Start<DestroyUndertileObject_LogicProcess>(object);
}

// True for an object with no points too, but such an object lies in no cell, so
// CheckDestroyUndertile never meets it.
bool TileManager::IsUndertileReleased(const UndertileObject& object) const {
    return std::ranges::none_of(object.Points, [this](IPoint pos) { return TunerTileExists(pos); });
}

void TileManager::DestroyUndertile(UndertileObject& object) {
    // The cells are emptied first, so whatever OnDestroy sets off no longer finds the object in
    // the map.
    for (const IPoint pos : object.Points) _undertiles[pos] = nullptr;
    object.OnDestroy();
}

bool TileManager::AnyPetardPackExists() const {
    return std::ranges::any_of(_undertiles.Values(), [](const UndertileObject* object) {
        return dynamic_cast<const PetardPackUndertileObject*>(object) != nullptr;
    });
}

// An object appears once for each cell it covers, so repeats are dropped: a 2x2 one fills four
// entries and counts as one.
int TileManager::GetGoldbarAmountForLevelTask() const {
    std::vector<const UndertileObject*> objects;
    for (const UndertileObject* object : _undertiles.Values()) {
        if (object && std::ranges::count(objects, object) == 0) objects.push_back(object);
    }
    return static_cast<int>(objects.size());
}

// Adds up levels, not tiles: two tiles of levels 1 and 3 give 4, the number of hits that clear
// them.
int TileManager::GetTilesAmountForLevelTask() const {
    int levels = 0;
    for (const TunerTile* tile : _tiles.Values()) levels += tile ? tile->Level : 0;
    return levels;
}

}  // namespace Kavro::Match3

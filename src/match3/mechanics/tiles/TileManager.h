// Floor tiles, which lose a level with every piece destroyed on them, and the objects that they hide.
#pragma once

#include <string>

#include "match3/engine/grid/CellMap.h"
#include "match3/mechanics/tiles/Undertiles.h"

namespace Kavro {
class ILevelStructure;
}

namespace Kavro::Match3 {

class TunerTile : public VisualHolder {
public:
    TunerTile(IPoint pos, int level) : Pos(pos), Level(level) {}

    void Hit() { --Level; }

    // In a hunt for gold the tiles look like turf.
    static std::string GetPrefabName(bool taskUndertile);
    void UpdateVisualLevel(SetVisualLevelParams params);
    std::string GetDestroyFxOfLevel(int level) const;

    const IPoint Pos;
    int Level;
};

class TileManager {
public:
    // Lays the level's tiles, and the objects that no chest holds.
    TileManager(const ILevelStructure& level, int width, int height);

    // There is nothing off the board.
    TunerTile* GetTunerTileSafe(IPoint pos) const { return _tiles.GetSafe(pos); }
    bool TunerTileExists(IPoint pos) const { return GetTunerTileSafe(pos) != nullptr; }
    UndertileObject* GetUndertileSafe(IPoint pos) const { return _undertiles.GetSafe(pos); }
    bool UndertileExists(IPoint pos) const { return GetUndertileSafe(pos) != nullptr; }

    // Takes the place of whatever tile lay there.
    void CreateTile(TunerTile* tile) { _tiles[tile->Pos] = tile; }
    void CreateTileVisual(TunerTile& tile, SetVisualLevelParams params) const;
    void CreateUndertile(const UndertileObjectData& data);
    void CreateUndertileVisual(IPoint pos) const;

    // Starts the release of an object that is now uncovered.
    void DestroyTile(IPoint pos);
    bool IsUndertileReleased(const UndertileObject& object) const;
    void DestroyUndertile(UndertileObject& object);

    bool AnyTunerTileExists() const { return GetTilesAmountForLevelTask() > 0; }
    bool AnyPetardPackExists() const;
    // Counts buried objects of any kind.
    int GetGoldbarAmountForLevelTask() const;
    int GetTilesAmountForLevelTask() const;

private:
    void CheckDestroyUndertile(IPoint pos);

    CellMap<TunerTile*> _tiles;
    CellMap<UndertileObject*> _undertiles;
    bool _taskUndertile;
};

namespace VisualFactory {
void CreateVisualTunerTile(TunerTile& tile, bool taskUndertile, SetVisualLevelParams params);
void CreateVisualUndertileObject(UndertileObject& object);
}  // namespace VisualFactory

}  // namespace Kavro::Match3

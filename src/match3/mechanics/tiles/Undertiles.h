// Objects buried under the tiles, each over a rectangle of cells: gold bars and packs of petards.
#pragma once

#include <string>
#include <vector>

#include "gamedata/levels/LevelRefused.h"
#include "match3/engine/grid/IPoint.h"
#include "match3/engine/grid/VisualHolder.h"

namespace Kavro {
struct UndertileObjectData;
}

namespace Kavro::Match3 {

class UndertileObject : public VisualHolder {
public:
    UndertileObject(IPoint topLeft, int width, int height);

    IPoint TopLeft() const { return {X, Y}; }
    bool IsVertical() const { return Width < Height; }

    virtual std::string GetPrefab() const = 0;
    virtual std::string GetFlyPrefabOnCollected() const = 0;
    // What the object does once the last tile over it has gone.
    virtual void OnDestroy() = 0;

    const int X;
    const int Y;
    const int Width;
    const int Height;
    std::vector<IPoint> Points;  // Column by column.

protected:
    std::string SizeSuffix() const { return std::to_string(Width) + "x" + std::to_string(Height); }
};

// Flies to the goal panel.
class GoldbarUndertileObject final : public UndertileObject {
public:
    using UndertileObject::UndertileObject;

    std::string GetPrefab() const override;
    std::string GetFlyPrefabOnCollected() const override;
    void OnDestroy() override;
};

// Bursts into one petard for each of its cells.
class PetardPackUndertileObject final : public UndertileObject {
public:
    using UndertileObject::UndertileObject;

    std::string GetPrefab() const override;
    std::string GetFlyPrefabOnCollected() const override;
    void OnDestroy() override;
};

// The record of an object of a type that the board does not have; the level can't be built.
class UndertileTypeNotImplemented : public LevelRefused {
public:
    explicit UndertileTypeNotImplemented(int type);
};

namespace UndertileObjectFactory {

// Refuses the level unless the record is of a known type and lies within a board of that size. An object of no
// width or height is allowed: it covers nothing.
void Check(const UndertileObjectData& data, int boardWidth, int boardHeight);
// Type 2 is a pack of petards, 1 a gold bar.
UndertileObject* Create(int x, int y, int type, int width, int height);

}  // namespace UndertileObjectFactory
}  // namespace Kavro::Match3

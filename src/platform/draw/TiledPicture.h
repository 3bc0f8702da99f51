// A picture too large to be one texture, which the art build cut into tiles: drawn tile by tile, only the tiles on the
// screen need textures, and each goes when the screen leaves it.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/draw/Sprite.h"

namespace Kavro {

class TiledPicture {
public:
    struct Tile {
        Sprite sprite;
        // Its own part of the whole, in reference pixels from the bottom left of the whole.
        Rect rect;
        // The same part in fractions of the tile's sprite, which also holds a margin of its neighbours' pixels, so
        // that filtering at its edge reads what the whole picture has there.
        Rect uv;
    };

    // By the name that the whole would have; none when no picture of that name was cut into tiles.
    static std::optional<TiledPicture> Find(std::string_view name);

    // In reference pixels.
    Vec2 Size() const { return _size; }
    const std::vector<Tile>& Tiles() const { return *_tiles; }

private:
    Vec2 _size{0};
    std::shared_ptr<const std::vector<Tile>> _tiles;
};

}  // namespace Kavro

// Lays pictures over each other into one, as the renderer would draw them one after another.
#pragma once

#include <span>

#include "platform/draw/Sprite.h"

namespace Kavro {

struct FlatPiece {
    Sprite sprite;
    // Where it lies, in reference pixels from the bottom left of the whole.
    Rect rect;
};

// A picture of the given size in reference pixels, at the detail of the finest piece, with the pieces laid on a clear
// ground in their order. A piece that lies on the picture's pixels is copied as it is; any other is filtered. Without
// a graphics card a layer of pictures that overlap costs each of them on the screen, and the flattened layer only once.
Bitmap Flatten(Vec2 size, std::span<const FlatPiece> pieces);

}  // namespace Kavro

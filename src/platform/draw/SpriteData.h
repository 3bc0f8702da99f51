// What a Sprite stands for; only the renderer looks inside.
#pragma once

#include <future>

#include "platform/draw/Sprite.h"

namespace Kavro {

struct SpriteData : std::enable_shared_from_this<SpriteData> {
    // Decodes the file each time: textures, not bitmaps, are what is kept.
    Bitmap Pixels();
    // On another thread, for the next call of Pixels().
    void BeginDecoding();
    // The convex outline of the opaque part, in fractions of the sprite.
    const std::vector<Vec2>& Outline();

    std::string name;
    Vec2 size{0};
    Insets borders;

    bool isFile = false;
    std::optional<Bitmap> bitmap;  // of a sprite made in memory
    std::future<Bitmap> decoding;
    int version = 0;
    std::vector<Vec2> outline;
    std::vector<uint8_t> coarseAlpha;  // the bottom row first
};

// The sprites given to Prefetch() whose pixels are in and not yet taken, each once.
std::vector<Sprite> TakePrefetched();

}  // namespace Kavro

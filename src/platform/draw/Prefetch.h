// Decoding a large picture ahead of time.
#pragma once

#include "platform/draw/Sprite.h"

namespace Kavro {

// Starts on another thread, so that the first frame that shows the sprite need not wait. Once the pixels are in, the
// next frame makes them into a texture in full detail, which for a large picture is a good part of a frame's time.
// Without a display it does nothing.
void Prefetch(const Sprite& sprite);

}  // namespace Kavro

// Decoding a large picture ahead of time.
#pragma once

#include "platform/draw/Sprite.h"

namespace Kavro {

// Starts on another thread, so that the first frame that shows the sprite need not wait. The pixels are held until
// then. Without a display it does nothing.
void Prefetch(const Sprite& sprite);

}  // namespace Kavro

// The pictures that the loading screen's and the town's first frames needed at the last start. The next start decodes
// them while it waits for something else: the loading screen's while the window opens, the town's while the chain
// waits for the older client's server. Those frames then only make them into textures.
#pragma once

namespace Kavro::StartPictures {

enum class Screen { Loading, Town };

// Nothing on a first start, nor after a start without a window to draw in.
void DecodeAhead(Screen screen);
// Notes the pictures that the frames take from now on, forgetting what was noted before.
void StartNoting();
// Keeps what was noted for the next start, and lets go of what was decoded ahead and not taken.
void StopNoting(Screen screen);

}  // namespace Kavro::StartPictures

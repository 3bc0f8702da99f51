// The pictures that the town's first frames needed at the last start. The next start decodes them while the chain
// waits for the older client's server, so that the town's first frames only make them into textures.
#pragma once

namespace Kavro::TownFirstPictures {

// Nothing on a first start, nor after a start without a window to draw in.
void DecodeAhead();
// From the start of the town's loading until the loading screen goes.
void StartNoting();
// Keeps what the town took for the next start, and lets go of what was decoded for it and not taken.
void StopNoting();

}  // namespace Kavro::TownFirstPictures

// How the screens start and end their music.
#pragma once

#include "core/sound/SoundIds.h"

namespace Kavro::Themes {

// From the beginning, and from silence.
void FadeIn(SoundIds theme);
// From where it is playing. `speed` is the share of the remaining volume that goes in a second.
void FadeOut(SoundIds theme, float speed);

}  // namespace Kavro::Themes

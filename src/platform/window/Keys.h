// The game's keys from the keys of the desktop's keyboard.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/input/Input.h"

namespace Kavro {

// The key that a press of the keyboard's key `keycode` with the modifiers `modifiers` (both as the window system
// gives them) stands for; none when the game has no use for it.
std::optional<Key> KeyOfSdl(int32_t keycode, uint16_t modifiers);

}  // namespace Kavro

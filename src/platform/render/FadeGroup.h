// Marks a node whose branch fades as one picture: while it is enabled and the node's alpha is below 1, what lies under
// the node is drawn whole, at full alpha, and laid on the frame at that alpha, so that where its pictures overlap they
// do not show through each other. Meant for a window's panel while it fades; every other node that is half
// transparent fades picture by picture, which costs nothing more.
#pragma once

#include "platform/scene/Component.h"

namespace Kavro {

class FadeGroup final : public Component {};

}  // namespace Kavro

// Why a level is played, why it is lost, and why chips swap.
#pragma once

#include "platform/base/Enum.h"

namespace Kavro::Match3 {

KAVRO_ENUM(Match3GameReason, Saga, Cheat, SE, LevelEditor);
KAVRO_ENUM(DefeatReason, NO_TURNS, BOMB_EXPLODE, NO_AVAILABLE_MOVES);

enum class SwapReason { PLAYER, SWAP_BACK, GLOVE };

}  // namespace Kavro::Match3

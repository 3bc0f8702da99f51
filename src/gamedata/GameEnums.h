// The names by which design data, the save and the board speak of colours, bonuses and the player's helps.
#pragma once

#include "platform/base/Enum.h"

namespace Kavro {

KAVRO_ENUM(ChipColor, NONE = -1, RED = 0, GREEN, BLUE, YELLOW, ORANGE, EMERALD, PINK)
KAVRO_ENUM(BonusType, NONE, BLAST, STAR, LIGHTNING, PETARD)
KAVRO_ENUM(BoosterId, BLAST, STAR, LIGHTNING)
KAVRO_ENUM(TrickId, trickHummer, trickBomb, trickColor, trickGlove)
KAVRO_ENUM(MateId, Cat, Dog, Parrot, Monkey)

}  // namespace Kavro

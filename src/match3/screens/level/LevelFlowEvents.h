// What the bus says as the level state begins and ends.
#pragma once

#include "gamedata/levels/LevelInfo.h"
#include "gamedata/levels/LevelOutcome.h"
#include "match3/engine/level/LevelEnums.h"

namespace Kavro {

// The level's start has been paid for and its start steps are queued.
struct Match3StateEnteredEvent {
    Kavro::LevelInfo LevelInfo;
    Match3::Match3GameReason GameReason{};
};

// Whether the player wants to go straight on once the won level is left.
struct Match3SetPlayNextLevelEvent {
    bool PlayNext = true;
};

}  // namespace Kavro

// What a level needs of the game around it that the board itself cannot know: the design data, the player's A/B
// groups, whether a trick is at hand and what it costs, the prize piece's odds, and the counters of the level's
// analytics. The level's state plugs in the player's. A tool or a test that plays a bare board gets this default,
// which has no player: every trick is at hand and free, no prize piece drops, and nothing is counted.
#pragma once

#include <string_view>

#include "gamedata/GameEnums.h"

namespace Kavro {
class GameData;
}

namespace Kavro::Match3 {

// What the player's progress says of the prize piece as a level starts.
struct PrizePieceOdds {
    bool IsAllowed = false;  // Switched on, and enough levels of the main chain played.
    bool IsHardLevelCompleted = false;
    bool NeverDropped = false;
    float DropChance = 0;
    float ConvertBlockerChance = 0;
};

class LevelServices {
public:
    virtual ~LevelServices() = default;

    virtual const GameData* Data() const { return nullptr; }
    virtual bool UsesOldRandom() const { return true; }

    virtual bool IsTrickUnlocked(TrickId) const { return true; }
    virtual bool CanPayForTrick(TrickId) const { return true; }
    virtual void PayForTrick(TrickId) {}
    virtual void OnTrickUsed(TrickId) {}

    virtual PrizePieceOdds GetPrizePieceOdds() const { return {}; }

    virtual void OnLevelRunning(bool /*isRunning*/) {}
    virtual void OnBoosterCreated(BoosterId) {}
    virtual void OnBonusBoxBoosterCreated(BoosterId) {}
    virtual void OnBlockerHit(std::string_view /*blockerId*/) {}
};

}  // namespace Kavro::Match3

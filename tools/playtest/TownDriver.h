// Ways for tests and tools to put a player somewhere in the town's story, and to reach its buildings by pointer.
#pragma once

#include <string>

#include "playtest/GameDriver.h"

namespace Kavro {

class TownCore;

// Boots with every building before this one restored, and nothing paid for it. An empty id restores them all.
BootOptions RestoredUpTo(std::string buildingId);
// Gives the player just what the current quest needs. Nobody hears of it, so no story scene plays.
void GrantQuestMaterials(GameSession& session);

// Throws outside the town.
TownCore& TownOf(const GameDriver& game);
// Drags the map until a finger can reach the building, and taps it.
void TapBuilding(GameDriver& game, const std::string& buildingId);

}  // namespace Kavro

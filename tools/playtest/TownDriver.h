// Ways for tests and tools to put a player somewhere in the town's story, and to reach its buildings by pointer.
#pragma once

#include <string>
#include <string_view>

#include "playtest/GameDriver.h"

namespace Kavro {

class PlayerProgress;
class TownCore;

// Boots with every building before this one restored, and nothing paid for it. An empty id restores them all.
BootOptions RestoredUpTo(std::string buildingId);
// All of the first town restored, by a player who has won enough levels to be sent the next town's content.
BootOptions FirstTownDone();
// A player past the first levels, whom the calendar's live features take in: the first building under way, at its
// twelfth level.
void PassTheFirstLevels(PlayerProgress& progress);
// Boots as that player.
BootOptions PastTheFirstLevels();
// Boots with every building before the tenth restored, as a player past the first levels, and waits in the town at
// rest until the pass's icon is there to tap.
void BootToThePassIcon(GameDriver& game);
// Gives the player just what the current quest needs. Nobody hears of it, so no story scene plays.
void GrantQuestMaterials(GameSession& session);

// Throws outside the town.
TownCore& TownOf(const GameDriver& game);
// Drags the map until a finger can reach the building, and taps it.
void TapBuilding(GameDriver& game, const std::string& buildingId);
// The same for the building of the running marathon.
void TapMarathonBuilding(GameDriver& game);
// Taps the building until the window it leads to opens: a window that opens by itself on the way is answered first.
void OpenFromBuilding(GameDriver& game, const std::string& buildingId, std::string_view window);
// Taps a control of the town's screen once what the live features opened by themselves is out of its way.
void TapInTown(GameDriver& game, std::string_view id);
// Waits for the town's content, goes there as the ferry does, and skips the story of a first arrival.
void SailTo(GameDriver& game, const std::string& townId);
// Answers what opens by itself, a live feature's window or a tutorial, until the town's queue is idle, and once more
// for what the queue brings then. Throws when it does not become idle.
void SettleInTown(GameDriver& game);
// Skips what an arrival shows until the town's queue is idle, and closes what the live features open by themselves.
void SettleAfterArrival(GameDriver& game);
// Closes the windows that opened over the town by themselves, an offer's or the battle pass's, and taps through a
// tutorial's note, as a player who wants to go on does. False when there was none.
bool AnswerWhatOpened(GameDriver& game);

}  // namespace Kavro

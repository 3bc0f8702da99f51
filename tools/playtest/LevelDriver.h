// Plays the level on the screen as a player would, by dragging chips.
#pragma once

#include <string>

#include "match3/engine/grid/IPoint.h"

namespace Kavro {

class GameDriver;

namespace LevelDriver {

// Gives the first restored building that level of the main chain, and returns the building's id.
std::string AssignLevel(GameDriver& game, int levelId);

// Opens a restored building's briefing through the town's queue, as a tap on it does.
void OpenBriefing(GameDriver& game, const std::string& buildingId);
// The same, without waiting for it.
void QueueBriefing(GameDriver& game, const std::string& buildingId);

// From the town to a board that is ready.
void StartLevel(GameDriver& game, int levelId);

// Whether a level is on and the board waits for the player, with no window over it.
bool IsBoardReady(const GameDriver& game);
// Waits through the curtain and the start steps.
void WaitForBoard(GameDriver& game);

void TapCell(GameDriver& game, Match3::IPoint cell);
// The bot's choice, on a board that is ready.
void MakeMove(GameDriver& game);

// Each takes a short cut up to the last move, and then makes it.
void WinAtOnce(GameDriver& game);
void RunOutOfMoves(GameDriver& game);

// Plays until the level is won or about to be lost, and tells which. It closes the help book when that opens.
bool Autoplay(GameDriver& game);

}  // namespace LevelDriver
}  // namespace Kavro

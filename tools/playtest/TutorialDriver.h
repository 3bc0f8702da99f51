// A player who does as the tutorials say, by pointer alone.
#pragma once

#include <functional>
#include <string_view>

#include "gamedata/GameEnums.h"

namespace Kavro {

class GameDriver;

namespace TutorialDriver {

// Does the one thing that the open tutorial window asks for. False when none is open.
bool Obey(GameDriver& game);

// Obeys, skips cutscenes, takes rewards and plays levels until the condition holds.
void PlayUntil(GameDriver& game, const std::function<bool()>& condition, std::string_view what);
void PlayUntilOpen(GameDriver& game, std::string_view window);

// Each starts a game whose player has finished every other tutorial, and returns with that one about to show.
void MeetTrick(GameDriver& game, TrickId trick);
void MeetBoosters(GameDriver& game);
void MeetMate(GameDriver& game, MateId mate);
void MeetPrizePiece(GameDriver& game);
void MeetCollections(GameDriver& game);

// Takes back what the collections tutorial has given, which leads it down its other branch.
void EmptyFirstCollection(GameDriver& game);

}  // namespace TutorialDriver
}  // namespace Kavro

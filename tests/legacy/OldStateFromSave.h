// Makes, from a save of this game, the state that the older client would have kept for the same progress, as the
// JSON that the save-document writer takes. It is how the old-save fixtures are made.
#pragma once

#include <string>

namespace Kavro {

class GameData;
class PlayerProgress;

std::string OldStateFromSave(const PlayerProgress& progress, const GameData& gameData);

}  // namespace Kavro

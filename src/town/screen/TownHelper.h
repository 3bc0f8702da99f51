// Questions about towns as a whole. The main town's id is empty.
#pragma once

#include <string>

#include "progress/town/BuildingsHelper.h"

namespace Kavro {

class GameSession;
class Node;

namespace TownHelper {

using BuildingsHelper::GetActiveTown;

inline bool IsMainTown(std::string_view townId) {
    return townId.empty();
}

bool IsTownSeen(const PlayerProgress& progress, std::string_view townId);
// Whether the last building of the active town is restored.
bool IsTownCompleted(const GameData& gameData, const PlayerProgress& progress);
// Whether the town can be shown now: the main town always, another once it is downloaded.
bool IsTownLoaded(const GameSession& gameSession, const std::string& townId);

Node& CreateBuildingGlowFx(GameSession& gameSession, Node& building, const std::string& buildingId);

}  // namespace TownHelper
}  // namespace Kavro

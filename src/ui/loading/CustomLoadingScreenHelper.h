// The loading screen is up before the design data is read, so it chooses its background from a copy of the design
// data's periods that the previous start has left in the settings.
#pragma once

#include <string>

namespace Kavro {

class GameData;

namespace CustomLoadingScreenHelper {

void SaveDataToPlayerPrefs(const GameData& gameData);
// The template of the first period that holds the present moment, else the default one; without "_V" or "_H".
std::string GetBgPrefabNameFromPlayerPrefs();

}  // namespace CustomLoadingScreenHelper
}  // namespace Kavro

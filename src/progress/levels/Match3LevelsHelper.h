// How far the player has come, and which level a building gets next.
#pragma once

#include <optional>

#include "gamedata/levels/LevelInfo.h"

namespace Kavro {

class LevelsManager;
class PlayerProgress;

namespace Match3LevelsHelper {

/// The levels won in restored buildings.
int GetCompletedSagaLevelCount(const PlayerProgress& progress);
/// Those, and the levels of special events.
int GetTotalCompletedLevelCount(const PlayerProgress& progress);

/// Passes over the looped levels that buildings hold. The caller advances NextLevelId.
std::optional<LevelInfo> GetNextLevelInfo(LevelsManager& levelsManager, const PlayerProgress& progress,
                                          bool includingLoop);
LevelInfo GetNextEasyLevelInfo(const LevelsManager& levelsManager);
/// The easy chain starts again at its first gap.
void IncreaseNextEasyLevelId(const GameData& gameData, PlayerProgress& progress);

}  // namespace Match3LevelsHelper

}  // namespace Kavro

/*
 * Works out completed levels from the saved buildings and events, and finds a level for a
 * building. It keeps no state of its own: looped levels are drawn from LevelsManager until one
 * suits, and each one passed over is used up there.
 */
#include "progress/levels/Match3LevelsHelper.h"

#include <algorithm>

#include "gamedata/GameData.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "progress/PlayerProgress.h"
#include "progress/levels/LevelsManager.h"

namespace Kavro::Match3LevelsHelper {

int GetCompletedSagaLevelCount(const PlayerProgress& progress) {
    int count = 0;
    for (const BuildingState& building : progress.Buildings.States) {
        // LevelNumber is the level the building stands at, so a building at level 4 adds 3.
        if (building.State == BuildingsEnchantState::Disenchanted) count += building.LevelNumber - 1;
    }
    return count;
}

int GetTotalCompletedLevelCount(const PlayerProgress& progress) {
    int count = GetCompletedSagaLevelCount(progress);
    for (const SEProgressData& event : progress.OffersState.SEsProgressData) count += event.Progress;
    return count;
}

std::optional<LevelInfo> GetNextLevelInfo(LevelsManager& levelsManager, const PlayerProgress& progress,
                                          bool includingLoop) {
    std::vector<LevelInfo> held;
    for (const BuildingState& building : progress.Buildings.States) {
        const auto& level = building.Match3LevelInfo();
        // Clashes are judged by LevelId, so levels of other groups must stay out, or an equal id
        // there would block a saga level.
        if (level && IsSagaGroup(level->LevelGroup)) held.push_back(*level);
    }

    for (std::size_t passedOver = 0;; ++passedOver) {
        const std::optional<LevelInfo> next = levelsManager.GetNextLevelInfo(includingLoop);
        // A level without a Cycle comes from the main chain and is returned even if a building
        // holds it. Drawing again would give the same one, as NextLevelId does not move here.
        if (!next || !next->Cycle) return next;

        // After a whole round every level is held, and the same level in another loop has to do.
        const bool isRoundOver = passedOver >= levelsManager.ReshuffledLevels().size();
        const auto clashes = [&](const LevelInfo& level) {
            // In the first round an equal id clashes whatever its loop. If a loop has 3 levels and
            // all are held, the fourth draw accepts a level held from loop 0 when it now comes
            // from loop 1, which lets the search end.
            return level.LevelId == next->LevelId && (!isRoundOver || level.Cycle == next->Cycle);
        };
        if (std::ranges::none_of(held, clashes)) return next;
    }
}

LevelInfo GetNextEasyLevelInfo(const LevelsManager& levelsManager) {
    return levelsManager.NextEasyLevelInfo();
}

void IncreaseNextEasyLevelId(const GameData& gameData, PlayerProgress& progress) {
    int& id = progress.Match3Levels.NextEasyLevelId;
    // With ids 0, 1, 2 and 4, the step after 2 leads to 0. The easy set must contain 0, because
    // NextEasyLevelInfo throws for an id it lacks.
    id = gameData.Match3EasyLevels().Levels.contains(id + 1) ? id + 1 : 0;
}

}  // namespace Kavro::Match3LevelsHelper

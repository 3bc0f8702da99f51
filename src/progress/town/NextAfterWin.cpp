/*
 * Decides after a win between restoring and playing on: it finds the building being restored, then
 * its current quest, then the materials that quest still lacks, and stops at the first step that
 * settles the answer.
 */
#include "progress/town/NextAfterWin.h"

#include <algorithm>
#include <vector>

#include "progress/town/BuildingsHelper.h"
#include "progress/town/QuestsHelper.h"

namespace Kavro {

NextAfterWin DecideNextAfterWin(const GameData& gameData, const PlayerProgress& progress,
                                const std::string& wonBuildingId) {
    const BuildingState* restoring = BuildingsHelper::GetCurrentBuildingToDisenchant(gameData, progress);
    if (!restoring) return {wonBuildingId, false};
    if (BuildingsHelper::IsAllQuestsCompleted(gameData, progress, restoring->Id)) return {};

    const auto quest = BuildingsHelper::GetCurrentBuildingQuest(gameData, progress, restoring->Id);
    if (!quest || QuestsHelper::IsQuestCanBeCompleted(gameData, progress, *quest)) return {};

    // Stay with the won building while it can still pay what the quest lacks.
    const std::vector<std::string> missing = QuestsHelper::GetQuestUncompletedMaterials(gameData, progress, *quest);
    const auto isMissing = [&](const Reward& reward) { return std::ranges::count(missing, reward.Id) > 0; };
    // If the quest lacks wood and stone and the won building generates stone, the player stays
    // there; otherwise the first missing material, wood, picks the building.
    if (missing.empty() ||
        std::ranges::any_of(BuildingsHelper::GetPossibleRewardInBuilding(gameData, wonBuildingId), isMissing)) {
        return {wonBuildingId, true};
    }
    return {BuildingsHelper::GetBuildingWithMaterialReward(gameData, progress, missing.front()), true};
}

}  // namespace Kavro

/*
 * Turns item gains and quest completions into the scenes and analytics of the building being
 * restored. Item events, single or batched, meet in OnItemsChanged, which reports gathered
 * materials and may play a scene for one that has just become complete. A completed quest plays
 * its outro. Every scene goes through ShowHouseCutscene, which picks the player for the building's
 * town.
 */
#include "town/quests/QuestManager.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "cutscenes/CutsceneHelper.h"
#include "progress/town/BuildingsHelper.h"
#include "progress/town/QuestsHelper.h"
#include "session/GameSession.h"
#include "town/quests/BuildingSteps.h"
#include "town/screen/TownSeams.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

namespace {

// The first town ends with the last quest of its last building: that quest's scene is the town's outro, and the gate
// out of the town opens.
bool IsLastQuestOfFirstTown(const GameData& gameData, std::string_view questId) {
    const BuildingTemplate* last = BuildingsHelper::GetLastBuildingOfTown(gameData, "");
    // The order of the tests matters: back() may not be called on an empty list.
    return last && !last->QuestsToDisenchant.empty() && last->QuestsToDisenchant.back() == questId;
}

}  // namespace

void QuestManager::ShowIntroCutscene(const std::string& buildingId) {
    ShowHouseCutscene("house_intro_" + buildingId, buildingId);
}

void QuestManager::ShowHouseCutscene(const std::string& cutscene, const std::string& buildingId) {
    const BuildingTemplate* building = _gameSession.GameData.Templates().GetBuildingTemplate(buildingId);
    auto* towns = _gameSession.Managers.TryGet<IFurtherTowns>();
    // Buildings with a named town go to IFurtherTowns when that manager is registered; all others
    // use the saga's scenes.
    if (building && !building->Town.empty() && towns) return towns->ShowCutscene(building->Town, cutscene, {});
    CutsceneHelper::ShowSagaCutscene(_gameSession, cutscene, buildingId);
}

void QuestManager::OnEvent(const ItemsCountChangedEvent& e) {
    // The batch ends the waiting: from here on single item events are handled on their own again.
    _itemsWillChange = false;
    OnItemsChanged(e.Changes, e.Reason);
}

void QuestManager::OnEvent(const ItemCountChangedEvent& e) {
    const ItemChange change{e.Id, e.Delta};
    // While a batch is announced, its single events are skipped, as the batch event brings the
    // same changes together and they would be counted twice. The span points at a local, so
    // OnItemsChanged must not keep it.
    if (!_itemsWillChange) OnItemsChanged({&change, 1}, e.Reason);
}

void QuestManager::OnItemsChanged(std::span<const ItemChange> changes, const ItemChangeReason& reason) {
    // One gain is enough to go on: a lone -3 stops here, while -3 together with +1 passes.
    if (std::ranges::none_of(changes, [](const ItemChange& change) { return change.Delta > 0; })) return;

    const GameData& gameData = _gameSession.GameData;
    const PlayerProgress& progress = _gameSession.PlayerProgress();
    const BuildingState* building = BuildingsHelper::GetCurrentBuildingToDisenchant(gameData, progress);
    const auto questId =
        building ? BuildingsHelper::GetCurrentBuildingQuest(gameData, progress, building->Id) : std::nullopt;
    // A quest id exists only if a building was found, so building needs no further test below.
    if (!questId) return;

    const std::vector<Price>& materials = gameData.Templates().GetQuestTemplate(*questId)->RequiredItems;
    for (const ItemChange& change : changes) {
        const auto material = std::ranges::find(materials, change.ItemId, &Price::ItemId);
        if (material == materials.end()) continue;

        // The count is what the player holds now, not capped at the need: 5 held of 3 required is
        // sent as 5.
        Analytics().SendEvent({"houseMaterials",
                               {{"house", building->Id},
                                {"material", change.ItemId},
                                {"gathered", progress.Items.GetItemCount(change.ItemId)},
                                {"required", material->Count},
                                {"reason", reason.Source.value_or("")}}},
                              AnalyticsApiTypes::Standard);
    }

    // The last material gets no scene of its own: the quest's outro is about to follow.
    const bool hasGatheredOne =
        !QuestsHelper::GetQuestCompletedMaterials(gameData, progress, *questId, changes).empty();
    if (!hasGatheredOne || !building->IntroCutsceneSeen ||
        QuestsHelper::IsQuestCanBeCompleted(gameData, progress, *questId))
        return;

    // The scene is chosen by how many materials are complete now, not by which one: the second of
    // three gives a name ending in _2. If one batch completes two at once, the scene ending in _1
    // is passed over.
    const int gathered = QuestsHelper::GetQuestCompletedMaterialsCount(gameData, progress, *questId);
    ShowHouseCutscene(
        fmt::format("house_quest_mat_{}_{}_{}", building->Id, QuestsHelper::GetQuestIndex(*questId), gathered),
        building->Id);
}

void QuestManager::OnEvent(const QuestStateChangedEvent& e) {
    // Completions that come from a legacy sync play no scene and send no event.
    if (e.NewState != QuestCompleteState::Complete || e.Reason == QuestStateChangeReason::LegacySync) return;

    const auto buildingId = BuildingsHelper::GetBuildingWithQuest(_gameSession.GameData, e.QuestId);
    if (!buildingId) return;

    std::string cutscene = fmt::format("house_quest_outro_{}_{}", *buildingId, QuestsHelper::GetQuestIndex(e.QuestId));
    if (IsLastQuestOfFirstTown(_gameSession.GameData, e.QuestId)) {
        // The camera step is queued as well as the scene, and holds its queue until the gate is
        // reached.
        QueueInTown<ShowBuildingOnMapQueueAction>(_gameSession, Constants::TownGateOutBuildingId,
                                                  QueueActionPriority::RateUs);
        cutscene = "town_1_outro";
    }
    ShowHouseCutscene(cutscene, *buildingId);

    const auto quests = BuildingsHelper::GetAllBuildingQuests(_gameSession.GameData, *buildingId);
    // Counts the quests from this one to the end of the list, itself included: the first of three
    // sends 3 and then 2, the last sends 1 and then 0.
    const int openBefore = static_cast<int>(quests.end() - std::ranges::find(quests, e.QuestId));
    Analytics().SendEvent(
        {"houseDisenchant", {{"house", *buildingId}, {"prev_level", openBefore}, {"curr_level", openBefore - 1}}},
        AnalyticsApiTypes::Standard);
}

}  // namespace Kavro

/*
 * Compares held items with a quest's required counts, and moves the chain of buildings on when a
 * quest is completed. GetQuestUncompletedMaterials is the base for the shortage checks here and in
 * BuildingsHelper. UpdateProgressOnQuestComplete writes the new states in order: the quest first,
 * then either the building's next quest or the building itself and those that follow it. It
 * neither checks nor spends the materials.
 */
#include "progress/town/QuestsHelper.h"

#include <algorithm>

#include "core/utils/Parsing.h"
#include "core/utils/Strings.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/town/BuildingsHelper.h"

namespace Kavro::QuestsHelper {

namespace {

// An unknown quest reads as one that needs nothing, so IsQuestCanBeCompleted is true for it.
std::span<const Price> RequiredItemsOf(const GameData& gameData, std::string_view questId) {
    const QuestTemplate* quest = gameData.Templates().GetQuestTemplate(questId);
    if (!quest) return {};
    return quest->RequiredItems;
}

void SetState(PlayerProgress& progress, const BuildingTemplate& building, BuildingsEnchantState state) {
    progress.Buildings.SetEnchantState(building.Id, building.Town, state);
}

}  // namespace

bool IsQuestCanBeCompleted(const GameData& gameData, const PlayerProgress& progress, std::string_view questId) {
    return GetQuestUncompletedMaterials(gameData, progress, questId).empty();
}

int GetQuestCompletedMaterialsCount(const GameData& gameData, const PlayerProgress& progress,
                                    std::string_view questId) {
    return static_cast<int>(RequiredItemsOf(gameData, questId).size() -
                            GetQuestUncompletedMaterials(gameData, progress, questId).size());
}

// Keeps the template's order, which matters because callers use the first entry to pick the
// building to play next.
std::vector<std::string> GetQuestUncompletedMaterials(const GameData& gameData, const PlayerProgress& progress,
                                                      std::string_view questId) {
    std::vector<std::string> missing;
    for (const Price& required : RequiredItemsOf(gameData, questId)) {
        if (progress.Items.GetItemCount(required.ItemId) < required.Count) missing.push_back(required.ItemId);
    }
    return missing;
}

std::vector<std::string> GetQuestCompletedMaterials(const GameData& gameData, const PlayerProgress& progress,
                                                    std::string_view questId, std::span<const ItemChange> itemChanges) {
    std::vector<std::string> completed;
    for (const ItemChange& change : itemChanges) {
        const int held = progress.Items.GetItemCount(change.ItemId);
        // True only for a change that crossed the line. With 5 required and 6 held, a delta of 2
        // means 4 before and counts; a delta of 1 means 5 before, which was already enough.
        const auto isCompleted = [&](const Price& required) {
            return required.ItemId == change.ItemId && held - change.Delta < required.Count && required.Count <= held;
        };
        if (std::ranges::any_of(RequiredItemsOf(gameData, questId), isCompleted)) completed.push_back(change.ItemId);
    }
    return completed;
}

int GetQuestIndex(std::string_view questId) {
    const std::vector<std::string_view> pieces = Strings::SplitView(questId, "_");
    return pieces.size() > 1 ? CommonUtils::GetIntSafe(pieces[1]) : 0;
}

void UpdateProgressOnQuestComplete(const GameData& gameData, PlayerProgress& progress, const BuildingTemplate& building,
                                   std::string_view questId, QuestStateChangeReason reason) {
    // Must come first: the lookups below search for a quest that is not complete and would find
    // this one again.
    progress.Quests.SetCompleteState(questId, QuestCompleteState::Complete, reason);

    if (!BuildingsHelper::IsAllQuestsCompleted(gameData, progress, building.Id)) {
        const auto nextQuestId = BuildingsHelper::GetCurrentBuildingQuest(gameData, progress, building.Id);
        return progress.Quests.SetCompleteState(*nextQuestId, QuestCompleteState::Active, reason);
    }

    SetState(progress, building, BuildingsEnchantState::Disenchanted);
    const BuildingTemplate* next = GetNextBuilding(gameData, building);
    if (!next) return;

    SetState(progress, *next, BuildingsEnchantState::Enchanted);
    // In a town of buildings 1 to 3, finishing 2 opens 3 and ends here. Finishing 3 goes on: 4, in
    // the next town, is restored at once and 5 becomes the one to restore.
    if (BuildingsHelper::GetLastBuildingOfTown(gameData, building.Town)->Id != building.Id) return;

    // A new town starts with its first building restored, so that there is somewhere to play.
    SetState(progress, *next, BuildingsEnchantState::Disenchanted);
    if (const BuildingTemplate* second = GetNextBuilding(gameData, *next))
        OpenBuildingWithFirstQuest(progress, *second, reason);
}

// A next id that the design data does not hold ends the chain just as an absent one does.
const BuildingTemplate* GetNextBuilding(const GameData& gameData, const BuildingTemplate& building) {
    const TemplatesData& templates = gameData.Templates();
    const auto& nextId = building.NextBuildingId;
    return nextId && templates.BuildingExists(*nextId) ? templates.GetBuildingTemplate(*nextId) : nullptr;
}

void OpenBuildingWithFirstQuest(PlayerProgress& progress, const BuildingTemplate& building,
                                QuestStateChangeReason reason) {
    SetState(progress, building, BuildingsEnchantState::Enchanted);
    if (building.QuestsToDisenchant.empty()) return;

    progress.Quests.SetCompleteState(building.QuestsToDisenchant.front(), QuestCompleteState::Active, reason);
}

}  // namespace Kavro::QuestsHelper

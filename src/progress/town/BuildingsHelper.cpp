/*
 * Answers questions about buildings by joining design templates with the states in the player's
 * progress, and works out what a won level pays. The restoring side starts from the building in
 * the Enchanted state, takes its first incomplete quest and asks QuestsHelper which materials are
 * short. The paying side matches those against what the played building generates, and draws from
 * a generator seeded by user, building and level. Nothing is kept between calls, and
 * AssignNextLevelToBuilding alone writes to progress. The lookups expect a single Enchanted
 * building at a time.
 */
#include "progress/town/BuildingsHelper.h"

#include <algorithm>
#include <ranges>
#include <stdexcept>

#include "core/analytics/IAnalyticsManager.h"
#include "core/log/GameLogger.h"
#include "core/random/RandomUtils.h"
#include "core/utils/CommonUtils.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/levels/LevelsManager.h"
#include "progress/levels/Match3LevelsHelper.h"
#include "progress/town/QuestsHelper.h"

namespace Kavro {

namespace BuildingsHelper {
namespace {

using CommonUtils::Contains;
using Ids = std::vector<std::string>;

/// The draws of a win when the current quest needs nothing from the building.
constexpr std::size_t SpareDraws = 3;

/// The distinct entries of `ids` that are in `others`, or that are not, in the order of `ids`.
Ids Filter(std::span<const std::string> ids, std::span<const std::string> others, bool keepShared) {
    Ids kept;
    for (const std::string& id : ids) {
        // The second test drops repeats. With ids {a, b, a} and others {a}, keepShared true gives
        // {a} and false gives {b}.
        if (Contains(others, id) == keepShared && !Contains(kept, id)) kept.push_back(id);
    }
    return kept;
}

// The result is a view into the template's own list, so it must not outlive the game data. An
// unknown building reads as one that generates nothing.
std::span<const std::string> MaterialsOf(const GameData& gameData, std::string_view buildingId) {
    const BuildingTemplate* building = gameData.Templates().GetBuildingTemplate(buildingId);
    if (!building) return {};
    return building->GeneratesMaterials;
}

// Takes quests in the template's order, and any state other than Complete counts as open. No
// result means that all quests are done, that the building lists none, or that its id is unknown.
std::optional<std::string> FirstOpenQuest(const GameData& gameData, const PlayerProgress& progress,
                                          std::string_view buildingId) {
    for (const std::string& questId : GetAllBuildingQuests(gameData, buildingId)) {
        if (progress.Quests.GetState(questId) != QuestCompleteState::Complete) return questId;
    }
    return std::nullopt;
}

std::optional<std::string> FirstThatGenerates(const GameData& gameData, const Buildings& buildings,
                                              std::string_view materialId) {
    for (const BuildingState* building : buildings) {
        if (Contains(MaterialsOf(gameData, building->Id), materialId)) return building->Id;
    }
    return std::nullopt;
}

std::string CycleText(const LevelInfo& level) {
    return level.Cycle ? std::to_string(*level.Cycle) : "";
}

// Building the generator anew from the same text gives the same draws on each call. For user u,
// building 12 and level 40 in cycle 2 the text is u12402; without a cycle it is u1240, and without
// a level just u12. A change to the parts or their order changes what is drawn for levels that
// players already hold.
DotNetRandom RandomOfLevelIn(const PlayerProgress& progress, std::string_view buildingId) {
    const auto level = progress.Buildings.GetMatch3Level(buildingId);
    const std::string levelText = level ? std::to_string(level->LevelId) + CycleText(*level) : "";
    return DotNetRandom(CommonUtils::GetTextHash(fmt::format("{}{}{}", progress.UserID, buildingId, levelText)));
}

// Looks at the building being restored, not at the one whose level is played. It is false when
// nothing is being restored in the active town.
bool IsRestoringTutor(const GameData& gameData, const PlayerProgress& progress) {
    const BuildingState* current = GetCurrentBuildingToDisenchant(gameData, progress);
    return current && IsTutor(gameData, current->Id);
}

}  // namespace

std::string GetActiveTown(const PlayerProgress& progress) {
    return progress.TownsState.ActiveTown.value_or("");
}

bool IsInActiveTown(const GameData& gameData, const PlayerProgress& progress, std::string_view buildingId) {
    const BuildingTemplate* building = gameData.Templates().GetBuildingTemplate(buildingId);
    return building && building->Town == GetActiveTown(progress);
}

const BuildingTemplate* GetLastBuildingOfTown(const GameData& gameData, std::string_view townId) {
    for (const BuildingTemplate& building : std::views::reverse(gameData.Templates().GetAllBuildingsTemplates())) {
        if (building.Town == townId) return &building;
    }
    return nullptr;
}

// The tutorial is a range of ids rather than a flag: with a setting of 5, building 5 counts and
// building 6 does not.
bool IsTutor(const GameData& gameData, std::string_view buildingId) {
    return CommonUtils::GetIntSafe(buildingId) <=
           CommonUtils::GetInt(gameData.Templates().GetGameSetting(GameSettingId::TutorialBuildingsCount));
}

Buildings GetBuildingsOfState(const PlayerProgress& progress, BuildingsEnchantState state) {
    return progress.Buildings.FindBuildingState(
        [state](const BuildingState& building) { return building.State == state; });
}

Buildings GetBuildingsOfStateInActiveTown(const GameData& gameData, const PlayerProgress& progress,
                                          BuildingsEnchantState state) {
    Buildings buildings = GetBuildingsOfState(progress, state);
    // A building whose template is gone from the design data drops out too, since IsInActiveTown
    // is false for it.
    std::erase_if(buildings,
                  [&](const BuildingState* building) { return !IsInActiveTown(gameData, progress, building->Id); });
    return buildings;
}

int GetDisenchantedBuildingsCount(const PlayerProgress& progress) {
    return static_cast<int>(GetBuildingsOfState(progress, BuildingsEnchantState::Disenchanted).size());
}

const BuildingState* GetLastPlayableBuildingInActiveTown(const GameData& gameData, const PlayerProgress& progress) {
    const Buildings playable = GetBuildingsOfStateInActiveTown(gameData, progress, BuildingsEnchantState::Disenchanted);
    return playable.empty() ? nullptr : playable.back();
}

const BuildingState* GetCurrentBuildingInAnyTownToDisenchant(const PlayerProgress& progress) {
    const Buildings enchanted = GetBuildingsOfState(progress, BuildingsEnchantState::Enchanted);
    if (enchanted.empty()) {
        GameLogger::LogWarning("All Buildings completed?");
        return nullptr;
    }

    if (enchanted.size() > 1) {
        GameLogger::LogError(fmt::format("Current Building To Disenchant Count - Should be Always 1. Current count: {}",
                                         enchanted.size()));
    }
    return enchanted.front();
}

const BuildingState* GetCurrentBuildingToDisenchant(const GameData& gameData, const PlayerProgress& progress) {
    const BuildingState* building = GetCurrentBuildingInAnyTownToDisenchant(progress);
    // The town test comes after the lookup, so the count check there covers all towns: two
    // Enchanted buildings in different towns are still reported.
    return building && IsInActiveTown(gameData, progress, building->Id) ? building : nullptr;
}

std::span<const std::string> GetAllBuildingQuests(const GameData& gameData, std::string_view buildingId) {
    const BuildingTemplate* building = gameData.Templates().GetBuildingTemplate(buildingId);
    if (!building) return {};
    return building->QuestsToDisenchant;
}

bool IsAllQuestsCompleted(const GameData& gameData, const PlayerProgress& progress, std::string_view buildingId) {
    // True as well for a building with no quests or an unknown id, because no open quest is found.
    // Ask this before GetCurrentBuildingQuest, which logs an error in the same cases.
    return !FirstOpenQuest(gameData, progress, buildingId);
}

std::optional<std::string> GetCurrentBuildingQuest(const GameData& gameData, const PlayerProgress& progress,
                                                   std::string_view buildingId) {
    const std::optional<std::string> questId = FirstOpenQuest(gameData, progress, buildingId);
    if (!questId)
        GameLogger::LogError(
            fmt::format("GetCurrentBuildingQuest is invoked for building without incomplete quest: {}", buildingId));
    return questId;
}

std::optional<std::string> GetCurrentQuestId(const GameData& gameData, const PlayerProgress& progress) {
    const BuildingState* building = GetCurrentBuildingToDisenchant(gameData, progress);
    return building ? GetCurrentBuildingQuest(gameData, progress, building->Id) : std::nullopt;
}

std::optional<std::string> GetBuildingWithQuest(const GameData& gameData, std::string_view questId) {
    for (const BuildingTemplate& building : gameData.Templates().GetAllBuildingsTemplates()) {
        if (Contains(building.QuestsToDisenchant, questId)) return building.Id;
    }
    return std::nullopt;
}

Ids GetRequiredMaterialsIdsForQuest(const GameData& gameData, const PlayerProgress& progress,
                                    std::string_view questId) {
    // An empty id stands for no quest, which is what callers pass when they found none. Complete
    // quests must be stopped here, because QuestsHelper compares held counts alone and would
    // report a shortage whenever the stock is below the requirement.
    if (questId.empty() || progress.Quests.GetState(questId) == QuestCompleteState::Complete) return {};
    return QuestsHelper::GetQuestUncompletedMaterials(gameData, progress, questId);
}

Ids GetRequiredMaterialsIds(const GameData& gameData, const PlayerProgress& progress) {
    return GetRequiredMaterialsIdsForQuest(gameData, progress, GetCurrentQuestId(gameData, progress).value_or(""));
}

std::optional<std::string> GetFirstQuestIdWithRequiredMaterials(const GameData& gameData,
                                                                const PlayerProgress& progress,
                                                                std::optional<std::string> buildingToStartFromId) {
    std::optional<std::string> buildingId = std::move(buildingToStartFromId);
    if (!buildingId) {
        if (const BuildingState* current = GetCurrentBuildingToDisenchant(gameData, progress)) buildingId = current->Id;
    }

    // Bounded, because nothing stops design data from closing the chain into a ring.
    const TemplatesData& templates = gameData.Templates();
    // Allows at most as many steps as there are buildings. In a ring 1, 2, 3, 1 with three
    // templates the walk checks 1, 2 and 3 and then stops.
    for (auto left = templates.GetAllBuildingsTemplates().size(); left > 0; --left) {
        if (!buildingId || !templates.BuildingExists(*buildingId)) break;

        const BuildingTemplate& building = *templates.GetBuildingTemplate(*buildingId);
        for (const std::string& questId : building.QuestsToDisenchant) {
            if (!GetRequiredMaterialsIdsForQuest(gameData, progress, questId).empty()) return questId;
        }
        buildingId = building.NextBuildingId;
    }
    return std::nullopt;
}

std::string GetBuildingGeneratesItem(const GameData& gameData, const PlayerProgress& progress,
                                     std::string_view itemId) {
    for (const BuildingTemplate& building : gameData.Templates().GetAllBuildingsTemplates()) {
        if (building.Town == GetActiveTown(progress) && Contains(building.GeneratesMaterials, itemId))
            return building.Id;
    }
    throw std::out_of_range(fmt::format("Can't find building that generates item: {}", itemId));
}

std::optional<std::string> GetBuildingWithMaterialReward(const GameData& gameData, const PlayerProgress& progress,
                                                         std::string_view materialId) {
    return FirstThatGenerates(
        gameData, GetBuildingsOfStateInActiveTown(gameData, progress, BuildingsEnchantState::Disenchanted), materialId);
}

std::optional<std::string> GetBuildingWithMaterialRewardInAnyTown(const GameData& gameData,
                                                                  const PlayerProgress& progress,
                                                                  std::string_view materialId) {
    return FirstThatGenerates(gameData, GetBuildingsOfState(progress, BuildingsEnchantState::Disenchanted), materialId);
}

std::optional<std::string> GetBuildingWithQuestReward(const GameData& gameData, const PlayerProgress& progress,
                                                      std::string_view itemId) {
    const BuildingState* building = GetCurrentBuildingInAnyTownToDisenchant(progress);
    const auto questId = building ? GetCurrentBuildingQuest(gameData, progress, building->Id) : std::nullopt;
    const QuestTemplate* quest = questId ? gameData.Templates().GetQuestTemplate(*questId) : nullptr;

    // The null test must come first, as the count reads the quest. Having a quest also proves that
    // a building was found, so its id can be read below.
    if (!quest || std::ranges::count(quest->Rewards, itemId, &Reward::Id) == 0) return std::nullopt;
    return building->Id;
}

std::optional<std::string> GetFirstBuildingWithRequiredMaterial(const GameData& gameData,
                                                                const PlayerProgress& progress) {
    const Buildings enchanted = GetBuildingsOfState(progress, BuildingsEnchantState::Enchanted);
    // Tests the list itself instead of calling GetCurrentBuildingInAnyTownToDisenchant, so a
    // finished chain gives no value without a warning in the log.
    if (enchanted.empty()) return std::nullopt;

    const auto questId = GetCurrentBuildingQuest(gameData, progress, enchanted.front()->Id);
    const Ids missing = GetRequiredMaterialsIdsForQuest(gameData, progress, questId.value_or(""));
    // The quest may belong to any town, but its source is looked for in the active one, so there
    // can be a shortage and still no value. Only the first missing material is tried.
    return missing.empty() ? std::nullopt : GetBuildingWithMaterialReward(gameData, progress, missing.front());
}

Buildings GetBuildingsWithLevelAssigned(const PlayerProgress& progress) {
    return progress.Buildings.FindBuildingState(
        [](const BuildingState& building) { return building.Match3LevelInfo() != nullptr; });
}

const BuildingState& GetBuildingOfLevel(const PlayerProgress& progress, const LevelInfo& levelInfo) {
    Buildings holders = GetBuildingsWithLevelAssigned(progress);
    std::erase_if(holders, [&](const BuildingState* building) {
        return !building->Match3LevelInfo()->HasEqualDataWith(levelInfo);
    });
    if (holders.size() == 1) return *holders.front();

    const std::string level = fmt::format("{} cycle: {}", levelInfo.LevelId, CycleText(levelInfo));
    if (holders.empty()) throw std::logic_error("Finished m3 level which is not assigned to any building: " + level);
    throw std::logic_error(
        fmt::format("Finished m3 level which is assigned to buildings count: {} levelId: {}", holders.size(), level));
}

void AssignNextLevelToBuilding(ManagersHub& managers, PlayerProgress& progress, std::string_view buildingId) {
    BuildingState* building = progress.Buildings.FindBuildingState(buildingId);
    const auto level =
        building ? Match3LevelsHelper::GetNextLevelInfo(managers.Get<LevelsManager>(), progress, true) : std::nullopt;
    // A missing building or level throws before the writes below, so the counter never moves for a
    // level that no building received.
    if (!level) throw std::logic_error(fmt::format("No level to assign to building {}", buildingId));

    // A level with a cycle does not move the counter. If NextLevelId is 41, assigning a level
    // without a cycle makes it 42, while one with a cycle leaves it at 41.
    if (!level->Cycle) ++progress.Match3Levels.NextLevelId;
    building->SetMatch3LevelInfo(std::make_shared<LevelInfo>(*level));
    if (!level->Cycle) {
        Analytics().SendEvent(
            {"levelAvailable",
             {{"group_id", level->LevelGroup}, {"level_id", level->LevelId}, {"version", level->Version}}},
            AnalyticsApiTypes::Kavro);
    }
}

std::vector<Reward> GetPossibleRewardInBuilding(const GameData& gameData, std::string_view buildingId) {
    std::vector<Reward> rewards;
    for (const std::string& material : MaterialsOf(gameData, buildingId))
        rewards.emplace_back(RewardType::Item, material, 1);
    return rewards;
}

std::vector<Reward> GetCurrentRewardInBuilding(const GameData& gameData, const PlayerProgress& progress,
                                               std::string_view buildingId) {
    const std::span<const std::string> materials = MaterialsOf(gameData, buildingId);
    if (materials.empty()) return {};

    const bool isTutor = IsRestoringTutor(gameData, progress);
    const Ids useful = Filter(materials, GetRequiredMaterialsIds(gameData, progress), true);
    // A tutorial win pays one needed material, the first in the building's own order, with no
    // randomness. If the quest lacks {stone, wood} and the building generates {wood, clay, stone},
    // it pays wood.
    if (isTutor && !useful.empty()) return {Reward(RewardType::Item, useful.front(), 1)};

    // With four materials, the tutorial draws 1, a quest that lacks at least one of them gives 4
    // draws, and otherwise there are 3. Each draw is made from the full list, needed or not, and
    // can repeat an earlier one.
    const std::size_t draws = isTutor ? 1 : useful.empty() ? SpareDraws : materials.size();
    DotNetRandom random = RandomOfLevelIn(progress, buildingId);

    std::vector<Reward> rewards;
    while (rewards.size() < draws)
        rewards.emplace_back(RewardType::Item, RandomUtils::GetRandomElementFromList(random, materials), 1);
    return rewards;
}

std::optional<std::string> GetPrizePieceMaterial(const GameData& gameData, const PlayerProgress& progress,
                                                 std::string_view buildingId,
                                                 std::span<const std::string> levelWinMaterials) {
    const std::span<const std::string> materials = MaterialsOf(gameData, buildingId);
    // The quest's needs narrow the choice in the tutorial only; at other times `useful` stays
    // empty and the building's full list is used.
    const Ids useful = IsRestoringTutor(gameData, progress)
                           ? Filter(materials, GetRequiredMaterialsIds(gameData, progress), true)
                           : Ids();
    const Ids notWon = Filter(useful.empty() ? materials : useful, levelWinMaterials, false);

    // If the win already pays everything on offer, the piece repeats a won material. With
    // candidates {a, b, c} and won {a, c} the pool is {b}; with all three won it is the won list
    // itself.
    const std::span<const std::string> pool = notWon.empty() ? levelWinMaterials : notWon;
    if (pool.empty()) return std::nullopt;

    // Starts from the same seed as the win's own draws, so a retry offers the same piece as long
    // as the pool is the same.
    DotNetRandom random = RandomOfLevelIn(progress, buildingId);
    return RandomUtils::GetRandomElementFromList(random, pool);
}

}  // namespace BuildingsHelper

// An absent `a` is never less, so two absent ids are equivalent and sorting stays consistent. As
// numbers are compared, 9 goes before 10, where text order would put 10 first.
bool HouseIdComparer::operator()(const std::optional<std::string>& a, const std::optional<std::string>& b) const {
    return a && (!b || CommonUtils::GetIntSafe(*a) < CommonUtils::GetIntSafe(*b));
}

}  // namespace Kavro

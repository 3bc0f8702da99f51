// The rules over buildings: which one is being restored, what its quest still needs, which level a restored one holds
// and what winning it pays. The main town's id is empty.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/Reward.h"
#include "progress/town/TownStates.h"

namespace Kavro {

class GameData;
class ManagersHub;
class PlayerProgress;
struct BuildingTemplate;

namespace BuildingsHelper {

using Buildings = std::vector<const BuildingState*>;

std::string GetActiveTown(const PlayerProgress& progress);
bool IsInActiveTown(const GameData& gameData, const PlayerProgress& progress, std::string_view buildingId);
/// In the order of the design data; null for a town without buildings.
const BuildingTemplate* GetLastBuildingOfTown(const GameData& gameData, std::string_view townId);
/// One of the first buildings, whose levels pay only what the next quest needs.
bool IsTutor(const GameData& gameData, std::string_view buildingId);

// Lists of buildings are in saved order.
Buildings GetBuildingsOfState(const PlayerProgress& progress, BuildingsEnchantState state);
Buildings GetBuildingsOfStateInActiveTown(const GameData& gameData, const PlayerProgress& progress,
                                          BuildingsEnchantState state);
int GetDisenchantedBuildingsCount(const PlayerProgress& progress);
/// Null in a town where nothing is restored yet.
const BuildingState* GetLastPlayableBuildingInActiveTown(const GameData& gameData, const PlayerProgress& progress);

/// The one building being restored; null once all are done.
const BuildingState* GetCurrentBuildingInAnyTownToDisenchant(const PlayerProgress& progress);
/// The same, but null while it is in another town.
const BuildingState* GetCurrentBuildingToDisenchant(const GameData& gameData, const PlayerProgress& progress);

std::span<const std::string> GetAllBuildingQuests(const GameData& gameData, std::string_view buildingId);
bool IsAllQuestsCompleted(const GameData& gameData, const PlayerProgress& progress, std::string_view buildingId);
/// The first quest that is not complete. Asking it of a building that has none is an error.
std::optional<std::string> GetCurrentBuildingQuest(const GameData& gameData, const PlayerProgress& progress,
                                                   std::string_view buildingId);
std::optional<std::string> GetCurrentQuestId(const GameData& gameData, const PlayerProgress& progress);
std::optional<std::string> GetBuildingWithQuest(const GameData& gameData, std::string_view questId);

// The materials that a quest, or the current one, is still short of.
std::vector<std::string> GetRequiredMaterialsIdsForQuest(const GameData& gameData, const PlayerProgress& progress,
                                                         std::string_view questId);
std::vector<std::string> GetRequiredMaterialsIds(const GameData& gameData, const PlayerProgress& progress);
/// Walks the chain of buildings from the given one, or from the current one.
std::optional<std::string> GetFirstQuestIdWithRequiredMaterials(const GameData& gameData,
                                                                const PlayerProgress& progress,
                                                                std::optional<std::string> buildingToStartFromId = {});

// Where an item can be had.
/// Restored or not. Throws when no building of the active town generates it.
std::string GetBuildingGeneratesItem(const GameData& gameData, const PlayerProgress& progress, std::string_view itemId);
std::optional<std::string> GetBuildingWithMaterialReward(const GameData& gameData, const PlayerProgress& progress,
                                                         std::string_view materialId);
std::optional<std::string> GetBuildingWithMaterialRewardInAnyTown(const GameData& gameData,
                                                                  const PlayerProgress& progress,
                                                                  std::string_view materialId);
std::optional<std::string> GetBuildingWithQuestReward(const GameData& gameData, const PlayerProgress& progress,
                                                      std::string_view itemId);
/// The building to play next, for the first material that the current quest is short of.
std::optional<std::string> GetFirstBuildingWithRequiredMaterial(const GameData& gameData,
                                                                const PlayerProgress& progress);

Buildings GetBuildingsWithLevelAssigned(const PlayerProgress& progress);
/// Throws unless exactly one building holds the level.
const BuildingState& GetBuildingOfLevel(const PlayerProgress& progress, const LevelInfo& levelInfo);
void AssignNextLevelToBuilding(ManagersHub& managers, PlayerProgress& progress, std::string_view buildingId);

std::vector<Reward> GetPossibleRewardInBuilding(const GameData& gameData, std::string_view buildingId);
/// The materials for winning the building's level. They are drawn from a seed, so a retry cannot change them.
std::vector<Reward> GetCurrentRewardInBuilding(const GameData& gameData, const PlayerProgress& progress,
                                               std::string_view buildingId);
/// A material that the win itself does not pay, where there is one.
std::optional<std::string> GetPrizePieceMaterial(const GameData& gameData, const PlayerProgress& progress,
                                                 std::string_view buildingId,
                                                 std::span<const std::string> levelWinMaterials);

}  // namespace BuildingsHelper

/// Orders building ids as numbers, with absent ones last.
struct HouseIdComparer {
    bool operator()(const std::optional<std::string>& a, const std::optional<std::string>& b) const;
};

}  // namespace Kavro

// The rules over quests: what a quest still needs, and what completing one opens.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "progress/items/ItemEvents.h"
#include "progress/town/TownStates.h"

namespace Kavro {

class GameData;
class PlayerProgress;
struct BuildingTemplate;

namespace QuestsHelper {

bool IsQuestCanBeCompleted(const GameData& gameData, const PlayerProgress& progress, std::string_view questId);
/// How many of the quest's materials are held in full.
int GetQuestCompletedMaterialsCount(const GameData& gameData, const PlayerProgress& progress, std::string_view questId);
std::vector<std::string> GetQuestUncompletedMaterials(const GameData& gameData, const PlayerProgress& progress,
                                                      std::string_view questId);
/// The materials that these changes, already applied, brought up to the required count.
std::vector<std::string> GetQuestCompletedMaterials(const GameData& gameData, const PlayerProgress& progress,
                                                    std::string_view questId, std::span<const ItemChange> itemChanges);

/// 7 for "quest26_7", and 0 for an id of another form.
int GetQuestIndex(std::string_view questId);

/// Marks the quest complete and opens what follows: the next quest, the next building or the next town.
void UpdateProgressOnQuestComplete(const GameData& gameData, PlayerProgress& progress, const BuildingTemplate& building,
                                   std::string_view questId, QuestStateChangeReason reason);

/// Null at the end of the chain.
const BuildingTemplate* GetNextBuilding(const GameData& gameData, const BuildingTemplate& building);
/// Makes the building the one being restored, with its first quest active.
void OpenBuildingWithFirstQuest(PlayerProgress& progress, const BuildingTemplate& building,
                                QuestStateChangeReason reason);

}  // namespace QuestsHelper

}  // namespace Kavro

// Preconditions on the town and the features around it.
#pragma once

#include <string_view>

#include "gamedata/GameEnums.h"
#include "progress/commands/RequirementCheckResult.h"

namespace Kavro {

// Declares free functions that each put one question to the game data, the player's progress or a
// bare id, and answer with a RequirementCheckResult instead of a bool, so that a failure can carry
// its reason. Progress and game data come in by const reference, so a check cannot change them
// through its parameters. The parameter list shows what an answer may rest on: game data alone
// gives the same answer for different players, progress alone knows nothing of the templates.
// References are enough here, so both classes are only declared.
class GameData;
class PlayerProgress;

namespace RequirementChecks {

// Buildings and quests
RequirementCheckResult BuildingIdExists(const GameData& gameData, std::string_view buildingId);
// Takes no game data, so it has no templates to compare the id with. Whether the id is a known
// building is a separate question for BuildingIdExists.
RequirementCheckResult BuildingIsEnchanted(const PlayerProgress& progress, std::string_view buildingId);
RequirementCheckResult BuildingIsDisenchanted(const PlayerProgress& progress, std::string_view buildingId);
RequirementCheckResult BuildingEnchantStateIsAvailable(const PlayerProgress& progress, std::string_view buildingId);
RequirementCheckResult BuildingHasNoMatch3Level(const PlayerProgress& progress, std::string_view buildingId);
RequirementCheckResult BuildingQuestsToDisenchantAreComplete(const GameData& gameData, const PlayerProgress& progress,
                                                             std::string_view buildingId);
RequirementCheckResult BuildingCurrentQuestCanBeCompleted(const GameData& gameData, const PlayerProgress& progress,
                                                          std::string_view buildingId);
RequirementCheckResult QuestIdExists(const GameData& gameData, std::string_view questId);
// Concerns the player's own quest state. QuestIdExists covers the other half, whether the game
// data knows the id.
RequirementCheckResult QuestStateIsActive(const PlayerProgress& progress, std::string_view questId);

// Puzzles
RequirementCheckResult PuzzlesUnlocked(const PlayerProgress& progress);
RequirementCheckResult PuzzlesLocked(const PlayerProgress& progress);
RequirementCheckResult HasActivePuzzle(const PlayerProgress& progress);
RequirementCheckResult NoActivePuzzle(const PlayerProgress& progress);
// No puzzle id is passed, so the puzzle has to be the one that the progress holds as active.
RequirementCheckResult ActivePuzzleIsFullyAssembled(const PlayerProgress& progress);
RequirementCheckResult ActivePuzzleIsNotFullyAssembled(const PlayerProgress& progress);

// Collections
RequirementCheckResult CollectionsAreUnlocked(const GameData& gameData, const PlayerProgress& progress);
RequirementCheckResult CollectionExists(const GameData& gameData, std::string_view id);
// Asks about one collection by its id, unlike CollectionsAreUnlocked, which takes no id and
// concerns the feature as a whole.
RequirementCheckResult CollectionIsLocked(const PlayerProgress& progress, std::string_view collectionId);
RequirementCheckResult CollectionIsNotSeen(const PlayerProgress& progress, std::string_view id);
RequirementCheckResult HasItemsToAssembleCollection(const GameData& gameData, const PlayerProgress& progress,
                                                    std::string_view id);
RequirementCheckResult CantAssembleCollection(const GameData& gameData, const PlayerProgress& progress,
                                              std::string_view id);

// Mates and towns
RequirementCheckResult MateIsNotSeen(const PlayerProgress& progress, MateId mateId);
RequirementCheckResult TownIsNotSeen(const PlayerProgress& progress, std::string_view townId);
// Needs neither progress nor game data: the id alone decides.
RequirementCheckResult IsNotMainTown(std::string_view townId);

// Daily bonus
RequirementCheckResult DailyBonusUnlockConditionsSatisfied(const GameData& gameData, const PlayerProgress& progress);
RequirementCheckResult DailyBonusTemplateExists(const GameData& gameData);
RequirementCheckResult DailyBonusSlotRewardsExists(const GameData& gameData);
// No timestamp is passed in, so a caller cannot ask about another moment than the one the progress
// reflects.
RequirementCheckResult DailyBonusIsNotAlreadyTaken(const PlayerProgress& progress);
// The template id is not a parameter, so it has to come from the progress, to be held against the
// templates in the game data.
RequirementCheckResult DailyBonusTemplateIdIsValid(const GameData& gameData, const PlayerProgress& progress);
RequirementCheckResult DailyBonusDayNumberIsValid(const GameData& gameData, const PlayerProgress& progress);

// Return visit and the social network's slot
RequirementCheckResult PendingReturnVisitRewardExists(const PlayerProgress& progress);
RequirementCheckResult PendingReturnVisitLevelsEasingExists(const PlayerProgress& progress);
RequirementCheckResult FacebookSlotRequirementsAreSatisfied(const PlayerProgress& progress);
/// Named after its failure: it passes while the slot may still be shown.
RequirementCheckResult FacebookSlotTimeIsExpired(const GameData& gameData, const PlayerProgress& progress);

}  // namespace RequirementChecks

}  // namespace Kavro

// The rules of the collections: when they open, when one can be assembled, and which elements levels and offers give.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/Reward.h"
#include "platform/base/Enum.h"

namespace Kavro {

class GameData;
class PlayerProgress;
struct BuildingTemplate;
struct CollectionTemplate;

/// The kind of an element is its place in the collection. Buildings drop the first; offers and events give the others.
KAVRO_ENUM(CollectionItemType, item_house, item_active_1, item_active_2, item_active_3)

namespace CollectionHelper {

/// Whether the feature is open.
bool IsUnlocked(const GameData& gameData, const PlayerProgress& progress);
bool IsUnlocked(const PlayerProgress& progress, std::string_view collectionId);
std::vector<const CollectionTemplate*> GetUnlockedCollections(const GameData& gameData, const PlayerProgress& progress);
/// Quietly unlocks the default collections and those that completed quests have earned.
void HandleAlreadyUnlockedCollections(const GameData& gameData, PlayerProgress& progress);

bool CanAssembleCollection(const GameData& gameData, const PlayerProgress& progress, std::string_view id);
/// From 0 to 1.
float CollectionCompletedPercent(const GameData& gameData, const PlayerProgress& progress, std::string_view id);
bool IsCollectionElement(const GameData& gameData, std::string_view itemId);

std::optional<Reward> GetBuildingCollectionItemReward(const GameData& gameData, const PlayerProgress& progress,
                                                      std::string_view buildingId);
/// Certain while none of the element is held, and falling with the square of the share that is.
float GetBuildingCollectionItemRewardProbability(const GameData& gameData, const PlayerProgress& progress,
                                                 std::string_view buildingId);
const BuildingTemplate* GetBuildingWithCollectionItemReward(const GameData& gameData, std::string_view itemId);

// Both draw from the player's saved random source, and the draws stay spent when nothing comes of them.
std::optional<Reward> GenerateOfferCollectionReward(const GameData& gameData, PlayerProgress& progress, int count,
                                                    CollectionItemType mainActiveItem);
/// Favours the `activeSeasonal` collections, which the CollectionsManager lists.
std::optional<Reward> GenerateOfferSeasonalCollectionReward(std::span<const std::string> activeSeasonal,
                                                            const GameData& gameData, PlayerProgress& progress,
                                                            int count);

}  // namespace CollectionHelper

}  // namespace Kavro

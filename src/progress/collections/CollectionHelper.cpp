/*
 * Answers which collections are open and how complete they are, and picks collection items as
 * rewards for buildings and offers. Templates in the game data say what a collection requires,
 * while the progress supplies the item counts, the unlock flags and the random source. The offer
 * generators narrow a list of unlocked collections step by step, choose one, and then choose an
 * item in it. Besides drawing random numbers, only HandleAlreadyUnlockedCollections changes the
 * progress.
 */
#include "progress/collections/CollectionHelper.h"

#include <algorithm>
#include <iterator>

#include "core/random/RandomUtils.h"
#include "core/utils/Parsing.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/levels/Match3LevelsHelper.h"

namespace Kavro::CollectionHelper {

namespace {

using Collections = std::vector<const CollectionTemplate*>;

constexpr float SpareElementChance = 0.1f;
constexpr float AssembledCollectionChance = 0.2f;
constexpr float MainItemChance = 0.8f;
constexpr double ActiveSeasonChance = 0.8;
constexpr std::size_t ShortlistSize = 3;

// Takes the list by value, so the caller's list stays whole, and keeps the order of what remains.
// GenerateOfferCollectionReward relies on that order after sorting.
template <class Predicate>
Collections Where(Collections collections, Predicate predicate) {
    std::erase_if(collections, [&](const CollectionTemplate* collection) { return !predicate(*collection); });
    return collections;
}

/// Those that match, or all of them when none does.
template <class Predicate>
Collections Preferring(const Collections& collections, Predicate predicate) {
    const Collections matching = Where(collections, predicate);
    return matching.empty() ? collections : matching;
}

int Held(const PlayerProgress& progress, const Price& element) {
    return progress.Items.GetItemCount(element.ItemId);
}

// One element short is enough. A collection that requires nothing is never lacking.
bool IsLacking(const PlayerProgress& progress, const CollectionTemplate& collection) {
    return std::ranges::any_of(collection.RequiredItems,
                               [&](const Price& element) { return Held(progress, element) < element.Count; });
}

}  // namespace

bool IsUnlocked(const GameData& gameData, const PlayerProgress& progress) {
    const int levels =
        CommonUtils::GetInt(gameData.Templates().GetGameSetting(GameSettingId::CollectionsUnlockLevelCondition));
    // A completed tutorial keeps the feature open even if the level count falls short of the
    // setting.
    return Match3LevelsHelper::GetCompletedSagaLevelCount(progress) >= levels ||
           progress.TutorialsState.CollectionsNewTutorialCompleted;
}

bool IsUnlocked(const PlayerProgress& progress, std::string_view collectionId) {
    return progress.CollectionsState.GetCollectionState(collectionId).Unlocked;
}

// The pointers refer to templates held by the game data, so the list must not outlive it.
Collections GetUnlockedCollections(const GameData& gameData, const PlayerProgress& progress) {
    Collections unlocked;
    for (const CollectionTemplate& collection : gameData.Templates().GetAllCollections()) {
        if (IsUnlocked(progress, collection.Id)) unlocked.push_back(&collection);
    }
    return unlocked;
}

// Brings the unlock flags in line with quests that are already complete. It only ever sets flags,
// so running it again does no harm.
void HandleAlreadyUnlockedCollections(const GameData& gameData, PlayerProgress& progress) {
    progress.CollectionsState.UnlockDefaultCollections();

    for (const QuestState& quest : progress.Quests.States) {
        // The progress may name a quest that the templates do not have. It is skipped here because
        // the template is dereferenced below without a null test.
        if (quest.CompleteState != QuestCompleteState::Complete || !gameData.Templates().QuestExists(quest.Id))
            continue;

        for (const Reward& reward : gameData.Templates().GetQuestTemplate(quest.Id)->Rewards) {
            if (reward.Type == RewardType::UnlockCollection)
                progress.CollectionsState.GetCollectionState(reward.Id).Unlocked = true;
        }
    }
}

bool CanAssembleCollection(const GameData& gameData, const PlayerProgress& progress, std::string_view id) {
    const CollectionTemplate* collection = gameData.Templates().GetCollectionTemplate(id);
    return collection && !IsLacking(progress, *collection);
}

// Gives a share from 0 to 1, not a number up to 100. An unknown id gives 0, and a collection that
// requires nothing gives 1.
float CollectionCompletedPercent(const GameData& gameData, const PlayerProgress& progress, std::string_view id) {
    const CollectionTemplate* collection = gameData.Templates().GetCollectionTemplate(id);
    if (!collection) return 0;

    int gathered = 0;
    int required = 0;
    for (const Price& element : collection->RequiredItems) {
        // Capped for each element, so a surplus of one does not make up for a lack of another.
        // With 2 and 3 required and 5 and 1 held, it adds 2 and 1, a share of 3/5 = 0.6.
        gathered += std::min(std::max(Held(progress, element), 0), element.Count);
        required += element.Count;
    }
    return required > 0 ? static_cast<float>(gathered) / static_cast<float>(required) : 1;
}

bool IsCollectionElement(const GameData& gameData, std::string_view itemId) {
    return std::ranges::any_of(gameData.Templates().GetAllCollections(),
                               [itemId](const CollectionTemplate& collection) {
                                   return std::ranges::count(collection.RequiredItems, itemId, &Price::ItemId) > 0;
                               });
}

std::optional<Reward> GetBuildingCollectionItemReward(const GameData& gameData, const PlayerProgress& progress,
                                                      std::string_view buildingId) {
    const BuildingTemplate* building = gameData.Templates().GetBuildingTemplate(buildingId);
    // This is the test for the whole feature, not for the collection that the item belongs to.
    if (!building || building->HouseElement.empty() || !IsUnlocked(gameData, progress)) return std::nullopt;
    return Reward(RewardType::Item, building->HouseElement, 1);
}

float GetBuildingCollectionItemRewardProbability(const GameData& gameData, const PlayerProgress& progress,
                                                 std::string_view buildingId) {
    const std::optional<Reward> drop = GetBuildingCollectionItemReward(gameData, progress, buildingId);
    if (!drop) return 0;

    const auto held = static_cast<float>(progress.Items.GetItemCount(drop->Id));
    float needed = 0;
    for (const CollectionTemplate* collection : GetUnlockedCollections(gameData, progress)) {
        for (const Price& element : collection->RequiredItems) {
            // Several unlocked collections may require the same item, so their counts add up.
            // Locked collections add nothing.
            if (element.ItemId == drop->Id) needed += static_cast<float>(element.Count);
        }
    }
    // The chance falls slowly at first and faster near the goal. With 4 needed, holding 0 gives 1,
    // holding 2 gives 1 - 4/16 = 0.75 and holding 3 gives 0.4375; from 4 on it is
    // SpareElementChance. That also covers an item no unlocked collection needs, so with a held
    // count of zero or more the division never has a zero divisor.
    return needed > held ? 1 - held * held / (needed * needed) : SpareElementChance;
}

// Returns the first match when several buildings give the item, as a pointer into the game data's
// own list, or null when none does.
const BuildingTemplate* GetBuildingWithCollectionItemReward(const GameData& gameData, std::string_view itemId) {
    const auto& buildings = gameData.Templates().GetAllBuildingsTemplates();
    const auto found = std::ranges::find(buildings, itemId, &BuildingTemplate::HouseElement);
    return found == buildings.end() ? nullptr : &*found;
}

std::optional<Reward> GenerateOfferCollectionReward(const GameData& gameData, PlayerProgress& progress, int count,
                                                    CollectionItemType mainActiveItem) {
    using enum CollectionItemType;
    if (count == 0 || mainActiveItem == item_house) return std::nullopt;

    IRandom& random = *progress.Random;
    // Drawn before the pool is built, so an empty pool still uses up one random number, while the
    // early return above uses none.
    const bool isForAssembled = random.NextDouble() <= AssembledCollectionChance;

    Collections pool =
        Where(GetUnlockedCollections(gameData, progress), [](const auto& collection) { return !collection.Seasonal; });
    if (pool.empty()) return std::nullopt;

    // Keeps the collections that were assembled before, or those that never were, as the draw
    // decided. If that group is empty, the whole pool stays, so the draw is a preference and not a
    // condition.
    pool = Preferring(pool, [&](const CollectionTemplate& collection) {
        return (progress.CollectionsState.GetCollectionState(collection.Id).CollectedTimes > 0) == isForAssembled;
    });
    // Puts the collections whose first required item is least gathered in front: 1 of 4 (0.25)
    // comes before 2 of 4 (0.5). The id breaks ties, so the order does not depend on that of the
    // templates. Each collection here must have at least one required item.
    std::ranges::stable_sort(pool, {}, [&](const CollectionTemplate* collection) {
        const Price& houseElement = collection->RequiredItems.front();
        return std::pair(
            static_cast<float>(Held(progress, houseElement)) / static_cast<float>(std::max(houseElement.Count, 1)),
            collection->Id);
    });
    pool = Preferring(pool, [&](const CollectionTemplate& collection) { return IsLacking(progress, collection); });
    // Only ever shortens the list; without the min, a pool of two would grow by a null pointer
    // that could then be chosen.
    pool.resize(std::min(pool.size(), ShortlistSize));
    const CollectionTemplate* chosen = RandomUtils::GetRandomElementFromList(random, pool);

    CollectionItemType kind = mainActiveItem;
    // About one time in five the reward switches to another of the three active kinds. The main
    // one is erased first so that it cannot be drawn again.
    if (random.NextDouble() > MainItemChance) {
        std::vector others{item_active_1, item_active_2, item_active_3};
        std::erase(others, mainActiveItem);
        kind = RandomUtils::GetRandomElementFromList(random, others);
    }

    // The enumerator's value serves as the position in RequiredItems, so the order of a template's
    // items has to match the enum. A collection too short for the chosen kind gives no reward.
    const auto index = static_cast<std::size_t>(kind);
    if (index >= chosen->RequiredItems.size()) return std::nullopt;
    return Reward(RewardType::Item, chosen->RequiredItems[index].ItemId, count);
}

std::optional<Reward> GenerateOfferSeasonalCollectionReward(std::span<const std::string> activeSeasonal,
                                                            const GameData& gameData, PlayerProgress& progress,
                                                            int count) {
    if (count == 0) return std::nullopt;

    const Collections seasonal =
        Where(GetUnlockedCollections(gameData, progress), [](const auto& collection) { return collection.Seasonal; });
    if (seasonal.empty()) return std::nullopt;

    IRandom& random = *progress.Random;
    Collections pool = seasonal;
    // The draw stands first in the condition, so a number is used even when no season is active.
    // Swapping the two would shift the later draws.
    if (random.NextDouble() < ActiveSeasonChance && !activeSeasonal.empty()) {
        pool = Where(seasonal,
                     [&](const auto& collection) { return std::ranges::count(activeSeasonal, collection.Id) > 0; });
    }
    pool = Preferring(pool, [&](const CollectionTemplate& collection) { return IsLacking(progress, collection); });
    // The pool is empty when none of the active seasonal collections is unlocked. The choice then
    // falls back on all unlocked seasonal ones.
    const CollectionTemplate* chosen = RandomUtils::GetRandomElementFromList(random, pool.empty() ? seasonal : pool);

    std::vector<float> missingShares;
    for (const Price& element : chosen->RequiredItems) {
        const auto missing = static_cast<float>(element.Count - Held(progress, element));
        // An element's weight is the share still missing: 1 of 4 held gives 0.75, and 4 or more
        // held gives 0. The clamp keeps a surplus from producing a negative weight, and the max
        // avoids dividing by zero.
        missingShares.push_back(std::clamp(missing / static_cast<float>(std::max(element.Count, 1)), 0.0f, 1.0f));
    }
    return Reward(RewardType::Item,
                  chosen->RequiredItems[RandomUtils::GetRandomIndexWithWeight(random, missingShares)].ItemId, count);
}

}  // namespace Kavro::CollectionHelper

/*
 * Builds the list of collection cards from the player's progress and from the cards that a season
 * has registered by collection name. CreateSlots makes the cards as children of the given
 * container and returns their handles in display order. A registration moves an unlocked
 * collection to the top, and supplies a card of its own for one that is still locked.
 */
#include "town/collections/CollectionsManager.h"

#include <algorithm>
#include <tuple>

#include "progress/collections/CollectionHelper.h"
#include "session/GameSession.h"
#include "town/collections/CollectionSlot.h"

namespace Kavro {

void CollectionsManager::AddSeasonalCollection(const std::string& name, Template slotTemplate,
                                               Callback<CollectionSlot&> initializeCallback) {
    _seasonalSlots[name] = {std::move(slotTemplate), std::move(initializeCallback)};
}

std::vector<std::string> CollectionsManager::SeasonalCollections() const {
    std::vector<std::string> names;
    for (const auto& [name, slot] : _seasonalSlots) names.push_back(name);
    return names;
}

std::vector<Handle<CollectionSlot>> CollectionsManager::CreateSlots(const Template& slotTemplate, Node& container) {
    const GameData& gameData = _gameSession.GameData;
    const PlayerProgress& progress = _gameSession.PlayerProgress();

    std::vector<Handle<CollectionSlot>> slots;
    const auto addCard = [&](const CollectionTemplate& collection) {
        slots.emplace_back(slotTemplate.Instantiate<CollectionSlot>(&container))->Initialize(_gameSession, collection);
    };

    if (!progress.TutorialsState.CollectionsNewTutorialCompleted) {
        if (const CollectionTemplate* first = gameData.Templates().GetCollectionTemplate("collection_1"))
            addCard(*first);
        return slots;
    }

    std::vector<const CollectionTemplate*> unlocked = CollectionHelper::GetUnlockedCollections(gameData, progress);
    // Tuples sort by their first difference, and false comes before true, so registered
    // collections lead. The percentage is negated to put the highest first: 80 and 30 become -80
    // and -30. Equal ones go by id.
    std::ranges::stable_sort(unlocked, {}, [&](const CollectionTemplate* collection) {
        const std::string& id = collection->Id;
        return std::tuple(!_seasonalSlots.contains(id),
                          -CollectionHelper::CollectionCompletedPercent(gameData, progress, id), id);
    });
    for (const CollectionTemplate* collection : unlocked) addCard(*collection);

    // A season's collection that is not the player's yet is advertised by its own card.
    for (const auto& [name, seasonal] : OrderedMap(_seasonalSlots)) {
        if (std::ranges::count(unlocked, name, &CollectionTemplate::Id) > 0) continue;

        CollectionSlot& card = seasonal.Card.Instantiate<CollectionSlot>(&container);
        seasonal.Initialize(card);
        card.GetNode().SetAsFirstSibling();
        // Mirrors SetAsFirstSibling: the first handle has to stay the topmost card, since the
        // panel's tutorial locators use it.
        slots.insert(slots.begin(), card);
    }
    return slots;
}

}  // namespace Kavro

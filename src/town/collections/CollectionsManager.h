// Makes the cards of the collections list, and keeps the special cards that a running season has registered.
#pragma once

#include <string>
#include <vector>

#include "core/managers/ManagersHub.h"
#include "core/utils/OrderedMap.h"
#include "platform/base/Callback.h"
#include "platform/templates/Template.h"

namespace Kavro {

class CollectionSlot;
class GameSession;

class CollectionsManager : public IManager {
public:
    explicit CollectionsManager(GameSession& gameSession) : _gameSession(gameSession) {}

    /// The callback fills each card that is made from the template. A second call for a name replaces the first.
    void AddSeasonalCollection(const std::string& name, Template slotTemplate,
                               Callback<CollectionSlot&> initializeCallback);
    void RemoveSeasonalCollection(const std::string& name) { _seasonalSlots.erase(name); }
    std::vector<std::string> SeasonalCollections() const;

    /// From the top down: the season's collection, then those nearest to completion. Until the collections tutorial
    /// is done there is only the card that it explains.
    std::vector<Handle<CollectionSlot>> CreateSlots(const Template& slotTemplate, Node& container);

private:
    struct SeasonalSlot {
        Template Card;
        Callback<CollectionSlot&> Initialize;
    };

    GameSession& _gameSession;
    OrderedMap<std::string, SeasonalSlot> _seasonalSlots;
};

}  // namespace Kavro

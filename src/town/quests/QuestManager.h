// Watches the current quest: it plays the story when a material is gathered or the quest is done, and reports both.
#pragma once

#include <span>
#include <string>

#include "core/events/GlobalEventManager.h"
#include "core/managers/ManagersHub.h"
#include "progress/items/ItemEvents.h"
#include "progress/town/TownEvents.h"

namespace Kavro {

class GameSession;

class QuestManager : public IManager,
                     public ISubscriber<ItemsCountWillChangeEvent>,
                     public ISubscriber<ItemsCountChangedEvent>,
                     public ISubscriber<ItemCountChangedEvent>,
                     public ISubscriber<QuestStateChangedEvent> {
public:
    explicit QuestManager(GameSession& gameSession) : _gameSession(gameSession) { Subscribe(); }

    void ShowIntroCutscene(const std::string& buildingId);

    void OnEvent(const ItemsCountWillChangeEvent&) override { _itemsWillChange = true; }
    void OnEvent(const ItemsCountChangedEvent& e) override;
    void OnEvent(const ItemCountChangedEvent& e) override;
    void OnEvent(const QuestStateChangedEvent& e) override;

private:
    // A house of a later town has its story in that town's content.
    void ShowHouseCutscene(const std::string& cutscene, const std::string& buildingId);
    void OnItemsChanged(std::span<const ItemChange> changes, const ItemChangeReason& reason);

    GameSession& _gameSession;
    /// The single changes of a batch are left to the event that closes it.
    bool _itemsWillChange = false;
};

}  // namespace Kavro

// The collections tab of the side panel: its button with the two marks, and the list of cards.
#pragma once

#include <vector>

#include "platform/controls/ScrollView.h"
#include "progress/town/TownEvents.h"
#include "town/collections/CollectionSlot.h"
#include "town/settings/SettingsTab.h"

namespace Kavro {

/// Shows a gift while a collection can be assembled unseen, else an alert while anything is unseen.
class CollectionsTab : public SettingsTab,
                       public ISubscriber<CollectionChangedEvent>,
                       public ISubscriber<ItemsCountChangedEvent> {
public:
    void Initialize(GameSession& gameSession) override;
    bool IsUnlocked(GameSession& gameSession) const override;
    void SetState(SettingsTabState state) override;

    void OnEvent(const CollectionChangedEvent&) override { UpdateAlerts(); }
    void OnEvent(const ItemsCountChangedEvent&) override { UpdateAlerts(); }

private:
    void OnEnable() override;
    void OnDisable() override { Unsubscribe(); }
    void UpdateAlerts();

    Ref<Node> _alert{this, "alert"};
    Ref<Node> _gift{this, "gift"};
    GameSession* _gameSession = nullptr;
};

class CollectionsPanel : public SettingsTabContent {
public:
    void Initialize(GameSession& gameSession, SettingsTab&) override { _gameSession = &gameSession; }
    void Open(float delay) override;
    /// Builds the cards anew and goes to the top.
    void UpdateList();

    const std::vector<Handle<CollectionSlot>>& Slots() const { return _slots; }

    // For the tutorial, which explains the first card. They throw while the list is empty.
    Node& FirstRequiredItemLocator() const { return _slots.at(0)->RequiredItemLocator(); }
    Node& FirstItemRewardLocator() const { return _slots.at(0)->RewardLocator(); }
    Node& FirstItemIconLocator() const { return _slots.at(0)->IconLocator(); }
    Node& FirstItemAssembleLocator() const { return _slots.at(0)->AssembleLocator(); }
    bool FirstItemCanBeAssembled() const { return !_slots.empty() && _slots.front()->CanAssemble(); }

private:
    Ref<ScrollView> _scrollRect{this, "cards"};
    GameSession* _gameSession = nullptr;
    std::vector<Handle<CollectionSlot>> _slots;
};

}  // namespace Kavro

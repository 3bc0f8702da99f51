// The News tab of the side panel: its button with the marks of what waits, and one list of what waits for the player,
// the lives that clan members and friends sent and asked for, and the news messages.
#pragma once

#include <map>

#include "platform/controls/ScrollView.h"
#include "progress/clans/ClanLivesEvents.h"
#include "progress/offers/OfferStateBase.h"
#include "social/lives/ILifeGifts.h"
#include "town/screen/TownScreenEvents.h"
#include "town/settings/SettingsTab.h"
#include "ui/texts/LocalizedText.h"

namespace Kavro {

class GiftsManager;

enum class NewsTabIcon { None, Alert, Gift, Lives };

class INewsMessages;

class NewsTab : public SettingsTab,
                public ISubscriber<GiftsUpdateEvent>,
                public ISubscriber<OfferStartedEvent>,
                public ISubscriber<OfferModelCreatedEvent>,
                public ISubscriber<ClanLivesUpdatedEvent> {
public:
    void Initialize(GameSession& gameSession) override;
    void SetState(SettingsTabState state) override;
    void UpdateAlerts();
    void OnEvent(const GiftsUpdateEvent&) override { UpdateAlerts(); }
    void OnEvent(const OfferStartedEvent& e) override;
    void OnEvent(const OfferModelCreatedEvent& e) override;
    void OnEvent(const ClanLivesUpdatedEvent&) override { UpdateAlerts(); }

    // Which mark shows, for the tutorial that points at it.
    NewsTabIcon TabIcon = NewsTabIcon::None;

private:
    void OnDoDestroy() override { Unsubscribe(); }

    Ref<Node> _newsBadge{this, "newsBadge"};
    Ref<Node> _giftBadge{this, "giftBadge"};
    Ref<Node> _livesBadge{this, "livesBadge"};
    GameSession* _gameSession = nullptr;
};

// A long list of news makes the items of only the messages in and near the view; the others hold their place with
// spacers of their items' height, so that the list scrolls as far, and each becomes an item as it comes near.
class NewsMessagesUI : public SettingsTabContent {
public:
    void Initialize(GameSession& gameSession, SettingsTab& tab) override;
    void Open(float) override { ShowList(); }
    void ShowList();
    void Hide() override;
    /// Brings the message's item into view and unfolds it; nothing without one.
    void ScrollToMessage(const std::string& messageId);
    Node* GetMessageItemById(const std::string& messageId) const;
    /// How many message items the list has made since it was last opened.
    int MessageItemsMade() const { return _itemsMade; }

protected:
    void Update() override;

private:
    // A run of messages without items yet, shown by one spacer.
    struct Pending {
        size_t first = 0, last = 0;
        Handle<Node> spacer;
    };

    void Rebuild();
    void AddMessages(Node& list);
    void MakeItemsNearView();
    float PendingHeight(size_t first, size_t last) const;
    Node& MakeSpacer(Node& list, size_t first, size_t last, int siblingIndex);
    // Gives the messages first..last-1 of a pending run their items; returns the first of them.
    Node& MakeItems(size_t run, size_t first, size_t last);
    template <class Item>
    Item& AddItem(Ref<Node>& itemTemplate);
    void CheckEmpty();

    Ref<Node> _noNewsPanel{this, "noNewsPanel"};
    Ref<Node> _newsPanel{this, "newsPanel"};
    Ref<ScrollView> _scroll{this, "newsScroll"};
    Ref<Node> _askedTemplate{this, "askedTemplate"};
    Ref<Node> _sentTemplate{this, "sentTemplate"};
    Ref<Node> _clanTemplate{this, "clanTemplate"};
    Ref<LocalizedText> _noNewsText{this, "noNewsText"};
    Ref<Node> _flightHolder{this, "flightHolder"};

    GameSession* _gameSession = nullptr;
    GiftsManager* _gifts = nullptr;
    INewsMessages* _messages = nullptr;
    bool _isShown = false;

    std::vector<std::string> _messageIds, _sizeKeys;
    std::map<std::string, float> _itemHeights;
    std::vector<Pending> _pending;
    float _gap = 0;
    int _itemsMade = 0;
};

}  // namespace Kavro

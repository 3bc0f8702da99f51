// The News tab of the side panel: its button with the marks of what waits, and one list of what waits for the player,
// the lives that clan members and friends sent and asked for, and the news messages.
#pragma once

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

class NewsMessagesUI : public SettingsTabContent {
public:
    void Initialize(GameSession& gameSession, SettingsTab& tab) override;
    void Open(float) override { ShowList(); }
    void ShowList();
    void Hide() override;
    /// Brings the message's item into view and unfolds it; nothing without one.
    void ScrollToMessage(const std::string& messageId);
    Node* GetMessageItemById(const std::string& messageId) const;

private:
    void Rebuild();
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
};

}  // namespace Kavro

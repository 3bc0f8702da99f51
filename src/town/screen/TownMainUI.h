// The window that lies over the town's map.
#pragma once

#include "core/states/FSM.h"
#include "progress/levels/LevelEvents.h"
#include "town/screen/MainUIBase.h"

namespace Kavro {

class TownMainUI : public MainUIBase,
                   public ISubscriber<BuildingStateChangedEvent>,
                   public ISubscriber<NextLevelIdChanged>,
                   public ISubscriber<QuestStateChangedEvent>,
                   public ISubscriber<OfferStartedEvent>,
                   public ISubscriber<OnGameStateEnterEvent> {
public:
    // For the features that have a spot of their own on the screen: called whenever what they show there may have
    // changed.
    static Signal<TownMainUI&>& RefreshingSpots();

    void Initialize();

    UniversalButton& QuestButton() const { return *_questBtn; }
    Node& BPLocator() const { return *_bpLocator; }
    Node& ClansSlot() const { return *_clanSlot; }

    void OnEvent(const BuildingStateChangedEvent&) override { Initialize(); }
    void OnEvent(const NextLevelIdChanged&) override { Initialize(); }
    void OnEvent(const QuestStateChangedEvent&) override { InitializeQuestBtn(); }
    void OnEvent(const ItemCountChangedEvent& e) override;
    void OnEvent(const OfferStartedEvent&) override { RefreshingSpots()(*this); }
    void OnEvent(const OnGameStateEnterEvent& e) override;

private:
    MainUIReason GetMainUIReason() const override { return MainUIReason::Town; }
    void OnShow() override;
    void OnOffersChanged() override;
    void HandleDeviceExitButton() override;

    void InitializeQuestBtn();
    void OnQuestBtnClicked();
    void OnCompletedQuestButtonClicked();

    Ref<UniversalButton> _questBtn{this, "questButton"};
    Ref<Node> _questGiftIcon{this, "questGift"};
    Ref<Node> _questCompletedIcon{this, "questCompleted"};
    Ref<Node> _bpLocator{this, "passSpot"};
    Ref<Node> _clanSlot{this, "clanSpot"};
};

}  // namespace Kavro

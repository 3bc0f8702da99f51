// The window that lies over the town's map.
#pragma once

#include <functional>

#include "core/states/FSM.h"
#include "progress/levels/LevelEvents.h"
#include "town/screen/MainUIBase.h"

namespace Kavro {

class PlayerProgress;

class TownMainUI : public MainUIBase,
                   public ISubscriber<BuildingStateChangedEvent>,
                   public ISubscriber<NextLevelIdChanged>,
                   public ISubscriber<QuestStateChangedEvent>,
                   public ISubscriber<OfferStartedEvent>,
                   public ISubscriber<ShowOfferIconArrowEvent>,
                   public ISubscriber<OnGameStateEnterEvent> {
public:
    // The running season's icon for the pass's spot, placed under the spot by the battle pass, which keeps the one it
    // placed before when it is the same season's. None while no season runs.
    struct SeasonIcon {
        IconSlotBase* Icon = nullptr;
        std::string OfferId;
    };
    using SeasonIconSource = std::function<SeasonIcon(GameSession&, Node& spot)>;
    static SeasonIconSource& SeasonIcons();
    // Whether an offer that starts is a season, which the pass's spot then shows.
    static std::function<bool(const OfferStateBase&)>& IsSeason();

    // The pass opens once the last restored building of the town is the one that the design data names, or a later
    // one.
    static bool IsBattlePassUnlocked(const GameData& gameData, const PlayerProgress& progress);

    // For the features that have a spot of their own on the screen: called whenever the screen is initialised, on
    // a change of the town's buildings or levels.
    static Signal<TownMainUI&>& RefreshingSpots();

    void Initialize();

    UniversalButton& QuestButton() const { return *_questBtn; }
    Node& BPLocator() const { return *_bpLocator; }
    Node& ClansSlot() const { return *_clanSlot; }

    void OnEvent(const BuildingStateChangedEvent&) override { Initialize(); }
    void OnEvent(const NextLevelIdChanged&) override { Initialize(); }
    void OnEvent(const QuestStateChangedEvent&) override { InitializeQuestBtn(); }
    void OnEvent(const OfferStartedEvent&) override;
    void OnEvent(const ShowOfferIconArrowEvent& e) override;
    void OnEvent(const OnGameStateEnterEvent& e) override;

private:
    MainUIReason GetMainUIReason() const override { return MainUIReason::Town; }
    void OnShow() override;
    void OnOffersChanged() override;
    void HandleDeviceExitButton() override;

    void InitializeQuestBtn();
    void OnQuestBtnClicked();
    void OnCompletedQuestButtonClicked();
    void InitializeBattlePass();

    Ref<UniversalButton> _questBtn{this, "questButton"};
    Ref<Node> _questGiftIcon{this, "questGift"};
    Ref<Node> _questCompletedIcon{this, "questCompleted"};
    Ref<Node> _bpLocator{this, "passSpot"};
    Ref<IconSlotBPLocked> _bpSlotLocked{this, "bpLocked"};
    Ref<Node> _clanSlot{this, "clanSpot"};
    Ref<Node> _offersRect{this, "offersRect"};
    Handle<IconSlotBase> _seasonIcon;
    std::string _seasonOfferId;
};

}  // namespace Kavro

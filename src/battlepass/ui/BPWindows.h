// The battle pass's windows: the pass itself (its tasks and its road of reward levels), the gold pass, a taken
// reward, the season's rewards, the season complete, the rules, and the pass's icon in the town.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battlepass/BPModel.h"
#include "battlepass/ui/BPProgressBar.h"
#include "battlepass/ui/BPTasksPanel.h"
#include "platform/controls/ProgressBars.h"
#include "platform/controls/ScrollView.h"
#include "shop/ShopEvents.h"
#include "town/icons/IconSlots.h"
#include "ui/queues/BaseQueueAction.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/texts/LocalizedText.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class GameData;
class ProgressBarFilled;
class SimpleRewardsPanel;

/// The pass's window over its map: the season's header, the tabs, and the tasks. The rewards tab uncovers the map.
/// One layout of the pass window, for portrait or for landscape. Both are filled and kept up together; the one that
/// fits the screen is shown.
class BPMainPanel : public Component,
                    public ISubscriber<InAppPurchaseCompletedEvent>,
                    public ISubscriber<BPRewardTakenEvent>,
                    public ISubscriber<BPScoreCollectedEvent> {
public:
    void Initialize(GameSession& gameSession, std::shared_ptr<BPModel> model, Node* coinTarget);
    bool CanClose() const;
    void ShowTasks();
    void ShowRewards();
    /// Fills the tasks tab anew, as it stands now.
    void RefillTasks();
    void OnProgressAnimationCompletedEvent() { SetButtonsEnabled(true); }
    void InitializeIntro();
    void OnIntroCompleted();
    void ScrollToWeeklyTasks();
    void InitializeGoldPass();
    void UpdateRewardsSticker();
    void InitTimer();
    void UpdateTimer();
    void OnInfo();
    void OnClose();
    void OnGoldPass();
    void OnTasksTab();
    void OnMapTab();

    /// Where the window's one score bar stands while this layout is shown.
    Node& ProgressBarRoot() const { return *_progressBar; }
    Node& TasksButton() const { return _tasksButton->GetNode(); }

    void OnEvent(const InAppPurchaseCompletedEvent&) override;
    void OnEvent(const BPRewardTakenEvent&) override { UpdateRewardsSticker(); }
    void OnEvent(const BPScoreCollectedEvent&) override { UpdateRewardsSticker(); }

protected:
    void OnEnable() override;
    void OnDisable() override { Unsubscribe(); }

private:
    void SelectTab(int tab);
    // While the score bar catches up with collected points, the window can be neither left nor switched.
    void SetButtonsEnabled(bool enabled);

    Ref<LocalizedText> _title{this, "title"};
    Ref<LocalizedText> _timerTitle{this, "seasonTimerTitle", RefNeed::Optional};
    Ref<LocalizedText> _timerText{this, "timer"};
    Ref<UniversalButton> _closeButton{this, "closeButton"};
    Ref<UniversalButton> _infoButton{this, "infoButton"};
    Ref<UniversalButton> _tasksButton{this, "tasksTab"};
    Ref<UniversalButton> _rewardsButton{this, "rewardsTab"};
    Ref<LocalizedText> _tasksActiveText{this, "tasksActiveText"};
    Ref<LocalizedText> _tasksPassiveText{this, "tasksPassiveText"};
    Ref<LocalizedText> _rewardsActiveText{this, "rewardsActiveText"};
    Ref<LocalizedText> _rewardsPassiveText{this, "rewardsPassiveText"};
    Ref<Node> _tasksTab{this, "tasksPage"};
    Ref<Node> _rewardsTab{this, "rewardsPage"};
    Ref<BPTasksPanel> _tasksPanel{this, "tasksPanel"};
    Ref<Node> _progressBar{this, "progressBarRoot"};
    Ref<UniversalButton> _goldPassButton{this, "goldPassButton"};
    Ref<Node> _rewardsStickerRoot{this, "rewardsStickerRoot"};
    Ref<Node> _rewardsSticker{this, "rewardsStickerBadge"};
    Ref<LocalizedText> _rewardsStickerText{this, "rewardsSticker"};

    GameSession* _gameSession = nullptr;
    std::shared_ptr<BPModel> _model;
    Handle<Node> _coinTarget;
    bool _switching = false, _intro = false;
    Owner _timerOwner;
};

/// The pass window over the map: the header, the tabs, the tasks and the score bar, in the layout of the orientation.
class BPMainUI : public UIPopupBase, public ISubscriber<BPProgressAnimationCompletedEvent> {
public:
    void Initialize(GameSession& gameSession, std::shared_ptr<BPModel> model);
    void HandleTabs();
    // Both switch the window and tell the screen.
    void ShowTasks();
    void ShowMap();
    // The screen tells of a tab change.
    void OnTabChanged(int tab);
    void InitializeIntro();
    void OnIntroCompleted();
    void ScrollToWeeklyTasks();
    bool CanClose() const { return ShownPanel().CanClose(); }
    void HandleOrientation();
    /// The layout that the screen shows now.
    BPMainPanel& ShownPanel() const;

    void OnEvent(const BPProgressAnimationCompletedEvent&) override;

protected:
    void OnOrientationChange(MobileOrientation) override { HandleOrientation(); }
    void HandleDeviceExitButton() override;

private:
    Ref<BPMainPanel> _verticalPanel{this, "verticalPanel"};
    Ref<BPMainPanel> _hozirontalPanel{this, "horizontalPanel"};
    Ref<BPProgressBar> _progressBar{this, "progressBar"};
    std::shared_ptr<BPModel> _model;
    bool _filled = false;
};

/// Sells the gold pass, at its sale price while a sale window runs.
class BPGoldPassUI : public UIPopupBase,
                     public ISubscriber<InAppPurchaseFinishedEvent>,
                     public ISubscriber<InAppPurchaseRefusedEvent>,
                     public ISubscriber<InAppManagerInitializedEvent> {
public:
    /// One entry of the list of gold rewards: a single reward, or a chest that stands for a whole level.
    struct BPGoldReward {
        bool IsFutureReward = false;
        bool IsChest = false;
        std::vector<Kavro::Reward> Rewards;
        Kavro::Reward Reward;
    };

    void Initialize(const GameData& gameData, std::shared_ptr<BPModel> model, bool isLastChance, bool inTown);

    /// The gold row's levels not taken yet, as entries; a level ahead of the score is a future one.
    static std::vector<BPGoldReward> GetGoldRewards(const BPConfig& config, const BPStateData& state);
    /// The same rewards of the reached levels, and of those ahead, as one entry each; then the chests. What the list
    /// does not show (other kinds, collections already owned) is left out.
    static std::vector<BPGoldReward> GroupRewards(const std::vector<BPGoldReward>& rewards,
                                                  const PlayerProgress& progress);
    /// Reached before ahead; then collections, chests, boosters and tricks, lives, and the rest.
    static void SortRewards(std::vector<BPGoldReward>& rewards, const GameData& gameData);

    /// How far a scroll button moves the list.
    static constexpr float SCROLL_BY = 600;
    /// Where a press of the next or the previous button takes a list scrolled to offset of range.
    static float ScrollTarget(float offset, float range, bool right);

    void OnEvent(const InAppPurchaseFinishedEvent& e) override;
    // A click that never reached the store gives the window back.
    void OnEvent(const InAppPurchaseRefusedEvent& e) override {
        if (e.ProductId == _productId) SetInteractable(true);
    }
    void OnEvent(const InAppManagerInitializedEvent&) override { InitBuyButton(); }

    /// Whether a screen of that size takes the stacked layout rather than the one side by side.
    static bool IsVerticalLayout(Vec2 screen) { return screen.x / std::max(screen.y, 1.0f) < 1.5f; }

protected:
    void Update() override;
    void OnOrientationChange(MobileOrientation) override { HandleOrientation(); }

private:
    void HandleOrientation();
    void InitBuyButton();
    void UpdateTimers();
    void Scroll(bool right);
    std::string Cohort() const;

    Ref<LocalizedText> _descriptionText{this, "description"};
    Ref<LocalizedText> _timerText{this, "timer"};
    Ref<Node> _timerIcon{this, "timerIcon", RefNeed::Optional};
    Ref<UniversalButton> _buyButton{this, "buyButton"};
    Ref<UniversalButton> _infoButton{this, "infoButton"};
    Ref<ScrollView> _rewardsScrollPanel{this, "rewardsScroll"};
    Ref<UniversalButton> _prevRewardsButton{this, "prevRewardsButton"};
    Ref<UniversalButton> _nextRewardsButton{this, "nextRewardsButton"};
    Ref<Node> _commonRewardTemplate{this, "commonRewardTemplate"};
    Ref<Node> _collectionTemplate{this, "collectionTemplate"};
    Ref<Node> _goldChestTemplate{this, "goldChestTemplate"};
    Ref<Node> _saleHeader{this, "saleHeaderBlock"};
    Ref<Node> _sale{this, "sale"};
    Ref<LocalizedText> _saleHeaderText{this, "saleHeader"};
    Ref<LocalizedText> _saleAmountText{this, "saleAmount"};
    Ref<LocalizedText> _saleDescriptionText{this, "saleDescription"};
    Ref<LocalizedText> _saleTimerText{this, "saleTimer"};
    Ref<Node> _driverVertical{this, "driverVertical"};
    Ref<Node> _driverHorizontal{this, "driverHorizontal"};
    Ref<Node> _info{this, "info"};
    Ref<Node> _offer{this, "offer"};
    Ref<Node> _lastChance{this, "lastChance"};
    Ref<LocalizedText> _lastChanceTitle{this, "lastChanceTitle"};
    Ref<LocalizedText> _lastChanceTimer{this, "lastChanceTimer"};

    std::shared_ptr<BPModel> _model;
    std::string _productId;
    bool _inTown = false;
    bool _isLastChance = false;
    std::int64_t _enterTime = 0;
    Owner _timerOwner;
};

/// One layout of the rules: the three steps and their notes.
class BPInfoPopupPanel : public Component {
public:
    void Initialize(const std::string& id);

    Ref<LocalizedText> Step1{this, "step1"};
    Ref<LocalizedText> Step2{this, "step2"};
    Ref<LocalizedText> Step2_1{this, "step2_1"};
    Ref<LocalizedText> Step3{this, "step3"};
    Ref<LocalizedText> Step3_1{this, "step3_1"};
    Ref<LocalizedText> Description{this, "description"};
};

/// The rules of the pass, in the layout of the orientation.
class BPInfoPopupUI : public UIPopupBase {
public:
    void Initialize(const std::string& offerId);
    void HandleOrientation();

protected:
    void OnOrientationChange(MobileOrientation) override { HandleOrientation(); }

private:
    Ref<BPInfoPopupPanel> _verticalPanel{this, "verticalPanel"};
    Ref<BPInfoPopupPanel> _hozirontalPanel{this, "horizontalPanel"};
};

/// What the gold pass gives.
class BPGoldPassInfoUI : public UIPopupBase {
public:
    void Initialize(const std::string& offerId);
};

/// The one reward that a level taken on the map gave.
class BPRewardUI : public UIPopupBase {
public:
    void Initialize(const GameData& gameData, const std::string& offerId, const Reward& reward);

private:
    Ref<LocalizedText> _continueText{this, "continueText"};
    Ref<RewardSlot> _rewardSlot{this, "rewardSlot"};
};

/// The levels left untaken at the season's end, given at once.
class BPSeasonRewardUI : public UIPopupBase {
public:
    void Initialize(const std::string& offerId, bool goldRewards, const std::vector<Reward>& rewards, Action closed);
    /// Items and lives, then the unlimited ones, then the collections not yet unlocked; one entry for each id.
    static std::vector<Reward> GroupRewards(const PlayerProgress& progress, const std::vector<Reward>& rewards);

private:
    void OnClose();
    // A copy of the template for the reward, whose icon flies in from the chest a moment later.
    void CreateReward(const Reward& reward);

    Ref<LocalizedText> _description{this, "description"};
    Ref<LocalizedText> _note{this, "note"};
    Ref<LocalizedText> _continueText{this, "continueText"};
    Ref<Node> _origin{this, "origin"};
    Ref<Node> _woodChest{this, "woodChest"};
    Ref<Node> _goldChest{this, "goldChest"};
    Ref<RewardSlot> _rewardTemplate{this, "rewardTemplate"};
    Action _callback;
};

/// The top of the road is reached.
class BPWinUI : public UIPopupBase {
public:
    void Initialize(const std::shared_ptr<BPStateData>& state);

private:
    Ref<LocalizedText> _descriptionText{this, "description"};
    Ref<LocalizedText> _continueText{this, "continueText"};
    Ref<Node> _silver{this, "silver"};
    Ref<Node> _gold{this, "gold"};
};

/// The pass's spot in the town: the season's time left, a gift while a level waits to be taken, and an alert while the
/// results wait or new tasks have not been looked at.
class IconSlotBP : public IconSlotBase {
public:
    void Initialize(std::shared_ptr<BPModel> model);
    int Order() const override { return 0; }
    void UpdateState() override;
    std::string OfferId() const { return _model ? _model->OfferId() : std::string(); }

private:
    Ref<LocalizedText> _timer{this, "timer", RefNeed::Optional};
    Ref<Node> _gift{this, "gift", RefNeed::Optional};
    Ref<Node> _alert{this, "alert", RefNeed::Optional};
    std::shared_ptr<BPModel> _model;
    Owner _timerOwner;
};

/// The gold pass's sale in the town's side panel, once the sale's offer has been seen.
class IconSlotBPSale : public IconSlotOfferWithTimerBase {
public:
    void Initialize(GameSession& session, std::shared_ptr<BPModel> model);
    int Order() const override { return 0; }

protected:
    void OnBtnClicked() override;
    void OnUpdate() override;

private:
    Ref<LocalizedText> _label{this, "label", RefNeed::Optional};
    GameSession* _session = nullptr;
    std::shared_ptr<BPModel> _model;
};

}  // namespace Kavro

// The battle pass's windows: the pass itself (its tasks and its road of reward levels), the gold pass, a taken
// reward, the season's rewards, the season complete, the rules, and the pass's icon in the town.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battlepass/BPModel.h"
#include "battlepass/ui/BPProgressBar.h"
#include "battlepass/ui/BPTasksPanel.h"
#include "platform/controls/ProgressBars.h"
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
class BPMainUI : public UIPopupBase,
                 public ISubscriber<BPTasksUpdatedEvent>,
                 public ISubscriber<BPRewardTakenEvent>,
                 public ISubscriber<BPScoreCollectedEvent>,
                 public ISubscriber<BPProgressAnimationCompletedEvent>,
                 public ISubscriber<OfferFinishedEvent>,
                 public ISubscriber<InAppPurchaseCompletedEvent> {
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
    bool CanClose() const;

    void OnEvent(const BPTasksUpdatedEvent&) override { UpdateRewardsSticker(); }
    void OnEvent(const BPRewardTakenEvent&) override { Refresh(); }
    void OnEvent(const BPScoreCollectedEvent&) override { UpdateRewardsSticker(); }
    void OnEvent(const BPProgressAnimationCompletedEvent&) override { SetButtonsEnabled(true); }
    void OnEvent(const OfferFinishedEvent& e) override;
    void OnEvent(const InAppPurchaseCompletedEvent&) override { Refresh(); }

private:
    void ShowTab(int tab);
    void Refresh();
    void ShowCompletedTasks();
    void UpdateRewardsSticker();
    // While the score bar catches up with collected points, the window can be neither left nor switched.
    void SetButtonsEnabled(bool enabled);
    void UpdateTimer();
    void OnClose();
    void OnGoldPass();
    void OnInfo();
    void OnTasksTab();
    void OnMapTab();

    Ref<LocalizedText> _timer{this, "timer"};
    Ref<UniversalButton> _tasksTab{this, "tasksTab"};
    Ref<UniversalButton> _rewardsTab{this, "rewardsTab"};
    Ref<Node> _tasksPage{this, "tasksPage"};
    Ref<BPTasksPanel> _tasksPanel{this, "tasksPanel"};
    Ref<BPProgressBar> _progressBar{this, "progressBar"};
    Ref<UniversalButton> _goldPassButton{this, "goldPassButton"};
    Ref<UniversalButton> _infoButton{this, "infoButton"};
    Ref<Node> _rewardsStickerRoot{this, "rewardsStickerRoot", RefNeed::Optional};
    Ref<LocalizedText> _rewardsStickerText{this, "rewardsSticker", RefNeed::Optional};

    GameSession* _gameSession = nullptr;
    std::shared_ptr<BPModel> _model;
    int _tab = 0;
    bool _switching = false, _intro = false;
    Owner _timerOwner;
};

/// Sells the gold pass, at its sale price while a sale window runs.
class BPGoldPassUI : public UIPopupBase,
                     public ISubscriber<InAppPurchaseFinishedEvent>,
                     public ISubscriber<InAppManagerInitializedEvent> {
public:
    void Initialize(const GameData& gameData, std::shared_ptr<BPModel> model, bool isLastChance, bool inTown);

    void OnEvent(const InAppPurchaseFinishedEvent& e) override;
    void OnEvent(const InAppManagerInitializedEvent&) override { InitBuyButton(); }

private:
    void InitBuyButton();
    void UpdateTimers();
    std::string Cohort() const;

    Ref<LocalizedText> _descriptionText{this, "description"};
    Ref<LocalizedText> _timerText{this, "timer"};
    Ref<UniversalButton> _buyButton{this, "buyButton"};
    Ref<UniversalButton> _infoButton{this, "infoButton"};
    Ref<SimpleRewardsPanel> _rewards{this, "rewards"};
    Ref<Node> _sale{this, "sale"};
    Ref<LocalizedText> _saleHeaderText{this, "saleHeader"};
    Ref<LocalizedText> _saleAmountText{this, "saleAmount"};
    Ref<LocalizedText> _saleTimerText{this, "saleTimer"};
    Ref<Node> _lastChance{this, "lastChance"};
    Ref<LocalizedText> _lastChanceTitle{this, "lastChanceTitle"};
    Ref<LocalizedText> _lastChanceTimer{this, "lastChanceTimer"};

    std::shared_ptr<BPModel> _model;
    std::string _productId;
    bool _inTown = false;
    bool _isLastChance = false;
    Owner _timerOwner;
};

/// The rules of the pass.
class BPInfoPopupUI : public UIPopupBase {
public:
    void Initialize(const std::string& offerId);
};

/// What the gold pass gives.
class BPGoldPassInfoUI : public UIPopupBase {
public:
    void Initialize(const std::string& offerId);
};

/// What one taken level gave.
class BPRewardUI : public UIPopupBase {
public:
    void Initialize(const std::string& offerId, const std::vector<Reward>& rewards);

private:
    Ref<SimpleRewardsPanel> _rewards{this, "rewards"};
};

/// The levels left untaken at the season's end, given at once.
class BPSeasonRewardUI : public UIPopupBase {
public:
    void Initialize(const std::string& offerId, bool goldRewards, const std::vector<Reward>& rewards, Action closed);
    /// Items and lives, then the unlimited ones, then the collections not yet unlocked; one entry for each id.
    static std::vector<Reward> GroupRewards(const PlayerProgress& progress, const std::vector<Reward>& rewards);

private:
    void OnClose();

    Ref<SimpleRewardsPanel> _rewards{this, "rewards"};
    Ref<LocalizedText> _description{this, "description"};
    Ref<LocalizedText> _note{this, "note"};
    Ref<Node> _woodChest{this, "woodChest"};
    Ref<Node> _goldChest{this, "goldChest"};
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

/// The pass's spot in the town: the season's time left, and a badge while a level waits to be taken.
class IconSlotBP : public IconSlotBase {
public:
    void Initialize(std::shared_ptr<BPModel> model);
    int Order() const override { return 0; }
    void UpdateState() override;
    std::string OfferId() const { return _model ? _model->OfferId() : std::string(); }

private:
    Ref<LocalizedText> _timer{this, "timer", RefNeed::Optional};
    Ref<Node> _badge{this, "badge", RefNeed::Optional};
    std::shared_ptr<BPModel> _model;
    Owner _timerOwner;
};

/// The gold pass's sale in the town's side panel, once the sale's offer has been seen.
class IconSlotBPSale : public IconSlotOfferWithTimerBase {
public:
    void Initialize(GameSession& session, std::shared_ptr<BPModel> model);
    int Order() const override { return 90; }

protected:
    void OnBtnClicked() override;
    void OnUpdate() override;

private:
    Ref<LocalizedText> _label{this, "label", RefNeed::Optional};
    GameSession* _session = nullptr;
    std::shared_ptr<BPModel> _model;
};

}  // namespace Kavro

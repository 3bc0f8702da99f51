/*
 * Fills and runs the pass's windows and its two icons: the main screen with its tasks and map
 * tabs, the gold pass offer, the info popups and the reward windows. The main screen keeps an
 * upright and a wide layout, both filled and both told of each tab change, while one score bar
 * moves to the layout that is shown. A tap on a tab or on the buy button only publishes an event,
 * and the panels or the offer window act when they are called back. Countdowns are drawn once
 * while a window is filled and then again by a repeating timer, so whatever they read must be set
 * before that first draw.
 */
#include "battlepass/ui/BPWindows.h"

#include <fmt/format.h>

#include "battlepass/BPCommands.h"
#include "battlepass/BPQueueSteps.h"
#include "battlepass/BPTextId.h"
#include "battlepass/map/BPMapViews.h"
#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "platform/controls/ProgressBars.h"
#include "platform/controls/ScrollView.h"
#include "platform/motion/Keyframes.h"
#include "platform/motion/Tween.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/items/BoosterHelper.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "town/screen/TownLoaderStates.h"
#include "ui/messages/MessageWindows.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/texts/CommonTextIds.h"
#include "ui/texts/LocalizedText.h"
#include "ui/texts/TextId.h"
#include "ui/widgets/UniversalButton.h"

namespace Kavro {

KAVRO_COMPONENT(BPMainUI);
KAVRO_COMPONENT(BPMainPanel);
KAVRO_COMPONENT(BPInfoPopupPanel);
KAVRO_COMPONENT(BPGoldPassUI);
KAVRO_COMPONENT(BPInfoPopupUI);
KAVRO_COMPONENT(BPRewardUI);
KAVRO_COMPONENT(BPSeasonRewardUI);
KAVRO_COMPONENT(BPWinUI);
KAVRO_COMPONENT(IconSlotBP);
KAVRO_COMPONENT(IconSlotBPSale);
KAVRO_COMPONENT(BPGoldPassInfoUI);

namespace {

// An end that has already passed shows as zero and not as a negative time: an end at 1000 read at
// 1003 gives -3, which is raised to 0.
UILocalizedTextData Duration(std::int64_t seconds) {
    return TimeHelper::SecondsToDurationTimer72Hour(std::max<std::int64_t>(seconds, 0), false);
}

// The time left of the season's progress, the results text through its results, and at other times what the icon of
// any timed offer says.
std::optional<UILocalizedTextData> SeasonTimer(const BPModel& model) {
    // The result is optional because of the default case: when it holds nothing, UpdateState
    // leaves the icon's text as it was.
    switch (model.GetBPFlowState()) {
        case BPProgressState::RESULTS: return UILocalizedTextData(BPTextId::GetIconResultsTextId(model.OfferId()));
        case BPProgressState::PROGRESS:
            return Duration(model.ResultStateStartTimestamp() - TimeHelper::NowTotalSeconds());
        default: return OfferTimerLabel(*model.State);
    }
}

template <class T>
T& Part(Node& row, std::string_view id) {
    Node* node = row.FindById(id);
    if (!node) throw std::logic_error(fmt::format("The battle pass's row has no {}", id));
    if constexpr (std::is_same_v<T, Node>) {
        return *node;
    } else {
        return node->Require<T>();
    }
}

}  // namespace

// Both layouts go through this with the same model and the same coin target, the hidden one
// included, so that a turn of the screen finds its texts and callbacks in place.
void BPMainPanel::Initialize(GameSession& gameSession, std::shared_ptr<BPModel> model, Node* coinTarget) {
    _gameSession = &gameSession;
    _model = std::move(model);
    const std::string& id = _model->OfferId();
    _title->SetTextId(BPTextId::GetTitleTextId(id));
    // A layout may do without this caption, so it is checked before use, unlike the title above
    // it.
    if (_timerTitle) _timerTitle->SetTextId(BPTextId::GetTimerTextId(id));
    for (LocalizedText* label : {_tasksActiveText.Get(), _tasksPassiveText.Get()})
        label->SetTextId(BPTextId::GetTasksTextId(id));
    for (LocalizedText* label : {_rewardsActiveText.Get(), _rewardsPassiveText.Get()})
        label->SetTextId(BPTextId::GetRewardsTextId(id));
    _infoButton->SetCallback(this, [this] { OnInfo(); });
    _closeButton->SetCallback(this, [this] { OnClose(); });
    // A tab is a toggle of a pair, which tells of its clicks through its event; the screen switches the tabs.
    _tasksButton->OnClickEvent.Add(this, [this](IUniversalButton& tab) {
        // The tab that loses the selection is ignored, as only a selected one counts. The
        // _switching check leaves out changes made by SelectTab itself, which would otherwise be
        // published as if the player had tapped.
        if (tab.Selected() && !_switching) OnTasksTab();
    });
    _rewardsButton->OnClickEvent.Add(this, [this](IUniversalButton& tab) {
        if (tab.Selected() && !_switching) OnMapTab();
    });
    // Kept so that RefillTasks can later fill the tasks panel again with the same target.
    _coinTarget = coinTarget;
    _tasksPanel->Initialize(gameSession, _model, coinTarget);
    // An update of the tasks may take away the one whose points the window was held for.
    _tasksPanel->Refilled.Add(this, [this] {
        if (!_tasksPanel->IsWaitingForCompleteAnyTask()) SetButtonsEnabled(true);
    });
    _goldPassButton->SetLocalizedText(BPTextId::GetGoldPassTextId(id));
    _goldPassButton->SetCallback(this, [this] { OnGoldPass(); });
    InitializeGoldPass();
    UpdateRewardsSticker();
    InitTimer();
}

// The layout can be enabled before Initialize has given it a model; it then only subscribes. With
// a model, the button and the sticker are read afresh, since the pass may have changed while the
// layout was hidden.
void BPMainPanel::OnEnable() {
    Subscribe();
    if (!_model) return;
    InitializeGoldPass();
    UpdateRewardsSticker();
}

// The close button's own state is the answer, so whatever holds the on-screen buttons through
// SetButtonsEnabled also holds the device's exit button.
bool BPMainPanel::CanClose() const {
    return _closeButton->Enabled();
}

// Tab 0 is the tasks tab, and any other number stands for the rewards.
void BPMainPanel::SelectTab(int tab) {
    // Selecting one tab of the pair tells the other, whose callback would switch back.
    if (_switching) return;
    _switching = true;
    UniversalButton& shown = tab == 0 ? *_tasksButton : *_rewardsButton;
    // A toggle that is already selected is left alone, as after a tap by the player; the captions
    // below are set in either case.
    if (!shown.Selected()) shown.SelectToggle(true);
    _switching = false;
    _tasksActiveText->GetNode().SetActive(tab == 0);
    _tasksPassiveText->GetNode().SetActive(tab != 0);
    _rewardsActiveText->GetNode().SetActive(tab != 0);
    _rewardsPassiveText->GetNode().SetActive(tab == 0);
}

// The tab's node is switched on before the animation is asked for, because the task slots stand
// inside it.
void BPMainPanel::ShowTasks() {
    SelectTab(0);
    _tasksTab->SetActive(true);
    _rewardsTab->SetActive(false);
    _progressBar->SetActive(true);
    // What the player has done since the tasks were last shown plays out slot by slot in the layout that is shown,
    // and both layouts wait for it.
    if (GetNode().IsActiveInHierarchy()) _tasksPanel->ShowCompletedTasks();
    // The hidden layout holds its buttons as well, though it plays nothing, because a turn of the
    // screen may bring it into view before the points have arrived.
    if (_tasksPanel->IsWaitingForCompleteAnyTask()) SetButtonsEnabled(false);
}

// Needs an earlier Initialize, as the session is dereferenced here. HandleOrientation keeps to
// this by asking for a refill only once the screen has been filled.
void BPMainPanel::RefillTasks() {
    _tasksPanel->Initialize(*_gameSession, _model, _coinTarget.Get());
}

void BPMainPanel::ShowRewards() {
    SelectTab(1);
    _tasksTab->SetActive(false);
    _rewardsTab->SetActive(true);
    _progressBar->SetActive(false);
    // The buttons held for the score bar are let go with it: hidden, the bar stops where it is and never reports that
    // it caught up. Only the screen itself turns to the map while they are held (a gold pass bought in the town is
    // shown there, the season's introduction starts there), and the player would be left on the map with neither the
    // tab back to the tasks nor a way out.
    SetButtonsEnabled(true);
}

// Info, close and the two tabs are held and released together. The gold pass button is not among
// them and stays as it is.
void BPMainPanel::SetButtonsEnabled(bool enabled) {
    for (UniversalButton* button : {_infoButton.Get(), _closeButton.Get(), _tasksButton.Get(), _rewardsButton.Get()})
        button->SetButtonEnabled(enabled);
}

// The node hidden here is not the one that UpdateRewardsSticker switches, so a refresh during the
// introduction does not turn it back on.
void BPMainPanel::InitializeIntro() {
    _intro = true;
    _rewardsStickerRoot->SetActive(false);
}

void BPMainPanel::OnIntroCompleted() {
    _intro = false;
    _rewardsStickerRoot->SetActive(true);
    UpdateRewardsSticker();
}

void BPMainPanel::ScrollToWeeklyTasks() {
    _tasksPanel->ScrollToWeeklyTasks();
}

// Reads the model without a check, so each caller makes sure that there is one first.
void BPMainPanel::InitializeGoldPass() {
    _goldPassButton->GetNode().SetActive(!_model->TypedState()->GoldPassPurchased);
}

// Counts afresh on each call and keeps no number of its own. With a count of 0 the sticker is
// hidden, and its text is still set behind it.
void BPMainPanel::UpdateRewardsSticker() {
    if (!_model) return;
    const int count = _model->WaitingRewardsCount(false);
    _rewardsSticker->SetActive(count > 0);
    _rewardsStickerText->InitializeConstant(fmt::format("{}", count));
}

// The event's product is not looked at: both refreshes read the pass's state, so buying something
// else leaves the button and the sticker as they were.
void BPMainPanel::OnEvent(const InAppPurchaseCompletedEvent&) {
    if (!_model) return;
    InitializeGoldPass();
    UpdateRewardsSticker();
}

void BPMainPanel::InitTimer() {
    // The timer belongs to this owner, which is renewed first so that filling the panel a second
    // time does not leave two timers writing the same label.
    _timerOwner.Renew();
    // Drawn once right away, or the label would keep its old text until the timer's first tick.
    UpdateTimer();
    MonoGameHelper::AddTimer(&_timerOwner, 1, [this] { UpdateTimer(); });
}

// A countdown to the results while the season is in progress; the results text before and after.
void BPMainPanel::UpdateTimer() {
    if (!_model) return;
    if (_model->GetBPFlowState() == BPProgressState::PROGRESS)
        _timerText->Initialize(Duration(_model->ResultStateStartTimestamp() - TimeHelper::NowTotalSeconds()));
    else
        _timerText->SetTextId(BPTextId::GetIconResultsTextId(_model->OfferId()));
}

// The popup is queued as an action and not opened on the spot, unlike the gold pass window below.
void BPMainPanel::OnInfo() {
    BPActionQueueManager::Instance().AddAction(std::make_shared<BPInfoPopupAction>(*_gameSession, _model));
}

void BPMainPanel::OnClose() {
    _gameSession->FSM.SetState(std::make_shared<ToTownLoaderState>(*_gameSession, TownCoreInitialAction::None));
}

void BPMainPanel::OnGoldPass() {
    // Set before the window is filled, so that the source is already in place for whatever the
    // window reports.
    Analytics().SetVar("[an]bpsrc", "button");
    // The two flags say that this is neither the last chance offer nor a purchase in the town, so
    // the window does not open the pass's map after a purchase.
    _model->GetBPGoldPassUI().Initialize(_gameSession->GameData, _model, false, false);
}

// Changes nothing in this panel: the switch must reach both layouts, and that is the screen's
// work.
void BPMainPanel::OnTasksTab() {
    GlobalEventManager::Publish(BPTabChangedEvent{0});
}

void BPMainPanel::OnMapTab() {
    GlobalEventManager::Publish(BPTabChangedEvent{1});
}

void BPMainUI::Initialize(GameSession& gameSession, std::shared_ptr<BPModel> model) {
    _model = std::move(model);
    // The bar takes its place before it is filled: a bar that comes into view starts over, and would tell the layouts
    // that it had caught up while the tasks tab still waits for it.
    HandleOrientation();
    // The bar first, so that the points that the tasks tab collects fill it.
    _progressBar->Initialize(gameSession, _model);
    for (BPMainPanel* panel : {_verticalPanel.Get(), _hozirontalPanel.Get()})
        panel->Initialize(gameSession, _model, &_progressBar->Coin());
    // Raised only once both panels are filled. During the first HandleOrientation it is still
    // false, which keeps that call from refilling a panel that has no session yet.
    _filled = true;
    HandleTabs();
    // If the screen has kept its shape since the first call, this finds nothing turned and the bar
    // already in its place.
    HandleOrientation();
    TweenIn();
}

// Asks for the upright layout's own switch, so the answer does not depend on whether the window
// above it is visible. It is meaningful only after HandleOrientation has switched exactly one of
// the two on.
BPMainPanel& BPMainUI::ShownPanel() const {
    return _verticalPanel->GetNode().IsActiveSelf() ? *_verticalPanel : *_hozirontalPanel;
}

void BPMainUI::HandleOrientation() {
    const bool landscape = Screen::IsLandscape();
    // Must be worked out before the two SetActive calls, because ShownPanel reads the very
    // switches that they change. With the upright layout shown and the screen now wide, the two
    // panels differ, turned is true and the wide layout is refilled below.
    const bool turned = _filled && &ShownPanel() != (landscape ? _hozirontalPanel.Get() : _verticalPanel.Get());
    _verticalPanel->GetNode().SetActive(!landscape);
    _hozirontalPanel->GetNode().SetActive(landscape);
    // The layout that comes into view shows the progress that the other one has played out meanwhile.
    if (turned) ShownPanel().RefillTasks();
    // The one score bar stands in the layout that is shown.
    Node& root = ShownPanel().ProgressBarRoot();
    // The bar is moved only when it stands elsewhere, so a call without a turn does not disturb a
    // fill that is still running.
    if (_progressBar->GetNode().Parent() != &root) _progressBar->GetNode().SetParent(&root, false);
}

// While the shown layout holds its close button, the press does nothing here.
void BPMainUI::HandleDeviceExitButton() {
    BPMainPanel& shown = ShownPanel();
    if (shown.CanClose()) shown.OnClose();
}

// Opens the screen on the tab kept in the pass's state, with 0 for the tasks and any other value
// for the map.
void BPMainUI::HandleTabs() {
    if (_model->TypedState()->LastTab != 0)
        ShowMap();
    else
        ShowTasks();
}

void BPMainUI::ShowTasks() {
    for (BPMainPanel* panel : {_verticalPanel.Get(), _hozirontalPanel.Get()}) panel->ShowTasks();
    // Runs only on this path: OnTabChanged also shows the tasks but does not execute the command.
    Session().CommandProcessor().TryExecute(BPSetNewTasksSeenCommand(_model->OfferId()));
    GlobalEventManager::Publish(BPTabChangedEvent{0});
}

void BPMainUI::ShowMap() {
    for (BPMainPanel* panel : {_verticalPanel.Get(), _hozirontalPanel.Get()}) panel->ShowRewards();
    GlobalEventManager::Publish(BPTabChangedEvent{1});
}

// Switches the panels without publishing anything, unlike ShowTasks and ShowMap, so it can answer
// a tab event without raising another one.
void BPMainUI::OnTabChanged(int tab) {
    for (BPMainPanel* panel : {_verticalPanel.Get(), _hozirontalPanel.Get()}) {
        if (tab != 0)
            panel->ShowRewards();
        else
            panel->ShowTasks();
    }
}

// Both layouts enter the introduction, and both leave it in OnIntroCompleted, so a turn in the
// middle of it does not bring the sticker into view.
void BPMainUI::InitializeIntro() {
    for (BPMainPanel* panel : {_verticalPanel.Get(), _hozirontalPanel.Get()}) panel->InitializeIntro();
}

void BPMainUI::OnIntroCompleted() {
    for (BPMainPanel* panel : {_verticalPanel.Get(), _hozirontalPanel.Get()}) panel->OnIntroCompleted();
}

void BPMainUI::ScrollToWeeklyTasks() {
    for (BPMainPanel* panel : {_verticalPanel.Get(), _hozirontalPanel.Get()}) panel->ScrollToWeeklyTasks();
}

// Both layouts are told, since ShowTasks holds the buttons of the hidden one too.
void BPMainUI::OnEvent(const BPProgressAnimationCompletedEvent&) {
    for (BPMainPanel* panel : {_verticalPanel.Get(), _hozirontalPanel.Get()})
        panel->OnProgressAnimationCompletedEvent();
}

// With isLastChance the description and the season's timer give way to a ten-second countdown.
// With inTown a successful purchase goes on to open the pass's map.
void BPGoldPassUI::Initialize(const GameData& gameData, std::shared_ptr<BPModel> model, bool isLastChance,
                              bool inTown) {
    _model = std::move(model);
    _inTown = inTown;
    _isLastChance = isLastChance;
    const std::string& id = _model->OfferId();
    // The regular product is the default, and the sale branch below replaces it. The choice must
    // be settled before InitBuyButton looks up the price.
    _productId = BPConfig::GoldPassProduct;
    if (_title) _title->SetTextId(BPTextId::GetBuyTitleTextId(id));
    _descriptionText->SetTextId(BPTextId::GetBuyDescriptionTextId(id));
    _infoButton->SetCallback(this, [this] { _model->GetBPGoldPassInfoUI().Initialize(_model->OfferId()); });
    SetCloseAction([this] { TweenOutAndClose(); });
    _prevRewardsButton->SetCallback(this, [this] { Scroll(false); });
    _nextRewardsButton->SetCallback(this, [this] { Scroll(true); });

    // The rewards still to be had are collected level by level, equal ones are then added up, and
    // the result is put in the order in which the slots are created.
    std::vector<BPGoldReward> gold =
        GroupRewards(GetGoldRewards(*_model->TypedConfig(), *_model->TypedState()), Session().PlayerProgress());
    SortRewards(gold, gameData);
    // The templates stand in the same parents as their copies, so they are hidden; each copy is
    // then switched on for itself.
    for (Node* slotTemplate : {_commonRewardTemplate.Get(), _collectionTemplate.Get(), _goldChestTemplate.Get()})
        slotTemplate->SetActive(false);
    for (const BPGoldReward& entry : gold) {
        // The chest is asked for first, because a chest entry keeps its contents in Rewards and
        // leaves Reward at its default, whose type says nothing.
        Node& slotTemplate = entry.IsChest                                       ? *_goldChestTemplate
                             : entry.Reward.Type == RewardType::UnlockCollection ? *_collectionTemplate
                                                                                 : *_commonRewardTemplate;
        Node& slot = slotTemplate.Clone(slotTemplate.Parent());
        slot.SetActive(true);
        slot.Require<BPRewardSlot>().Initialize(gameData, id, entry.Rewards, entry.Reward, entry.IsFutureReward);
    }

    const bool sale = _model->TypedConfig()->IsDiscountActive(_model->TimeFromStart());
    _saleHeader->SetActive(sale);
    _sale->SetActive(sale);
    if (sale) {
        _productId = BPConfig::GoldPassSaleProduct;
        _saleHeaderText->SetTextId(BPTextId::GetBuySaleTextId(id));
        // The badge reads 40 whatever the two products cost.
        _saleAmountText->Initialize(UILocalizedTextData::CreateConstReplace1SimpleIdText(
            BPTextId::GetBuyDiscountTextId(id), "{discount}", "40"));
        _saleDescriptionText->SetTextId(BPTextId::GetBuySaleOffTextId(id));
    }
    _lastChance->SetActive(isLastChance);
    if (isLastChance) {
        // Ten seconds from the moment the window is filled, which then stay at zero.
        _descriptionText->GetNode().SetActive(false);
        _timerText->GetNode().SetActive(false);
        if (_timerIcon) _timerIcon->SetActive(false);
        _lastChanceTitle->SetTextId(BPTextId::GetBuySaleLastChanceTextId(id));
        // The moment is taken before the first UpdateTimers below, which counts from it.
        _enterTime = TimeHelper::NowTotalSeconds();
    }

    _timerOwner = Owner();
    // Must follow the sale and last chance parts above: it reads whether the sale node is switched
    // on and which kind of offer this is.
    UpdateTimers();
    MonoGameHelper::AddTimer(&_timerOwner, 1, [this] { UpdateTimers(); });
    InitBuyButton();
    HandleOrientation();
    TweenIn();
}

// The same two parts go into the layout of the screen's shape, in their order.
void BPGoldPassUI::HandleOrientation() {
    const bool vertical = IsVerticalLayout(Screen::Size());
    Node& root = vertical ? *_driverVertical : *_driverHorizontal;
    _driverVertical->SetActive(vertical);
    _driverHorizontal->SetActive(!vertical);
    // A part that already stands in the right layout is not moved, so calling this again without a
    // turn changes nothing.
    for (Node* part : {_info.Get(), _offer.Get()}) {
        if (part->Parent() != &root) part->SetParent(&root, false);
    }
}

std::string BPGoldPassUI::Cohort() const {
    return _model->GetCohortName();
}

void BPGoldPassUI::UpdateTimers() {
    // Down to the results period, where it stays at zero.
    _timerText->Initialize(Duration(_model->ResultStateStartTimestamp() - TimeHelper::NowTotalSeconds()));
    // The sale node's own switch serves as the flag for a sale, so no separate field is kept. It
    // was set when the window was filled, and the product was chosen with it, so the end of the
    // discount only changes the text here.
    if (_sale->IsActiveSelf()) {
        const std::int64_t left = _model->TypedConfig()->DiscountTimeLeft(_model->TimeFromStart());
        if (left > 0)
            _saleTimerText->Initialize(Duration(left));
        else
            _saleTimerText->SetTextId(BPTextId::GetBuySaleLastChanceTextId(_model->OfferId()));
    }
    // Filled at 1000, the window shows 6 seconds at 1004 and zero from 1010 on.
    if (_isLastChance) _lastChanceTimer->Initialize(Duration(_enterTime + 10 - TimeHelper::NowTotalSeconds()));
}

// One entry can be a single reward or a whole chest. IsFutureReward marks levels that the score
// has not reached, so that later steps keep them apart from those that can be had at once.
std::vector<BPGoldPassUI::BPGoldReward> BPGoldPassUI::GetGoldRewards(const BPConfig& config, const BPStateData& state) {
    std::vector<BPGoldReward> entries;
    const std::vector<int>& scores = config.RewardsScore();
    for (int i = 0; i < static_cast<int>(scores.size()); ++i) {
        const BPRewards* level = config.GetGoldRewards(i);
        // Levels without a gold reward and levels already taken add nothing, so the list holds
        // only what buying the pass would still bring.
        if (!level || state.IsRewardTaken(level->Id())) continue;
        // A score equal to the level's counts as reached: with 50 points a level at 50 is not
        // ahead, while one at 60 is.
        const bool ahead = state.Score < scores[static_cast<std::size_t>(i)];
        std::vector<Reward> rewards = level->Rewards();
        // A collection must be shown in a slot of its own, so a level that holds one is split up.
        // An item with a life becomes one chest entry, while an item with a collection becomes two
        // separate entries.
        const bool single = rewards.size() == 1 || std::ranges::any_of(rewards, [](const Reward& reward) {
                                return reward.Type == RewardType::UnlockCollection;
                            });
        if (single) {
            for (Reward& reward : rewards) entries.push_back({.IsFutureReward = ahead, .Reward = std::move(reward)});
        } else if (!rewards.empty()) {
            entries.push_back({.IsFutureReward = ahead, .IsChest = true, .Rewards = std::move(rewards)});
        }
    }
    return entries;
}

// Single rewards are added up by id, first those already reached and then those ahead, with items
// and lives before unlimited ones and collections last. Chests are copied unchanged to the end. A
// single reward of any other type fits no kind and drops out.
std::vector<BPGoldPassUI::BPGoldReward> BPGoldPassUI::GroupRewards(const std::vector<BPGoldReward>& rewards,
                                                                   const PlayerProgress& progress) {
    using Kind = std::function<bool(const Reward&)>;
    const Kind kinds[] = {
        [](const Reward& r) { return r.Type == RewardType::Item || r.Type == RewardType::Life; },
        [](const Reward& r) { return r.Type == RewardType::InfiniteLives || r.Type == RewardType::InfiniteItem; },
        [&](const Reward& r) {
            // A collection that the player already has is left out of the list.
            return r.Type == RewardType::UnlockCollection && !CollectionHelper::IsUnlocked(progress, r.Id);
        },
    };
    std::vector<BPGoldReward> grouped;
    for (const bool ahead : {false, true}) {
        for (const Kind& kind : kinds) {
            // The search below starts here, so entries merge only within one kind and one side of
            // the score. Three of an item reached and two of it ahead stay two entries of 3 and 2,
            // and an unlimited item does not merge with a plain one of the same id.
            const std::size_t partStart = grouped.size();
            for (const BPGoldReward& entry : rewards) {
                if (entry.IsChest || entry.IsFutureReward != ahead || !kind(entry.Reward)) continue;
                const auto same = std::find_if(grouped.begin() + static_cast<std::ptrdiff_t>(partStart), grouped.end(),
                                               [&](const BPGoldReward& e) { return e.Reward.Id == entry.Reward.Id; });
                if (same != grouped.end())
                    same->Reward.Count += entry.Reward.Count;
                else
                    grouped.push_back({.IsFutureReward = ahead, .Reward = entry.Reward});
            }
        }
    }
    // Chests are not compared with one another, so two with the same contents remain two slots.
    for (const BPGoldReward& entry : rewards) {
        if (entry.IsChest) grouped.push_back(entry);
    }
    return grouped;
}

// A lower rank comes first: collections, chests, boosters and tricks, lives, then the rest.
void BPGoldPassUI::SortRewards(std::vector<BPGoldReward>& rewards, const GameData& gameData) {
    const auto rank = [&](const BPGoldReward& entry) {
        if (entry.Reward.Type == RewardType::UnlockCollection && !entry.IsChest) return 0;
        if (entry.IsChest) return 1;
        if (BoosterHelper::IsBoosterWithItemId(gameData, entry.Reward.Id) || TrickHelper::IsTrick(entry.Reward.Id))
            return 2;
        if (entry.Reward.Type == RewardType::Life || entry.Reward.Type == RewardType::InfiniteLives) return 3;
        return 4;
    };
    // The pair compares the future flag first, so a reached chest (false, 1) stands before a
    // collection still ahead (true, 0). The sort is stable, which keeps the order made by
    // GroupRewards among entries of equal rank.
    std::ranges::stable_sort(rewards, {},
                             [&](const BPGoldReward& entry) { return std::pair(entry.IsFutureReward, rank(entry)); });
}

// Moves by one step, but goes all the way to the end when less than a step would remain. Were the
// step 100 and the range 350, going right from 160 would leave 90 after 260, so the target is 350,
// while from 150 it is 250. Going left from 180 would leave 80, so the target is 0.
float BPGoldPassUI::ScrollTarget(float offset, float range, bool right) {
    if (right) return offset + SCROLL_BY > range - SCROLL_BY ? range : offset + SCROLL_BY;
    return offset - SCROLL_BY < SCROLL_BY ? 0 : offset - SCROLL_BY;
}

void BPGoldPassUI::Scroll(bool right) {
    const float range = _rewardsScrollPanel->MaxOffset();
    // Nothing to scroll, and the range is the divisor below.
    if (range <= 0) return;
    const float target = ScrollTarget(_rewardsScrollPanel->Offset(), range, right);
    // The tween holds a handle and checks it at each step, so it does not touch a list that is
    // gone by then.
    Handle<ScrollView> view(_rewardsScrollPanel.Get());
    Tweens::Value(this, _rewardsScrollPanel->NormalizedPosition(), target / range, 0.3f, [view](float position) {
        if (view) view->SetNormalizedPosition(position);
    });
}

// The buttons show while the list is wider than its view, each while there is more to its side.
void BPGoldPassUI::Update() {
    const float visible = _rewardsScrollPanel->GetNode().Size().x;
    const float content = _rewardsScrollPanel->Content().Size().x;
    const bool scrolls = content >= visible;
    // A list exactly as wide as its view still shows both buttons; with nothing to scroll, the two
    // checks below then disable them.
    for (UniversalButton* button : {_prevRewardsButton.Get(), _nextRewardsButton.Get()})
        button->GetNode().SetActive(scrolls);
    if (!scrolls) return;
    const float range = _rewardsScrollPanel->MaxOffset(), offset = _rewardsScrollPanel->Offset();
    // Being within 64 of an end counts as being at it: with a range of 500, the previous button
    // works above 64 and the next one below 436.
    _prevRewardsButton->SetButtonEnabled(offset > 64);
    _nextRewardsButton->SetButtonEnabled(offset < range - 64);
}

void BPGoldPassUI::InitBuyButton() {
    const auto* purchases = Session().Managers.TryGet<InAppPurchaseGameManager>();
    // The product stays null when there is no purchase manager, when it has not finished its start
    // or when it does not know the id, and all three end in the branch below.
    const IInAppData* product = purchases && purchases->IsInited() ? purchases->GetProductById(_productId) : nullptr;
    if (!product) {
        _buyButton->SetLocalizedText(UILocalizedTextData::CreateSimpleConstText(""));
        // The empty callback replaces one left from an earlier fill, so a tap without a product
        // starts no purchase.
        _buyButton->SetCallback(this, [] {});
        return;
    }
    _buyButton->SetLocalizedText(UILocalizedTextData::CreateSimpleConstText(product->GetPrice()));
    _buyButton->SetCallback(this, [this] {
        // The window is locked until the outcome arrives, so a second tap cannot start another
        // purchase. A failure unlocks it in OnEvent, and a success closes it.
        SetInteractable(false);
        AnalyticsHelper::OnOfferBuy(_model->OfferId(), Cohort(), _model->GetBPFlowState() == BPProgressState::RESULTS);
        // Only asks for the purchase. The outcome comes back as the InAppPurchaseFinishedEvent
        // handled below.
        GlobalEventManager::Publish(
            BuyInAppClickedEvent{.InappId = _productId, .Referrer = _model->OfferId(), .ReferrerType = "bp"});
    });
}

void BPGoldPassUI::OnEvent(const InAppPurchaseFinishedEvent& e) {
    // The window stays open and usable after a failure, so the player can try again. A purchase
    // that the player cancelled brings up no message.
    if (!e.Result.IsSuccess) {
        SetInteractable(true);
        if (!e.Result.IsUserCancelled) UiManager::GetOrCreateUi<NoConnectionUI>(Session()).Initialize();
        return;
    }
    // The gold row's first level may unlock a collection, which the pass's map announces after the purchase.
    if (const BPRewards* first = _model->TypedConfig()->GetGoldRewards(0)) {
        const std::vector<Reward> rewards = first->Rewards();
        // Finds the first collection among the level's rewards; without one, no command is
        // executed.
        const auto collection = std::ranges::find(rewards, RewardType::UnlockCollection, &Reward::Type);
        if (collection != rewards.end())
            Session().CommandProcessor().TryExecute(BPUnlockGoldPassCollectionCommand(_model->OfferId(), *collection));
    }
    AnalyticsHelper::OnOfferPurchased(_model->OfferId(), Cohort(),
                                      _model->GetBPFlowState() == BPProgressState::RESULTS);
    TweenOutAndClose();
    // Bought in the town, the purchase is shown on the pass's map.
    if (_inTown) _model->OpenBP(true);
}

void BPInfoPopupPanel::Initialize(const std::string& id) {
    Step1->SetTextId(BPTextId::GetInfoStep1TextId(id));
    Step2->SetTextId(BPTextId::GetInfoStep2TextId(id));
    Step2_1->SetTextId(BPTextId::GetInfoStep2_1TextId(id));
    Step3->SetTextId(BPTextId::GetInfoStep3TextId(id));
    Step3_1->SetTextId(BPTextId::GetInfoStep3_1TextId(id));
    Description->SetTextId(BPTextId::GetInfoDescriptionTextId(id));
}

void BPInfoPopupUI::Initialize(const std::string& offerId) {
    // Both layouts get their texts at once, so a turn of the screen only has to switch which one
    // is visible.
    for (BPInfoPopupPanel* panel : {_verticalPanel.Get(), _hozirontalPanel.Get()}) panel->Initialize(offerId);
    HandleOrientation();
    SetCloseAction([this] { TweenOutAndClose(); });
}

void BPInfoPopupUI::HandleOrientation() {
    const bool landscape = Screen::IsLandscape();
    _verticalPanel->GetNode().SetActive(!landscape);
    _hozirontalPanel->GetNode().SetActive(landscape);
}

void BPGoldPassInfoUI::Initialize(const std::string& offerId) {
    if (_title) _title->SetTextId(BPTextId::GetBuyInfoTitleTextId(offerId));
    const std::pair<const char*, std::string> lines[] = {
        {"description1", BPTextId::GetBuyInfoDescription1TextId(offerId)},
        {"description2", BPTextId::GetBuyInfoDescription2TextId(offerId)},
        {"description3", BPTextId::GetBuyInfoDescription3TextId(offerId)}};
    for (const auto& [id, key] : lines) {
        // A line whose node the window lacks is skipped, so a window may show fewer than three
        // descriptions.
        if (Node* node = GetNode().FindById(id)) node->Require<LocalizedText>().SetTextId(key);
    }
    SetCloseAction([this] { TweenOutAndClose(); });
    TweenIn();
}

void BPRewardUI::Initialize(const GameData& gameData, const std::string& offerId, const Reward& reward) {
    if (_title) _title->SetTextId(BPTextId::GetRewardFinalTitleTextId(offerId));
    _continueText->SetTextId(TextId::TapToGetReward);
    _rewardSlot->Initialize(gameData, reward);
    SetCloseAction([this] { TweenOutAndClose(); });
    TweenIn();
}

// The closed callback is kept until the window closes and is run once by OnClose.
void BPSeasonRewardUI::Initialize(const std::string& offerId, bool goldRewards, const std::vector<Reward>& rewards,
                                  Action closed) {
    if (_title) _title->SetTextId(BPTextId::GetRewardFinalTitleTextId(offerId));
    _description->SetTextId(BPTextId::RewardFinalDescriptionTextId(offerId));
    _note->SetTextId(BPTextId::GetRewardFinalNoteTextId(offerId));
    _continueText->SetTextId(TextId::TapToGetReward);
    for (const Reward& reward : GroupRewards(Session().PlayerProgress(), rewards)) CreateReward(reward);
    // The template is copied for each reward before it is hidden, and it is hidden even when there
    // are no rewards.
    _rewardTemplate->GetNode().SetActive(false);
    _woodChest->SetActive(!goldRewards);
    _goldChest->SetActive(goldRewards);
    _callback = std::move(closed);
    SetCloseAction([this] { OnClose(); });
    TweenIn();
}

void BPSeasonRewardUI::OnClose() {
    // The callback is taken out of the field before it runs, so a second close finds it empty and
    // does not run it again. It runs before the window starts to leave.
    if (const Action callback = std::exchange(_callback, {})) callback();
    TweenOutAndClose();
}

// Puts a slot in its final place at once, while its icon stays hidden and later flies there from
// the origin node.
void BPSeasonRewardUI::CreateReward(const Reward& reward) {
    constexpr RandomRange FlightDelay{1.13f, 1.5f};
    constexpr float FlightSeconds = 0.5f;

    Node& copy = _rewardTemplate->GetNode().Clone(_rewardTemplate->GetNode().Parent());
    copy.SetActive(true);
    copy.Require<RewardSlot>().Initialize(Session().GameData, reward);
    // The slot's first child is the part that flies, so the template must have one.
    Handle<Node> flying = copy.Child(0);
    flying->SetActive(false);
    // Each slot draws its own delay, from 1.13 to 1.5 seconds, so the icons do not all set off
    // together. Slot and icon are held by handles because either may be gone when the delay is
    // over.
    MonoGameHelper::ExecuteAfter(this, FlightDelay.Draw(), [this, slot = Handle<Node>(copy), flying] {
        if (!slot || !flying) return;
        // The slot's place is laid out by now: the icon starts that far from its own place and comes home.
        const Vec2 home = flying->Position();
        // The world distance is divided by the slot's scale to get the units in which the icon's
        // position is set: an origin 300 to the right of a slot scaled by 2 gives an offset of
        // 150.
        const Vec2 fromOrigin = Vec2(_origin->WorldPosition() - slot->WorldPosition()) / slot->WorldScale();
        flying->SetPosition(home + fromOrigin);
        flying->SetActive(true);
        Tweens::Move(this, *flying, home, FlightSeconds).SetEase(Ease::OutQuad);
    });
}

// Adds up rewards with the same id, one kind at a time, and joins the parts as items and lives,
// then unlimited ones, then collections not yet unlocked. Item a twice, unlimited a once and item
// a three times more give item a with 5, followed by unlimited a with 1. Rewards of other types
// are not shown.
std::vector<Reward> BPSeasonRewardUI::GroupRewards(const PlayerProgress& progress, const std::vector<Reward>& rewards) {
    const auto part = [&](auto&& belongs) {
        std::vector<Reward> grouped;
        for (const Reward& reward : rewards) {
            if (!belongs(reward)) continue;
            const auto same = std::ranges::find(grouped, reward.Id, &Reward::Id);
            if (same == grouped.end()) {
                // The first reward with an id sets its place in the part, and later ones only
                // raise its count.
                grouped.push_back(reward);
            } else {
                same->Count += reward.Count;
            }
        }
        return grouped;
    };
    std::vector<Reward> shown =
        part([](const Reward& r) { return r.Type == RewardType::Item || r.Type == RewardType::Life; });
    const std::vector<Reward> unlimited =
        part([](const Reward& r) { return r.Type == RewardType::InfiniteLives || r.Type == RewardType::InfiniteItem; });
    const std::vector<Reward> collections = part([&](const Reward& r) {
        return r.Type == RewardType::UnlockCollection && !CollectionHelper::IsUnlocked(progress, r.Id);
    });
    shown.insert(shown.end(), unlimited.begin(), unlimited.end());
    shown.insert(shown.end(), collections.begin(), collections.end());
    return shown;
}

// It plays no in-tween: it is there from its creation on.
void BPWinUI::Initialize(const std::shared_ptr<BPStateData>& state) {
    if (_title) _title->InitializeConstant("");
    _descriptionText->InitializeConstant("");
    _continueText->SetTextId(TextId::TapToContinue);
    // Exactly one of the two pictures is visible, chosen by whether the gold pass was bought.
    _silver->SetActive(!state->GoldPassPurchased);
    _gold->SetActive(state->GoldPassPurchased);
    SetCloseAction([this] { TweenOutAndClose(); });
}

void IconSlotBP::Initialize(std::shared_ptr<BPModel> model) {
    _model = std::move(model);
    if (_gift) _gift->SetActive(false);
    // Until the pass's window has been opened, as the badge of an offer's icon.
    const OfferStateBase& state = *_model->State;
    // This holds only outside the progress and results states: in those two, UpdateState sets the
    // alert anew, for the first time a few lines below.
    if (_alert)
        _alert->SetActive(!state.WindowWasOpened && !state.WindowWasOpenedWithLastChance &&
                          !_model->Config->AutoOpenOnActive);
    // The state is asked at the moment of the tap, since the offer may have ended after the icon
    // was filled.
    Btn->SetCallback(this, [this] {
        if (_model && _model->State->IsActive()) _model->OpenBP(false);
    });
    // A new owner is put in place for the timer, so filling the icon again does not add a second
    // one to the first.
    _timerOwner = Owner();
    UpdateState();
    MonoGameHelper::AddTimer(&_timerOwner, 1, [this] { UpdateState(); });
}

void IconSlotBP::UpdateState() {
    if (!_model) return;
    if (const auto label = SeasonTimer(*_model); _timer && label) _timer->Initialize(*label);
    // Counted on each tick, so the gift appears or goes without the icon being filled again.
    if (_gift) _gift->SetActive(_model->WaitingRewardsCount(true) > 0);
    if (!_alert) return;

    const BPStateData& state = *_model->TypedState();
    switch (_model->GetBPFlowState()) {
        case BPProgressState::RESULTS: _alert->SetActive(true); break;
        // New tasks raise the alert only once the welcome scene has been seen; until then it stays
        // off even if they are unseen.
        case BPProgressState::PROGRESS: _alert->SetActive(!state.NewTasksSeen && state.BPWelcomeSceneSeen); break;
        // Other states keep the alert that Initialize chose.
        default: break;
    }
}

}  // namespace Kavro

namespace Kavro {

void IconSlotBPSale::Initialize(GameSession& session, std::shared_ptr<BPModel> model) {
    _session = &session;
    _model = std::move(model);
    IconSlotOfferBase::Initialize(*_model->State, _model->Config->AutoOpenOnActive, false);
}

void IconSlotBPSale::OnBtnClicked() {
    // Checked again at the tap, because the sale may have ended while the icon was still there.
    if (!_model || !_model->SaleIsActive()) return;
    Analytics().SetVar("[an]bpsrc", "button");
    // The last flag says that the window opens in the town, so a purchase made from here leads on
    // to the pass's map.
    _model->GetBPGoldPassUI().Initialize(_session->GameData, _model, false, true);
}

void IconSlotBPSale::OnUpdate() {
    if (!_model || !_label) return;
    // Once the discount is over, the label stays at zero, because Duration does not go below it.
    _label->Initialize(Duration(_model->TypedConfig()->DiscountTimeLeft(_model->TimeFromStart())));
}

}  // namespace Kavro

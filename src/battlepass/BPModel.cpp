/*
 * Holds the running side of one battle pass season: its task models, score, rewards, sale, welcome
 * scene and windows. The constructor syncs the saved state, builds the tasks from it, applies the
 * gold pass's lives settings and registers the seasonal collection; Dispose takes the tasks and
 * the collection away again. Score and reward questions are answered from the state and
 * configuration at each call, through the per-level views of BPLevels. Lasting changes mostly go
 * through commands, while popups go through the action queues. Many methods hand out a shared
 * pointer to the model, so it must be owned by one.
 */
#include "battlepass/BPModel.h"
#include "battlepass/ui/BPCollectionSlot.h"

#include <utility>

#include <fmt/format.h>

#include "battlepass/BPCommands.h"
#include "battlepass/BPQueueSteps.h"
#include "battlepass/map/BPScreen.h"
#include "battlepass/map/BPTutorialSteps.h"
#include "battlepass/ui/BPWindows.h"
#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/time/TimeHelper.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/Strings.h"
#include "cutscenes/CutsceneEvents.h"
#include "cutscenes/script/BundleCutscenesLoader.h"
#include "cutscenes/script/CutscenesLoader.h"
#include "gamedata/GameData.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/levels/M3WinsManager.h"
#include "session/GameSession.h"
#include "town/collections/CollectionSlot.h"
#include "town/collections/CollectionsManager.h"
#include "town/screen/TownMainUI.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

// Joins the parallel parts of the configuration by index. Thresholds of 0, 50 and 120 give three
// views numbered 0, 1 and 2, each with the free and gold rows of its level. Either row can be
// null, so users of a view test it first.
std::vector<BPLevelView> BPLevels(const BPConfig& config) {
    std::vector<BPLevelView> levels;
    for (int i = 0; i < static_cast<int>(config.RewardsScore().size()); ++i) {
        levels.push_back(
            {i, config.RewardsScore()[static_cast<std::size_t>(i)], config.GetRewards(i), config.GetGoldRewards(i)});
    }
    return levels;
}

BPModel::BPModel(GameSession& gameSession, std::shared_ptr<BPConfig> config, std::shared_ptr<BPStateData> state,
                 OfferResourcesConfig resourcesConfig)
    : BaseOfferModel(gameSession, config, state, std::move(resourcesConfig)), _taskFactory(gameSession, state) {
    Subscribe();
    // The sync runs before the steps below, so the tasks and the lives settings are built from the
    // state as the sync left it.
    UpdateFromSyncData();
    InitializeTasks();
    InitializeMaxLives();
    InitializeSeasonalCollection();
}

void BPModel::UpdateFromSyncData() {
    _gameSession.CommandProcessor().TryExecute(BPInitSyncCommand(OfferId()));
}

void BPModel::InitializeTasks() {
    const BPStateData& state = *TypedState();
    const BPConfig& config = *TypedConfig();
    const auto add = [this](const BPTask* task, std::optional<std::string> id, bool weekly) {
        // A record that the configuration no longer has is left alone.
        if (!task) return;
        auto model = CreateTaskModel(*task, std::move(id));
        model->Initialize();
        (weekly ? _weeklyTasks : _dailyTasks).push_back(std::move(model));
    };
    // There are two forms of saved tasks. The newer one keeps daily and weekly records in one
    // list, each with its own task id; the other has two lists whose entries carry no id, so the
    // factory receives none.
    if (state.UseNewTasksState) {
        for (const BPTaskStateData& record : state.TasksState) {
            if (record.Weekly) {
                // The cohort comes from the record, not from the player's present average, so
                // tasks already handed out stay the same when the player moves to another cohort.
                const auto plan = config.GetWeeklyTasks(record.Cohort);
                add(CommonUtils::ElementAt(plan, record.Index), record.TaskId(), true);
            } else {
                const auto pool = config.GetDailyTasks(record.Cohort);
                add(CommonUtils::ElementAt(pool, record.Index), record.TaskId(), false);
            }
        }
        return;
    }
    for (const BPTaskData& entry : state.DailyTasks) {
        const auto pool = config.GetDailyTasks(entry.Cohort);
        add(CommonUtils::ElementAt(pool, entry.Index), std::nullopt, false);
    }
    for (const BPTaskData& entry : state.WeeklyTasks) {
        const auto plan = config.GetWeeklyTasks(entry.Cohort);
        add(CommonUtils::ElementAt(plan, entry.Index), std::nullopt, true);
    }
}

std::shared_ptr<BPBaseTaskModel> BPModel::CreateTaskModel(const BPTask& task, std::optional<std::string> taskId) const {
    return _taskFactory.Create(task, std::move(taskId));
}

void BPModel::UpdateDailyTasks(std::vector<std::shared_ptr<BPBaseTaskModel>> tasks) {
    // Daily tasks are replaced as a set, so the old models are disposed of while the list still
    // holds them.
    for (const auto& task : _dailyTasks) task->Dispose();
    _dailyTasks = std::move(tasks);
    // The new list is in place before its tasks are told, and the loop uses a copy, so a task that
    // changes the list while reacting does not break the iteration.
    for (const auto& task : std::vector(_dailyTasks)) task->OnCreated();
}

void BPModel::AddWeeklyTasks(const std::vector<std::shared_ptr<BPBaseTaskModel>>& tasks) {
    // Weekly tasks add up over the season: earlier ones stay, and only the newcomers get
    // OnCreated.
    _weeklyTasks.insert(_weeklyTasks.end(), tasks.begin(), tasks.end());
    for (const auto& task : tasks) task->OnCreated();
}

void BPModel::OnLevelWin(const LevelInfo& levelInfo, const Match3::Match3GameStatistics* gameStatistics,
                         const Match3::MateData* mate) {
    for (const auto& task : std::vector(_dailyTasks)) task->OnLevelWin(levelInfo, gameStatistics, mate);
    for (const auto& task : std::vector(_weeklyTasks)) task->OnLevelWin(levelInfo, gameStatistics, mate);
    // The state hears of the win after the tasks, so they still see it as it was before this level
    // was recorded.
    TypedState()->OnLevelPassed(levelInfo);
}

void BPModel::Dispose() {
    BaseOfferModel::Dispose();
    for (const auto& task : _dailyTasks) task->Dispose();
    for (const auto& task : _weeklyTasks) task->Dispose();
    _dailyTasks.clear();
    _weeklyTasks.clear();
    // Undoes InitializeSeasonalCollection. The callback registered there points to this model, so
    // the collection must not outlive it.
    if (TypedConfig()->HasSeasonalCollection()) {
        if (auto* collections = _gameSession.Managers.TryGet<CollectionsManager>())
            collections->RemoveSeasonalCollection(TypedConfig()->SeasonalCollection());
    }
}

// Counted from the start in the manifest, not from the player's own start, so a player who joins
// late meets the sale windows at the same moments as the others.
std::int64_t BPModel::TimeFromStart() const {
    return TimeHelper::NowTotalSeconds() - State->Manifest.From();
}

// The checks go from the start to the expiry to the results period. With an expiry and Till of
// 1000 and 100 seconds for taking rewards, the results begin at 900: time 900 is still PROGRESS,
// 901 is RESULTS and 1000 is FINISHED. A season that was not started stays NOT_STARTED even after
// its expiry.
BPProgressState BPModel::GetBPFlowState() const {
    if (!State->IsStarted()) return BPProgressState::NOT_STARTED;
    if (TimeHelper::NowTotalSeconds() < State->GetExpireTime())
        return IsResultsPeriod() ? BPProgressState::RESULTS : BPProgressState::PROGRESS;
    return BPProgressState::FINISHED;
}

bool BPModel::IsResultsPeriod() const {
    return TimeHelper::NowTotalSeconds() > ResultStateStartTimestamp();
}

std::int64_t BPModel::ResultStateStartTimestamp() const {
    return State->Manifest.Till() - TypedConfig()->TakeRewardSeconds();
}

// Adds the points of completed tasks whose completion the player has not yet seen, since Score
// does not hold them yet. With a Score of 40, an unseen completed task of 10, a seen one of 5 and
// an unfinished one of 20, the total is 50.
int BPModel::GetTotalScore() const {
    const BPStateData& state = *TypedState();
    int total = state.Score;
    for (const auto* list : {&_dailyTasks, &_weeklyTasks}) {
        for (const auto& task : *list) {
            if (state.IsTaskCompleted(*task) && !state.IsTaskSeenCompleted(*task)) total += task->Score;
        }
    }
    return total;
}

// Counts rows, not single rewards. With a total of 50, thresholds of 0, 50 and 120, both rows on
// every level and nothing taken, a player without the pass has 2 waiting when checkForGoldPass is
// true and 4 when it is false. A threshold equal to the total counts as reached.
int BPModel::WaitingRewardsCount(bool checkForGoldPass) const {
    const BPStateData& state = *TypedState();
    const int total = GetTotalScore();
    int count = 0;
    for (const BPLevelView& level : BPLevels(*TypedConfig())) {
        if (total < level.Threshold) continue;
        if (level.Free && !state.IsRewardTaken(level.Free->Id())) ++count;
        if (level.Gold && !state.IsRewardTaken(level.Gold->Id()) && (state.GoldPassPurchased || !checkForGoldPass))
            ++count;
    }
    return count;
}

// Covers the same rows as WaitingRewardsCount(true) but lists their contents, so one row with
// three rewards adds three entries. It must be called before the season is finished if unseen task
// points are to count.
std::vector<Reward> BPModel::WaitingRewards() const {
    const BPStateData& state = *TypedState();
    const int total = GetTotalScore();
    std::vector<Reward> rewards;
    for (const BPLevelView& level : BPLevels(*TypedConfig())) {
        if (total < level.Threshold) continue;
        for (const BPRewards* row : {level.Free, state.GoldPassPurchased ? level.Gold : nullptr}) {
            if (!row || state.IsRewardTaken(row->Id())) continue;
            for (Reward& reward : row->Rewards()) rewards.push_back(std::move(reward));
        }
    }
    return rewards;
}

// Tells whether the item is still ahead of the player in this season. It goes by the seen Score,
// not by GetTotalScore.
bool BPModel::CanGiveReward(std::string_view itemId, const GameData&, const PlayerProgress&) const {
    const BPStateData& state = *TypedState();
    const auto has = [&](const BPRewards* row) {
        if (!row) return false;
        const auto rewards = row->Rewards();
        return std::ranges::any_of(rewards, [&](const Reward& r) { return r.GetItemId() == itemId; });
    };
    for (const BPLevelView& level : BPLevels(*TypedConfig())) {
        if (state.Score < level.Threshold && has(level.Free)) return true;
        // A gold row stays ahead until its level is reached and the pass is bought. At a Score of
        // 60 without the pass, the free row of level 50 no longer counts but its gold row does.
        if (!(state.Score >= level.Threshold && state.GoldPassPurchased) && has(level.Gold)) return true;
    }
    return false;
}

int BPModel::Cohort() const {
    const auto* wins = _gameSession.Managers.TryGet<M3WinsManager>();
    // Without a wins manager the average is taken as zero.
    return TypedConfig()->GetCohort(wins ? wins->GetAverageWinsCount(BP_AVERAGE_DAYS) : 0.0f);
}

std::string BPModel::GetCohortName() const {
    // Uses the cohort stored with the season, which can differ from what Cohort() would work out
    // now.
    return fmt::format("avg_level_win_ge:{}", TypedConfig()->GetCohortAverageWinsRequirement(TypedState()->Cohort));
}

void BPModel::SetGoldPassPurchased() {
    BPStateData& state = *TypedState();
    // The flag comes first, because InitializeMaxLives and SendRewardReachedAnalytics both read
    // it. The refill follows the new limits, so that it works with the raised maximum.
    state.GoldPassPurchased = true;
    InitializeMaxLives();
    _gameSession.PlayerProgress().LivesState.RefillAllLives();
    GlobalEventManager::Publish(OffersSlotChanged{});

    std::string level;
    for (const BPLevelView& view : BPLevels(*TypedConfig())) {
        // Stopping at the first threshold above the score relies on ascending thresholds. The
        // level sent is the last reached one whose free reward was taken, or an empty text if
        // there is none.
        if (view.Threshold > state.Score) break;
        if (view.Free && state.IsRewardTaken(view.Free->Id())) level = view.Free->Id();
    }
    Analytics().SendEvent(
        {"battlepassPurchase",
         {{"offer_id", OfferId()}, {"level", level}, {"source", Analytics().GetVarString("[an]bpsrc")}}},
        AnalyticsApiTypes::Standard);
    // Gold levels passed before the purchase were not reported while the pass was missing, so they
    // are sent now; the free ones are left out.
    SendRewardReachedAnalytics(0, state.Score, true);
}

void BPModel::InitializeMaxLives() const {
    // These settings are kept outside the season's state, so a model built again from a saved
    // purchase has to apply them anew.
    if (!TypedState()->GoldPassPurchased) return;
    Constants::SetConstant_MaxLivesCount(BPMaxLives);
    Constants::SetConstant_SecondsForRefillOneLife(BPLiveRefillSeconds);
}

void BPModel::SendRewardReachedAnalytics(int scoreFrom, int scoreTo, bool onlyGoldRewards) const {
    const bool gold = TypedState()->GoldPassPurchased;
    for (const BPLevelView& level : BPLevels(*TypedConfig())) {
        if (level.Threshold < scoreFrom) continue;
        // Ends the loop early, which again needs thresholds in ascending order; a level exactly at
        // scoreTo is still reported.
        if (level.Threshold > scoreTo) break;
        const auto send = [&](const BPRewards& row, const char* type) {
            Analytics().SendEvent(
                {"battlepassScoreForLevel",
                 {{"offer_id", OfferId()}, {"pass_type", type}, {"level", row.Id()}, {"score", level.Threshold}}},
                AnalyticsApiTypes::Standard);
        };
        if (!onlyGoldRewards && level.Free) send(*level.Free, "silver");
        if (gold && level.Gold) send(*level.Gold, "gold");
    }
}

bool BPModel::SaleIsActive() const {
    const BPStateData& state = *TypedState();
    // The sale counts as active only after its offer has been seen, so the discount does not show
    // before the popup has announced it.
    return !state.GoldPassPurchased && TypedConfig()->IsDiscountActive(TimeFromStart()) && state.GoldPassSaleOfferSeen;
}

void BPModel::UpdateSale() {
    const BPStateData& state = *TypedState();
    const bool saleWindow = TypedConfig()->IsDiscountActive(TimeFromStart());
    // The popup waits until the season's window has been opened once, so the sale does not come
    // before the player knows the pass. Until the offer is marked as seen this branch is reached
    // on every update, and the queue check keeps a second popup out.
    if (!state.GoldPassPurchased && saleWindow && !state.GoldPassSaleOfferSeen && state.WindowWasOpened) {
        if (!TownActionQueueManager::Instance().HasAction<BPGoldPassSalePopupAction>())
            QueueInTown<BPGoldPassSalePopupAction>(_gameSession, std::static_pointer_cast<BPModel>(shared_from_this()));
        return;
    }
    // Once the window has closed, the seen mark is cleared so that a later sale window can
    // announce itself again. The clearing also keeps this branch from running on every update.
    if (!saleWindow && state.GoldPassSaleOfferSeen) {
        _gameSession.CommandProcessor().Execute(BPResetGoldPassSaleSeenCommand(OfferId()));
        TownActionQueueManager::Instance().RemoveAction<BPGoldPassSalePopupAction>();
        GlobalEventManager::Publish(OffersSlotChanged{});
    }
}

// Asked again as the offers are updated, so a season that waited for the pass to open welcomes the player once it has.
void BPModel::AutoOpenWindowIfNeeded() {
    const bool unlocked = TownMainUI::IsBattlePassUnlocked(_gameSession.GameData, _gameSession.PlayerProgress());
    if (TypedConfig()->AutoOpenOnActive && !State->WindowWasOpened && unlocked) EnqueueAutoOpenAction();
}

void BPModel::EnqueueAutoOpenAction() {
    if (!IsOpenWindowActionScheduled()) QueueInTown<BPAutoOpenPopupAction>(_gameSession, OfferId());
}

bool BPModel::IsOpenWindowActionScheduled() const {
    // The question is about the kind of action, not about this season, so an opening queued for
    // another season holds this one back too.
    return TownActionQueueManager::Instance().HasAction<BPAutoOpenPopupAction>();
}

bool BPModel::TryAutoOpenWindow() {
    // The welcome is tried only when the window can open. True means that the scene was started,
    // not that it has ended.
    return CanOpenWindow() && TryShowWelcomeCutsceneAndTutorial();
}

// The welcome leads to the pass's icon, which the town shows only once the pass has opened.
bool BPModel::CanOpenWindow() const {
    return dynamic_cast<const TownMainUI*>(UiManager::ActiveUI()) != nullptr &&
           TownMainUI::IsBattlePassUnlocked(_gameSession.GameData, _gameSession.PlayerProgress());
}

bool BPModel::TryShowWelcomeCutsceneAndTutorial(std::function<void()> nothingMore) {
    const BPWelcomeSceneSeenCommand welcomeSeen(OfferId());
    // The command serves as the test here: if its preconditions fail, as for a welcome that no
    // longer needs showing, nothing is played and nothingMore is not called.
    if (!welcomeSeen.CheckFast(_gameSession.CommandProcessor().Context())) return false;
    AnalyticsHelper::OnOfferShown(_gameSession.PlayerProgress(), OfferId(), GetCohortName(), false, true);
    PlayCutscene(BP_WELCOME_CUTSCENE_NAME,
                 {this, [this, nothingMore] {
                      // The season may have ended while the scene was playing, so its state is
                      // asked again before anything is marked or shown.
                      if (!State->IsActive()) {
                          if (nothingMore) nothingMore();
                          return;
                      }
                      // A player who has had a season before needs no introduction; a first season points at the
                      // pass's icon, and the pass's screen introduces itself.
                      CommandProcessor& commands = _gameSession.CommandProcessor();
                      const BPTutorialSteps& steps = BPTutorialSteps::Instance();
                      if (_gameSession.PlayerProgress().TutorialsState.BPTutorialCompleted || !steps.ShowIcon) {
                          // No tutorial step follows, so the welcome is marked as seen right here.
                          commands.TryExecute(BPWelcomeSceneSeenCommand(OfferId()));
                      } else if (CanOpenWindow()) {
                          // The tutorial takes over from here, so nothingMore is not called on
                          // this path.
                          return steps.ShowIcon(_gameSession, *this);
                      }
                      // Also reached when the tutorial is still due but the town is not in front.
                      // The welcome is then not marked as seen here, so it can be offered again.
                      if (nothingMore) nothingMore();
                  }});
    return true;
}

void BPModel::PlayCutscene(std::string_view key, Callback<> completed) {
    const std::string name = ResourcesConfig.GetResourceName(std::string(key));
    // The season's bundle loader is given a second loader for the default scene pack, so both
    // sources are at hand for the scene's name.
    auto loader = std::make_shared<BundleCutscenesLoader>(
        _gameSession, BundleId(), std::make_shared<ResourcesCutscenesLoader>(CutsceneConst::DEFAULT_SCENE_PACK));
    GlobalEventManager::Publish(StartCutsceneEvent{name, "", "", std::move(loader), std::move(completed)});
}

void BPModel::OpenBP(bool continuePurchaseGoldPass) {
    // The town's queue is emptied before the state changes, so popups meant for the town do not
    // wait behind the pass's screen.
    TownActionQueueManager::Instance().ClearActions();
    _gameSession.FSM.SetState(std::make_shared<ToBPLoaderState>(
        _gameSession, std::static_pointer_cast<BPModel>(shared_from_this()), continuePurchaseGoldPass));
}

void BPModel::OnEvent(const ShowBPPassClickedEvent& e) {
    // Each season's model hears this event, so the id decides which one opens.
    if (e.OfferId == OfferId()) OpenBP(false);
}

void BPModel::OnEvent(const Match3StateEnteredEvent& e) {
    if (!Match3::M3Core::IsMatch3()) return;
    const auto& context = Match3::M3Core::Instance().Context;
    // An attempt is recorded only if the pass was part of the level's own context, not merely
    // because the season is active now.
    if (context && context->IsOfferActiveInMatch3Context(OfferType::BP))
        _gameSession.CommandProcessor().TryExecute(BPAddLevelAttemptCommand(OfferId(), e.LevelInfo));
}

void BPModel::ShowCompleteUI() {
    BPActionQueueManager::Instance().AddAction(
        std::make_shared<BPWinPopupAction>(_gameSession, std::static_pointer_cast<BPModel>(shared_from_this())));
}

std::vector<Reward> BPModel::FindNotTakenRewardsFromSync(std::string_view syncTakenRewards) const {
    return BPNotTakenRewards(*TypedConfig(), *TypedState(), syncTakenRewards);
}

// Takes a comma-separated list of reward ids and returns the contents of those the local state has
// not marked as taken. With "a1, b2" and a1 already taken, only the rewards of b2 come back. Ids
// unknown to the configuration add nothing. The state is not changed.
std::vector<Reward> BPNotTakenRewards(const BPConfig& config, const BPStateData& state,
                                      std::string_view syncTakenRewards) {
    std::vector<Reward> rewards;
    for (const std::string& piece : Strings::Split(syncTakenRewards, ",")) {
        std::string id;
        for (const char c : piece) {
            // Whitespace anywhere in a piece is dropped, so " b2" matches "b2". The cast is needed
            // because std::isspace is undefined for negative char values.
            if (!std::isspace(static_cast<unsigned char>(c))) id += c;
        }
        // Empty pieces come from an empty list or from doubled commas.
        if (id.empty() || state.IsRewardTaken(id)) continue;
        if (const BPRewards* level = config.GetRewards(std::string_view(id))) {
            for (Reward& reward : level->Rewards()) rewards.push_back(std::move(reward));
        }
    }
    return rewards;
}

// The getters below differ in window type and key, and this turns the key into the season's own
// resource name. The template is defined in this source file, so code elsewhere goes through the
// getters.
template <class Window>
Window& BPModel::Ui(std::string_view key) {
    return OfferResources::GetOrCreateUi<Window>(_gameSession, BundleId(),
                                                 ResourcesConfig.GetResourceName(std::string(key)));
}

BPInfoPopupUI& BPModel::GetBPInfoPopup() {
    return Ui<BPInfoPopupUI>("PREF_UI_BPInfoPopupUI");
}
BPMainUI& BPModel::GetBPMainUI() {
    return Ui<BPMainUI>("PREF_UI_BPMainUI");
}
BPRewardUI& BPModel::GetBPRewardUI() {
    return Ui<BPRewardUI>("PREF_UI_BPRewardUI");
}
BPSeasonRewardUI& BPModel::GetBPSeasonRewardUI() {
    return Ui<BPSeasonRewardUI>("PREF_UI_BPSeasonRewardUI");
}
BPGoldPassUI& BPModel::GetBPGoldPassUI() {
    return Ui<BPGoldPassUI>("PREF_UI_BPGoldPassUI");
}
BPGoldPassInfoUI& BPModel::GetBPGoldPassInfoUI() {
    return Ui<BPGoldPassInfoUI>("PREF_UI_BPGoldPassInfoUI");
}
BPWinUI& BPModel::GetBPWinUI() {
    return Ui<BPWinUI>("PREF_UI_BPWinUI");
}

Template BPModel::GetBPTaskViewUI(std::string_view typeName) {
    // Views are kept by type name, so the bundle is searched once for each type, and the outcome
    // is kept even when the view is not there.
    if (const auto known = _taskViews.find(typeName); known != _taskViews.end()) return known->second;
    // A bundle that lacks the view logs it.
    const std::string key = fmt::format("prefabs/tasks/{}", typeName);
    Template view =
        OfferResources::GetUiPrefabFromBundle(_gameSession, BundleId(), ResourcesConfig.GetResourceName(key));
    _taskViews.emplace(std::string(typeName), view);
    return view;
}

namespace {

// The tutorial windows are handled through their common base class and are asked for by force,
// where Ui accepts a window that already exists.
UiBase& NewWindow(GameSession& session, const BPModel& model, std::string_view key) {
    return OfferResources::ForceCreateUi<UiBase>(session, model.BundleId(),
                                                 model.ResourcesConfig.GetResourceName(std::string(key)));
}

}  // namespace

UiBase& BPModel::GetBPTutorialFirstRewardUI() {
    return NewWindow(_gameSession, *this, "PREF_UI_BPTutorialFirstRewardUI");
}
UiBase& BPModel::GetBPTutorialLastRewardUI() {
    return NewWindow(_gameSession, *this, "PREF_UI_BPTutorialLastRewardUI");
}
UiBase& BPModel::GetBPTutorialTasksTabUI() {
    return NewWindow(_gameSession, *this, "PREF_UI_BPTutorialTasksTabUI");
}
UiBase& BPModel::GetBPTutorialDailyTaskUI() {
    return NewWindow(_gameSession, *this, "PREF_UI_BPTutorialDailyTaskUI");
}
UiBase& BPModel::GetBPTutorialWeeklyTaskUI() {
    return NewWindow(_gameSession, *this, "PREF_UI_BPTutorialWeeklyTaskUI");
}
UiBase& BPModel::GetBPTutorialContinueUI() {
    return NewWindow(_gameSession, *this, "PREF_UI_BPTutorialContinueUI");
}

IconSlotBP& BPModel::GetOfferSlotIcon() {
    auto& icon = OfferResources::GetSlotIcon<IconSlotBP>(_gameSession, BundleId(),
                                                         ResourcesConfig.GetResourceName("PREF_IconSlot"));
    // The icon is bound to this season on every request, so one that was created earlier is set up
    // again as well.
    icon.Initialize(std::static_pointer_cast<BPModel>(shared_from_this()));
    return icon;
}

IconSlotBPSale& BPModel::GetBPIconSlotSale() {
    auto& icon = OfferResources::GetSlotIcon<IconSlotBPSale>(
        _gameSession, BundleId(), ResourcesConfig.GetResourceName("prefabs/PREF_IconSlotSale"));
    icon.Initialize(_gameSession, std::static_pointer_cast<BPModel>(shared_from_this()));
    return icon;
}

Template BPModel::GetBPCollectionSlotUI() {
    return OfferResources::GetUiPrefabFromBundle(_gameSession, BundleId(),
                                                 ResourcesConfig.GetResourceName("prefabs/PREF_UI_BPCollectionSlot"));
}

void BPModel::InitializeSeasonalCollection() {
    const BPConfig& config = *TypedConfig();
    if (!config.HasSeasonalCollection()) return;
    auto* collections = _gameSession.Managers.TryGet<CollectionsManager>();
    if (!collections) return;
    const Template slot = GetBPCollectionSlotUI();
    // Without the slot's prefab the collection is not registered at all, since there would be
    // nothing to show it with.
    if (!slot) return;
    // Called from the constructor, where shared_from_this would throw because no shared pointer
    // owns the model yet. The callback therefore captures the bare pointer and asks for the shared
    // one when a card is set up.
    collections->AddSeasonalCollection(
        config.SeasonalCollection(), slot,
        {this, [this](CollectionSlot& card) {
             const CollectionTemplate* collection =
                 _gameSession.GameData.Templates().GetCollectionTemplate(TypedConfig()->SeasonalCollection());
             if (!collection) return;
             // A season's prefab may carry the plain slot instead of the pass's own; such a card
             // gets the ordinary setup, without the season's model.
             if (auto* seasonal = dynamic_cast<BPCollectionSlot*>(&card))
                 seasonal->Initialize(_gameSession, *collection, std::static_pointer_cast<BPModel>(shared_from_this()));
             else
                 card.Initialize(_gameSession, *collection);
         }});
}

}  // namespace Kavro

// The live side of one running battle-pass season: its phase, score and waiting rewards, its daily and weekly task
// models, the gold pass and its sale, the welcome and the first opening, and the windows from the season's bundle.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battlepass/BPConfig.h"
#include "battlepass/BPStateData.h"
#include "battlepass/tasks/BPTaskFactory.h"
#include "match3/screens/level/LevelFlowEvents.h"
#include "offers/BaseOfferModel.h"
#include "platform/base/Callback.h"
#include "platform/templates/Template.h"

namespace Kavro {

class BPMainUI;
class BPGoldPassUI;
class BPRewardUI;
class BPSeasonRewardUI;
class BPWinUI;
class BPInfoPopupUI;
class BPGoldPassInfoUI;
class IconSlotBP;
class IconSlotBPSale;
class UiBase;

KAVRO_ENUM(BPProgressState, NOT_STARTED, PROGRESS, RESULTS, FINISHED)

/// The pass's town icon asks its season to open.
struct ShowBPPassClickedEvent {
    std::string OfferId;
};

/// The daily or weekly tasks of a season have changed.
struct BPTasksUpdatedEvent {};
/// A reward level has been taken on the pass's screen.
struct BPRewardTakenEvent {};
/// The welcome of a season has been seen, and with it the pass's tutorial.
struct BPTutorialCompletedEvent {};
/// The points of a task collected on the pass's screen.
struct BPScoreCollectedEvent {
    int Score = 0;
};
/// Tab 0 the tasks, tab 1 the rewards on the map.
struct BPTabChangedEvent {
    int Tab = 0;
};

class BPModel : public BaseOfferModel,
                public ISubscriber<ShowBPPassClickedEvent>,
                public ISubscriber<Match3StateEnteredEvent> {
public:
    static constexpr int BPMaxLives = 10;
    static constexpr int BPLiveRefillSeconds = 900;
    static constexpr int BP_AVERAGE_DAYS = 14;
    static constexpr const char* BP_WELCOME_CUTSCENE_NAME = "welcome";

    BPModel(GameSession& gameSession, std::shared_ptr<BPConfig> config, std::shared_ptr<BPStateData> state,
            OfferResourcesConfig resourcesConfig);

    std::shared_ptr<BPStateData> TypedState() const {
        return std::static_pointer_cast<BPStateData>(BaseOfferModel::State);
    }
    std::shared_ptr<BPConfig> TypedConfig() const { return std::static_pointer_cast<BPConfig>(BaseOfferModel::Config); }
    const std::vector<std::shared_ptr<BPBaseTaskModel>>& DailyTasks() const { return _dailyTasks; }
    const std::vector<std::shared_ptr<BPBaseTaskModel>>& WeeklyTasks() const { return _weeklyTasks; }

    // Life and tasks.
    /// Merges what the older client's server brought of the season.
    void UpdateFromSyncData();
    void InitializeTasks();
    std::shared_ptr<BPBaseTaskModel> CreateTaskModel(const BPTask& task, std::optional<std::string> taskId) const;
    void UpdateDailyTasks(std::vector<std::shared_ptr<BPBaseTaskModel>> tasks);
    void AddWeeklyTasks(const std::vector<std::shared_ptr<BPBaseTaskModel>>& tasks);
    void OnLevelWin(const LevelInfo& levelInfo, const Match3::Match3GameStatistics* gameStatistics,
                    const Match3::MateData* mate);
    void Dispose() override;
    void OnOfferStarted() { AutoOpenWindowIfNeeded(); }

    // Phase and score.
    BPProgressState GetBPFlowState() const;
    bool IsResultsPeriod() const;
    std::int64_t ResultStateStartTimestamp() const;
    int GetTotalScore() const;
    int WaitingRewardsCount(bool checkForGoldPass) const;
    std::vector<Reward> WaitingRewards() const;
    bool CanGiveReward(std::string_view itemId, const GameData& gameData,
                       const PlayerProgress& playerProgress) const override;
    int Cohort() const;
    std::string GetCohortName() const;
    /// Seconds since the season's start.
    std::int64_t TimeFromStart() const;

    // Gold pass and sale.
    void SetGoldPassPurchased();
    void InitializeMaxLives() const;
    void SendRewardReachedAnalytics(int scoreFrom, int scoreTo, bool onlyGoldRewards) const;
    bool SaleIsActive() const;
    void UpdateSale();

    // Opening and welcome.
    void AutoOpenWindowIfNeeded();
    void EnqueueAutoOpenAction();
    bool IsOpenWindowActionScheduled() const;
    bool TryAutoOpenWindow() override;
    bool CanOpenWindow() const;
    // `nothingMore` runs once the welcome is over when no pointer at the pass's icon follows it.
    bool TryShowWelcomeCutsceneAndTutorial(std::function<void()> nothingMore = {});
    /// Opens the pass's window; with the flag it goes straight on to the gold pass.
    void OpenBP(bool continuePurchaseGoldPass);
    void OnEvent(const ShowBPPassClickedEvent& e) override;
    void OnEvent(const Match3StateEnteredEvent& e) override;
    void ShowCompleteUI();
    /// Plays the season's cutscene of that resource key; the completion runs also when the bundle lacks it.
    void PlayCutscene(std::string_view key, Callback<> completed);

    // Legacy sync.
    void Sync(const BPLegacyData& syncData) { TypedState()->Sync(syncData); }
    std::vector<Reward> FindNotTakenRewardsFromSync(std::string_view syncTakenRewards) const;

    // Windows from the season's bundle.
    BPInfoPopupUI& GetBPInfoPopup();
    BPMainUI& GetBPMainUI();
    BPRewardUI& GetBPRewardUI();
    BPSeasonRewardUI& GetBPSeasonRewardUI();
    BPGoldPassUI& GetBPGoldPassUI();
    BPGoldPassInfoUI& GetBPGoldPassInfoUI();
    BPWinUI& GetBPWinUI();
    /// The icon of a task type in its slot, "prefabs/tasks/<type>" of the bundle; null when the bundle lacks it.
    Template GetBPTaskViewUI(std::string_view typeName);
    // The windows of the pass's introduction, made anew from the season's bundle; the tutorials know their classes.
    UiBase& GetBPTutorialFirstRewardUI();
    UiBase& GetBPTutorialLastRewardUI();
    UiBase& GetBPTutorialTasksTabUI();
    UiBase& GetBPTutorialDailyTaskUI();
    UiBase& GetBPTutorialWeeklyTaskUI();
    UiBase& GetBPTutorialContinueUI();
    IconSlotBP& GetOfferSlotIcon();
    /// The sale's icon of the town's side panel, filled.
    IconSlotBPSale& GetBPIconSlotSale();
    /// The card of the season's collection in the collections list; null when the bundle has none.
    Template GetBPCollectionSlotUI();

private:
    // The task views read so far, by type name.
    std::map<std::string, Template, std::less<>> _taskViews;
    void InitializeSeasonalCollection();
    template <class Window>
    Window& Ui(std::string_view key);

    BPTaskFactory _taskFactory;
    std::vector<std::shared_ptr<BPBaseTaskModel>> _dailyTasks;
    std::vector<std::shared_ptr<BPBaseTaskModel>> _weeklyTasks;
};

/// The season's levels, for the pass's windows: both rows by index, with what the player may do with each.
struct BPLevelView {
    int Index = 0;
    int Threshold = 0;
    const BPRewards* Free = nullptr;
    const BPRewards* Gold = nullptr;
};
std::vector<BPLevelView> BPLevels(const BPConfig& config);

/// The rewards of the levels that the older client reports as taken ("," between the ids) and this one has not.
std::vector<Reward> BPNotTakenRewards(const BPConfig& config, const BPStateData& state,
                                      std::string_view syncTakenRewards);

}  // namespace Kavro

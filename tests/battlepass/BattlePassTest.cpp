// A battle-pass season from its configuration to its end: levels and sales, the weekly and daily hand-outs, task
// progress and its collection, taking levels once, and the results period and expiry.
#include <fmt/format.h>

#include "battlepass/BPCommands.h"
#include "battlepass/BPQueueSteps.h"
#include "battlepass/BPSeasonTest.h"
#include "battlepass/BPTaskUpdates.h"
#include "battlepass/tasks/BoardTasks.h"
#include "battlepass/tasks/LevelTasks.h"
#include "battlepass/ui/BPWindows.h"
#include "core/TownLevels.h"
#include "core/json/JsonHelper.h"
#include "cutscenes/CutsceneEvents.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "platform/base/Reset.h"
#include "platform/draw/Label.h"
#include "platform/templates/Template.h"
#include "progress/collections/CollectionHelper.h"
#include "town/icons/IconSlots.h"
#include "town/screen/TownLoaderStates.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {
namespace {

using namespace testing;
using R = RequirementCheckResult;

// Three levels; two cohorts; weekly tasks in weeks 0 to 3.
constexpr const char* SeasonJson = R"({
  "_takeRewardSeconds": 86400,
  "_rewardsScore": [10, 25, 50],
  "_rewards": [{"_id": "f0", "_rewards": ["Item=ruby=5"]}, {"_id": "", "_rewards": ["Item=ruby=1"]},
               {"_id": "f2", "_rewards": ["Item=ruby=20"]}],
  "_goldRewards": [{"_id": "g0", "_rewards": ["Item=ruby=50"]}, {"_id": "g1", "_rewards": ["Item=ruby=70"]},
                   {"_id": "g2", "_rewards": []}],
  "_cohorts": [
    {"AverageWinsRequirement": 0,
     "DailyTasks": [{"Type": 0, "Count": 30, "Score": 10}, {"Type": "level", "Count": 3, "Score": 10},
                    {"Type": "complete_with_turns", "Count": 2, "Score": 5, "Parameters": "5"},
                    {"Type": "level_streak", "Count": 3, "Score": 5}, {"Type": "prize_piece", "Count": 1, "Score": 5}],
     "WeeklyTasks": [{"Type": "level", "Count": 10, "Score": 20, "Week": 0},
                     {"Type": "all_daily", "Count": 2, "Score": 20, "Week": 1},
                     {"Type": "turn_remains", "Count": 40, "Score": 20, "Week": 2},
                     {"Type": "prize_piece", "Count": 2, "Score": 20, "Week": 3}]},
    {"AverageWinsRequirement": 4, "DailyTasks": [], "WeeklyTasks": []}],
  "_discounts": [{"Since": 100, "Till": 200}]
})";

std::shared_ptr<BPConfig> Config(std::string_view json = SeasonJson) {
    return BPSeasonConfig(json);
}

class BattlePass : public BPSeasonTest {
protected:
    BattlePass() : BPSeasonTest(SeasonJson) {}

    void Tick() { manager->UpdateOfferTasks(); }
    std::vector<std::string> TaskIds(const std::vector<std::shared_ptr<BPBaseTaskModel>>& tasks) {
        std::vector<std::string> ids;
        for (const auto& task : tasks) ids.push_back(task->Uid + ":" + std::string(EnumName(task->Type)));
        return ids;
    }
    void Win(BPModel& model, int turnsLeft = 0, bool prizePiece = false) {
        Match3::Match3GameStatistics statistics;
        statistics.TurnsLeft = turnsLeft;
        statistics.PrizePieceCollected = prizePiece;
        model.OnLevelWin(LevelInfo(4, "saga", 1), &statistics, nullptr);
    }
};

TEST_F(BattlePass, TheConfigurationFindsLevelsCohortsAndSales) {
    const auto config = Config();
    EXPECT_EQ(config->MaxScore(), 50);
    EXPECT_EQ(config->GetCohort(-1), 0);
    EXPECT_EQ(config->GetCohort(4), 1);
    EXPECT_EQ(config->GetCohortAverageWinsRequirement(2), 0);
    EXPECT_TRUE(config->GetDailyTasks(2).empty());
    // A free level without an id, and a gold level without rewards, are not there.
    EXPECT_EQ(config->GetRewards(1), nullptr);
    EXPECT_EQ(config->GetGoldRewards(2), nullptr);
    EXPECT_EQ(config->GetGoldRewards(1)->Id(), "g1");
    EXPECT_EQ(config->GetRewards(std::string_view("f2"))->Rewards().front().Count, 20);
    EXPECT_FALSE(config->IsDiscountActive(99));
    EXPECT_TRUE(config->IsDiscountActive(100));
    EXPECT_EQ(config->DiscountTimeLeft(150), 50);
    EXPECT_EQ(config->DiscountTimeLeft(200), 0);
    EXPECT_EQ(config->GetFutureDiscounts(99).size(), 1u);
    EXPECT_TRUE(config->GetFutureDiscounts(100).empty());
    EXPECT_EQ(config->_cohorts[0].DailyTasks[0].Uid(), "color_red_Match3_30_10_");
}

TEST_F(BattlePass, ASeasonThatBreaksTheRulesNamesWhy) {
    EXPECT_EQ(Config()->Problem(data), "");
    // One level is a season still: its score is the season's maximum.
    EXPECT_EQ(
        Config(R"({"_rewardsScore": [10], "_rewards": [{"_id": "a", "_rewards": ["Item=ruby=5"]}]})")->Problem(data),
        "");
    const std::pair<std::string, std::string> cases[] = {
        {R"({"_rewardsScore": []})", "no levels"},
        {R"({"_rewardsScore": [10, 10]})", "no more than the level before it"},
        {R"({"_rewardsScore": [10, 20], "_rewards": [{"_id": "a"}], "_goldRewards": [{"_id": "a"}]})", "used twice"},
        {R"({"_rewardsScore": [1, 2], "_cohorts": [{"DailyTasks": [{"Type": "tickets"}]}]})", "tickets"},
        // A level's rewards are handed out as they stand: no count below 0 or past any count.
        {R"({"_rewardsScore": [10, 20], "_rewards": [{"_id": "a", "_rewards": ["Item=ruby=-50"]}]})",
         "a reward of a: the reward \"Item=ruby=-50\": the count of ruby is -50"},
        {R"({"_rewardsScore": [10, 20], "_goldRewards": [{"_id": "g", "_rewards": ["Item=ruby=2147483647"]}]})",
         "a reward of g"},
        {R"({"_rewardsScore": [10, 20], "_rewards": [{"_id": "a", "_rewards": ["Item=ruby"]}]})", "can't be read"},
    };
    for (const auto& [json, why] : cases) EXPECT_THAT(Config(json)->Problem(data), HasSubstr(why)) << json;
}

TEST_F(BattlePass, ThePhaseFollowsTheClock) {
    const auto model = Season(1'000'000);
    EXPECT_EQ(model->GetBPFlowState(), BPProgressState::PROGRESS);
    Skip(913'600);
    EXPECT_EQ(model->GetBPFlowState(), BPProgressState::PROGRESS);
    Skip(1);
    EXPECT_EQ(model->GetBPFlowState(), BPProgressState::RESULTS);
    Skip(86'398);
    EXPECT_EQ(model->GetBPFlowState(), BPProgressState::RESULTS);
    Skip(1);
    EXPECT_EQ(model->GetBPFlowState(), BPProgressState::FINISHED);
}

TEST_F(BattlePass, WeeksAndDaysHandOutTheirTasksAndMissedWeeksComeAtOnce) {
    SentAnalytics analytics;
    const auto model = Season();
    Tick();
    EXPECT_EQ(State().Day, 0);
    EXPECT_EQ(State().Week, 0);
    EXPECT_THAT(TaskIds(model->WeeklyTasks()), ElementsAre("weekly_0_0:level"));
    // One board task, one level task; no event task in the pool, so a second board task of another type.
    ASSERT_EQ(model->DailyTasks().size(), 3u);
    EXPECT_EQ(model->DailyTasks()[0]->Group, BPTaskGroup::Match3);
    EXPECT_EQ(model->DailyTasks()[1]->Group, BPTaskGroup::Level);
    EXPECT_EQ(model->DailyTasks()[2]->Group, BPTaskGroup::Match3);
    EXPECT_NE(model->DailyTasks()[0]->Type, model->DailyTasks()[2]->Type);
    EXPECT_EQ(analytics.Values("battlepassGetQuest", "quest_id").size(), 3u);
    EXPECT_THAT(analytics.Values("battlepassGetQuest", "quest_id")[0], StartsWith("daily_0_0_"));

    Tick();
    EXPECT_EQ(model->WeeklyTasks().size(), 1u);
    Skip(3 * 7 * Day + 5);
    Tick();
    EXPECT_EQ(State().Week, 3);
    EXPECT_EQ(State().Day, 21);
    EXPECT_THAT(TaskIds(model->WeeklyTasks()), ElementsAre("weekly_0_0:level", "weekly_3_1:all_daily",
                                                           "weekly_3_2:turn_remains", "weekly_3_3:prize_piece"));
    // Yesterday's daily records are gone; the weekly ones stay.
    EXPECT_EQ(std::ranges::count(State().TasksState, false, &BPTaskStateData::Weekly),
              static_cast<std::ptrdiff_t>(model->DailyTasks().size()));

    // The rebuilt model finds the same tasks.
    auto rebuilt =
        std::make_shared<BPModel>(session, model->TypedConfig(), model->TypedState(), OfferResourcesConfig());
    EXPECT_EQ(TaskIds(rebuilt->DailyTasks()), TaskIds(model->DailyTasks()));
    EXPECT_EQ(TaskIds(rebuilt->WeeklyTasks()), TaskIds(model->WeeklyTasks()));
    rebuilt->Dispose();
}

// A saved task record whose index or cohort the configuration has no task for (a damaged save) is left out; the others
// are built as before.
TEST_F(BattlePass, ATaskRecordThatPointsOutsideTheConfigurationIsLeftOut) {
    const auto model = Season();
    Tick();
    const auto rebuild = [&] {
        return std::make_shared<BPModel>(session, model->TypedConfig(), model->TypedState(), OfferResourcesConfig());
    };
    ASSERT_GE(State().TasksState.size(), 2u);
    const std::size_t daily = model->DailyTasks().size(), weekly = model->WeeklyTasks().size();
    State().TasksState.push_back({.Index = -1, .Cohort = 0, .Weekly = true});
    State().TasksState.push_back({.Index = -1, .Cohort = 0});
    State().TasksState.push_back({.Index = 1 << 30, .Cohort = 0});
    State().TasksState.push_back({.Index = 0, .Cohort = -1});
    auto rebuilt = rebuild();
    EXPECT_EQ(rebuilt->DailyTasks().size(), daily);
    EXPECT_EQ(rebuilt->WeeklyTasks().size(), weekly);
    rebuilt->Dispose();

    // So it is in the older form of the records.
    State().UseNewTasksState = false;
    State().DailyTasks = {{.Index = -1, .Cohort = 0}, {.Index = 1, .Cohort = 0}, {.Index = 0, .Cohort = 7}};
    State().WeeklyTasks = {{.Index = -2, .Cohort = 0}};
    rebuilt = rebuild();
    EXPECT_EQ(rebuilt->DailyTasks().size(), 1u);
    EXPECT_TRUE(rebuilt->WeeklyTasks().empty());
    rebuilt->Dispose();
}

TEST_F(BattlePass, ADrawAvoidsYesterdaysTypesAndRunningWeeklyOnes) {
    const auto model = Season();
    Tick();
    BPStateData& state = State();
    const std::vector<BPTask> pool = model->TypedConfig()->GetDailyTasks(0);
    BPUpdateDailyTasksCommand::Tasks candidates;
    for (const BPTask& task : pool) candidates.push_back(model->CreateTaskModel(task, std::nullopt));
    const auto different = BPUpdateDailyTasksCommand::GetDifferentTasks(*model, state, candidates);
    for (const auto& task : different) {
        // The running weekly task is of type level, and yesterday's three are out.
        EXPECT_NE(task->Type, BPTaskType::level);
        for (const auto& yesterday : model->DailyTasks()) EXPECT_NE(task->Type, yesterday->Type);
    }
}

// The taken rewards are saved as one text, an id a line, as every list of text in the save is; a season saved in the
// earlier form, with an array, still reads.
TEST_F(BattlePass, TakenRewardsAreSavedAsTextAndTheEarlierArrayStillReads) {
    BPStateData state("bp_1", ManifestEntry());
    state.SetRewardTaken("free_1");
    state.SetRewardTaken("gold_1");
    EXPECT_EQ(JsonValue::Parse(JsonHelper::SerializeToString(state))["_rewardTaken"].AsString(), "free_1\ngold_1");

    BPStateData earlier("bp_1", ManifestEntry());
    JsonHelper::Populate(R"({"_rewardTaken":["free_1","gold_2"]})", earlier);
    EXPECT_THAT(earlier.TakenRewards(), ElementsAre("free_1", "gold_2"));
}

TEST_F(BattlePass, ProgressIsShownThenCollectedOnce) {
    SentAnalytics analytics;
    const auto model = Season();
    Tick();
    Heard<BPTaskCompletedEvent> completed;
    const auto& weekly = model->WeeklyTasks().front();
    for (int i = 0; i < 12; ++i) Win(*model);
    EXPECT_EQ(State().GetTaskScore(*weekly), 10);
    EXPECT_EQ(State().FindTaskRecord(weekly->Uid)->Score, 12);
    EXPECT_EQ(std::ranges::count(completed, weekly->Uid, &BPTaskCompletedEvent::TaskId), 1);
    // Completed but not yet seen: it counts toward the levels already.
    const int total = model->GetTotalScore();
    EXPECT_GE(total, 20);
    EXPECT_EQ(State().Score, 0);

    const BPApplyTaskProgressCommand apply("bp_1", weekly->Uid, weekly->Count, weekly->Score, true);
    ASSERT_TRUE(Run(apply));
    EXPECT_EQ(State().Score, 20);
    EXPECT_EQ(model->GetTotalScore(), total);
    EXPECT_EQ(State().FindTaskRecord(weekly->Uid)->SeenScore, 12);
    EXPECT_THAT(analytics.Values("battlepassScore", "quest_id"), ElementsAre("weekly_0_0"));
    EXPECT_THAT(analytics.Values("battlepassScoreForLevel", "level"), ElementsAre("f0"));
    EXPECT_EQ(Refusal(apply), R::IsAlreadyCompleted);
}

TEST_F(BattlePass, TaskRecordsCountThroughTheirCommands) {
    const auto model = Season();
    Tick();
    BPStateData& state = State();
    state.TasksState.push_back({.Index = 9, .Cohort = 0, .Weekly = true, .Week = 2});
    Heard<BPTaskCompletedEvent> completed;
    ASSERT_TRUE(Run(BPAddTaskProgressCommand("bp_1", "weekly_2_9", 4, 5)));
    ASSERT_TRUE(Run(BPAddTaskProgressCommand("bp_1", "weekly_2_9", 1, 5)));
    ASSERT_TRUE(Run(BPAddTaskProgressCommand("bp_1", "weekly_2_9", 1, 5)));
    EXPECT_EQ(state.FindTaskRecord("weekly_2_9")->Score, 6);
    EXPECT_EQ(completed.size(), 1u);

    // Partial progress moves only what was seen.
    state.FindTaskRecord("weekly_2_9")->Score = 3;
    ASSERT_TRUE(Run(BPApplyTaskProgressCommand("bp_1", "weekly_2_9", 5, 7, true)));
    EXPECT_EQ(state.FindTaskRecord("weekly_2_9")->SeenScore, 3);
    EXPECT_EQ(state.Score, 0);
    EXPECT_EQ(Refusal(BPApplyTaskProgressCommand("bp_1", "weekly_2_9", 5, 7, true)), R::ScoreIsAlreadySeen);

    ASSERT_TRUE(Run(BPResetTaskProgressCommand("bp_1", "weekly_2_9")));
    EXPECT_EQ(state.FindTaskRecord("weekly_2_9")->Score, 0);

    const LevelInfo level(7, "saga", 1);
    ASSERT_TRUE(Run(BPAddLevelAttemptCommand("bp_1", level)));
    ASSERT_TRUE(Run(BPAddLevelAttemptCommand("bp_1", level)));
    ASSERT_TRUE(Run(BPAddLevelAttemptCommand("bp_1", LevelInfo(7, 1, "saga", 1, 0))));
    EXPECT_EQ(state.LevelsAttempts.size(), 2u);
    EXPECT_EQ(state.GetLevelInfo(level)->Attempts, 2);
    state.OnLevelPassed(level);
    EXPECT_EQ(state.LevelsAttempts.size(), 1u);
}

TEST_F(BattlePass, ViewStatesAreSetOnceEach) {
    const auto model = Season();
    Progress().OffersState.GetActiveOffer<BPStateData>("bp_1")->Score = 120;
    State().SeenScore = 80;
    ASSERT_TRUE(Run(BPSetSeenScoreCommand("bp_1", 150)));
    EXPECT_EQ(State().SeenScore, 120);
    ASSERT_TRUE(Run(BPSetSeenScoreCommand("bp_1", 100)));
    EXPECT_EQ(Refusal(BPSetSeenScoreCommand("bp_1", 100)), R::ScoreDidNotChanged);
    EXPECT_EQ(Refusal(BPSetLastTabCommand("bp_1", 0)), R::LastTabIsTheSame);
    ASSERT_TRUE(Run(BPSetGoldPassSaleSeenCommand("bp_1")));
    EXPECT_EQ(Refusal(BPSetGoldPassSaleSeenCommand("bp_1")), R::SceneIsAlreadySeen);
    ASSERT_TRUE(Run(BPResetGoldPassSaleSeenCommand("bp_1")));
    EXPECT_EQ(Refusal(BPResetGoldPassSaleSeenCommand("bp_1")), R::IsNotSeen);
    Heard<BPTutorialCompletedEvent> tutorial;
    ASSERT_TRUE(Run(BPWelcomeSceneSeenCommand("bp_1")));
    EXPECT_TRUE(Progress().TutorialsState.BPTutorialCompleted);
    EXPECT_TRUE(State().WindowWasOpened);
    EXPECT_EQ(tutorial.size(), 1u);
    EXPECT_EQ(Refusal(BPWelcomeSceneSeenCommand("bp_1")), R::WelcomeSceneIsAlreadySeen);
}

// The season's welcome comes again as long as its introduction has not ended, in the same session too.
TEST_F(BattlePass, TheWelcomeComesAgainUntilTheIntroductionEnds) {
    const auto model = Season();
    Heard<StartCutsceneEvent> cutscenes;
    EXPECT_TRUE(model->TryShowWelcomeCutsceneAndTutorial());
    EXPECT_TRUE(model->TryShowWelcomeCutsceneAndTutorial());
    EXPECT_EQ(cutscenes.size(), 2u);
    ASSERT_TRUE(Run(BPWelcomeSceneSeenCommand("bp_1")));
    EXPECT_FALSE(model->TryShowWelcomeCutsceneAndTutorial());
    EXPECT_EQ(cutscenes.size(), 2u);
}

TEST_F(BattlePass, ALevelIsTakenOnceEvenWhenTheGameDiesBeforeTheSave) {
    SentAnalytics analytics;
    const auto model = Season();
    const std::string saved = Progress().Serialize();
    const int rubies = Count("ruby");
    const BPTakeRewardCommand take("bp_1", "g0", {Reward(RewardType::Item, "ruby", 50)}, true);
    ASSERT_TRUE(Run(take));
    EXPECT_EQ(Count("ruby"), rubies + 50);
    EXPECT_EQ(Refusal(take), R::BPRewardWasAlreadyTaken);
    EXPECT_THAT(analytics.Values("battlepassLevel", "pass_type"), ElementsAre("gold"));

    // Killed before the save: the claim and its rubies were never kept, so taking it again gives it once.
    session.SetPlayerProgress(PlayerProgress::Deserialize(saved));
    session.SetCommandProcessor();
    EXPECT_EQ(Count("ruby"), rubies);
    EXPECT_FALSE(State().IsRewardTaken("g0"));
    ASSERT_TRUE(Run(take));
    // Saved after the claim: it stays taken.
    session.SetPlayerProgress(PlayerProgress::Deserialize(Progress().Serialize()));
    session.SetCommandProcessor();
    EXPECT_EQ(Count("ruby"), rubies + 50);
    EXPECT_EQ(Refusal(take), R::BPRewardWasAlreadyTaken);
}

TEST_F(BattlePass, TheEndGivesWhatIsLeftOnceAndRestoresTheLives) {
    const auto model = Season(10 * Day);
    State().Score = 30;
    ASSERT_TRUE(Run(BPTakeRewardCommand("bp_1", "f0", {}, false)));
    EXPECT_EQ(model->WaitingRewardsCount(true), 0);
    EXPECT_EQ(model->WaitingRewardsCount(false), 2);
    EXPECT_EQ(Refusal(CompleteBPCommand(model, {})), R::OfferIsNotCompleted);

    model->SetGoldPassPurchased();
    EXPECT_EQ(Constants::MaxLives, BPModel::BPMaxLives);
    EXPECT_EQ(model->WaitingRewardsCount(true), 2);
    const int rubies = Count("ruby");
    Skip(10 * Day);
    ASSERT_TRUE(Run(FinishExpiredBPCommand(model)));
    EXPECT_EQ(Count("ruby"), rubies + 50 + 70);
    EXPECT_EQ(State().FinishReason, OfferFinishReason::Expired);
    EXPECT_EQ(Refusal(BPTakeRewardCommand("bp_1", "g1", {}, true)), R::OfferIsNotActive);
    EXPECT_EQ(Constants::MaxLives, CommonUtils::GetInt(data.Templates().GetGameSetting(GameSettingId::MaxLivesCount)));
}

TEST_F(BattlePass, WithoutTheGoldPassTheEndPaysOnlyTheFreeLevelsReached) {
    const auto model = Season(10 * Day);
    // Levels 0 (free 5, gold 50) and 1 (no free row, gold 70) are reached; level 2 is not.
    State().Score = 30;
    EXPECT_EQ(model->WaitingRewards(), std::vector<Reward>{Reward(RewardType::Item, "ruby", 5)})
        << "what the season's window shows and gives";

    const int rubies = Count("ruby");
    Skip(10 * Day);
    ASSERT_TRUE(Run(FinishExpiredBPCommand(model)));
    EXPECT_EQ(Count("ruby"), rubies + 5);
}

TEST_F(BattlePass, WonLevelsCountByTheirTaskRules) {
    const auto model = Season();
    Tick();
    BPStateData& state = State();
    const auto add = [&](const std::string& json, int index) {
        BPTask task;
        JsonHelper::Populate(json, task);
        state.TasksState.push_back({.Index = index, .Cohort = 0, .Weekly = true, .Week = 9});
        auto made = model->CreateTaskModel(task, state.TasksState.back().TaskId());
        made->Initialize();
        return made;
    };
    const auto turns = add(R"({"Type": "complete_with_turns", "Count": 5, "Parameters": "5"})", 20);
    const auto prize = add(R"({"Type": "prize_piece", "Count": 3})", 21);
    const auto streak = add(R"({"Type": "level_streak", "Count": 3})", 22);
    const auto win = [&](int turnsLeft, bool piece) {
        Match3::Match3GameStatistics statistics;
        statistics.TurnsLeft = turnsLeft;
        statistics.PrizePieceCollected = piece;
        for (const auto& task : {turns, prize, streak}) task->OnLevelWin(LevelInfo(3, "saga", 1), &statistics, nullptr);
    };
    const auto start = [] { GlobalEventManager::Publish(Match3::Match3StartedEvent{nullptr}); };

    state.FindTaskRecord(streak->Uid)->Score = 1;
    start();
    EXPECT_EQ(state.GetTaskScore(*streak), 0);
    win(5, true);
    EXPECT_EQ(state.GetTaskScore(*streak), 2);
    start();  // and lost
    start();
    win(4, false);
    EXPECT_EQ(state.GetTaskScore(*streak), 1);
    EXPECT_EQ(state.GetTaskScore(*turns), 1);
    EXPECT_EQ(state.GetTaskScore(*prize), 1);
    for (const auto& task : {turns, prize, streak}) task->Dispose();
}

// A weekly task of the season's model, of the type given, made and initialized as the pass makes its tasks.
template <class Model>
auto WeeklyTask(Model& model, BPStateData& state, std::string_view type, int index) {
    BPTask config;
    JsonHelper::Populate(fmt::format(R"({{"Type": "{}", "Count": 9}})", type), config);
    state.TasksState.push_back({.Index = index, .Cohort = 0, .Weekly = true, .Week = 9});
    auto task = model.CreateTaskModel(config, state.TasksState.back().TaskId());
    task->Initialize();
    return task;
}

// "Win within three tries": each entry into a level's board counts a try in the pass's own record, and a win counts
// for the task on the first, second and third try, not on a later one; the win clears the level's record.
TEST_F(BattlePass, AWinWithinThreeTriesCountsUpToTheThirdTry) {
    const auto model = Season();
    Tick();
    BPStateData& state = State();
    const auto task = WeeklyTask(*model, state, "level_3_attempts", 23);

    struct Case {
        int Tries;
        int Counted;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 0}, Case{6, 0}}) {
        const LevelInfo level(10 + c.Tries, "saga", 1);
        // What the pass's model runs each time the board of a level that counts the pass is entered.
        for (int i = 0; i < c.Tries; ++i) ASSERT_TRUE(Run(BPAddLevelAttemptCommand(model->OfferId(), level)));
        ASSERT_EQ(state.GetLevelInfo(level)->Attempts, c.Tries);
        const int before = state.GetTaskScore(*task);
        Match3::Match3GameStatistics statistics;
        task->OnLevelWin(level, &statistics, nullptr);
        state.OnLevelPassed(level);
        EXPECT_EQ(state.GetTaskScore(*task) - before, c.Counted) << c.Tries << " tries";
        EXPECT_EQ(state.GetLevelInfo(level), nullptr);
    }
    // A level entered while the pass did not count it has no record, and its win counts nothing.
    task->OnLevelWin(LevelInfo(30, "saga", 1), nullptr, nullptr);
    EXPECT_EQ(state.GetTaskScore(*task), 3);
    task->Dispose();
}

// "Win a hard level": a won level counts when the shipped level of its set is hard; a level of no set that has levels
// (an event's) counts nothing, and its lookup costs nothing else.
TEST_F(BattlePass, AHardLevelWonCountsForTheHardLevelTask) {
    const auto model = Season();
    Tick();
    BPStateData& state = State();
    const auto task = WeeklyTask(*model, state, "level_hard", 24);
    struct Case {
        LevelInfo Level;
        int Counted;
    };
    const Case cases[] = {{LevelInfo(14, "saga", 1), 1},
                          {LevelInfo(13, "saga", 1), 0},
                          {LevelInfo(TownLevels::LastLevelOf(0), "saga", 1), 1},
                          {LevelInfo(14, "se_1", 1), 0},
                          {LevelInfo(99999, "saga", 1), 0}};
    for (const Case& c : cases) {
        const int before = state.GetTaskScore(*task);
        task->OnLevelWin(c.Level, nullptr, nullptr);
        EXPECT_EQ(state.GetTaskScore(*task) - before, c.Counted) << c.Level.LevelGroup << " " << c.Level.LevelId;
    }
    task->Dispose();
}

// The offers that an event task names are listed in its parameter, separated by commas and maybe spaces.
TEST_F(BattlePass, AnEventTaskCountsTheSuccessOfTheOffersItNames) {
    const auto model = Season();
    Tick();
    BPStateData& state = State();
    BPTask task;
    JsonHelper::Populate(R"({"Type": "event", "Count": 2, "Parameters": " se_a , se_b"})", task);
    state.TasksState.push_back({.Index = 30, .Cohort = 0, .Weekly = true, .Week = 9});
    const auto made =
        std::dynamic_pointer_cast<BPEventTaskModel>(model->CreateTaskModel(task, state.TasksState.back().TaskId()));
    ASSERT_TRUE(made);
    made->Initialize();
    EXPECT_EQ(made->Icon(), "se_a");

    struct Offer : OfferStateBase {
        explicit Offer(std::string id) { Id = std::move(id); }
    };
    const auto finish = [](std::string id, OfferFinishReason reason) {
        Offer offer(std::move(id));
        GlobalEventManager::Publish(OfferFinishedEvent{&offer, reason});
    };
    finish("se_b", OfferFinishReason::Success);
    finish("se_c", OfferFinishReason::Success);
    finish("se_a", OfferFinishReason::Expired);
    EXPECT_EQ(state.FindTaskRecord(made->Uid)->Score, 1);
    finish("se_a", OfferFinishReason::Success);
    EXPECT_EQ(state.FindTaskRecord(made->Uid)->Score, 2);

    // The way to it: the town once, with an arrow at the first of the events that runs.
    auto running = std::make_shared<Offer>("se_b");
    Progress().OffersState.AddOffer(running, true);
    Heard<OnGameStateEnterEvent> entered;
    made->ShowHowToCompleteTask();
    EXPECT_EQ(entered.size(), 1u);
    EXPECT_TRUE(dynamic_cast<ToTownLoaderState*>(session.FSM.CheatGetCurrentState()));
    EXPECT_EQ(TownActionQueueManager::Instance().GetAllActions<ShowOfferArrowQueueAction>().size(), 1u);
    TownActionQueueManager::Instance().ClearActions();
    session.FSM.Dispose();
    made->Dispose();
}

// A won level that reaches a task without its record counts nothing for it, and the level's win goes on.
TEST_F(BattlePass, AWinForATaskWithoutItsRecordCountsNothing) {
    const auto model = Season();
    Tick();
    BPTask task;
    JsonHelper::Populate(R"({"Type": "level", "Count": 2, "Score": 5})", task);
    const auto orphan = model->CreateTaskModel(task, "daily_40");
    Match3::Match3GameStatistics statistics;
    EXPECT_NO_THROW(orphan->OnLevelWin(LevelInfo(4, "saga", 1), &statistics, nullptr));
    EXPECT_EQ(State().FindTaskRecord("daily_40"), nullptr);
}

TEST_F(BattlePass, TheFactoryMakesEachTypeWithItsArgumentAndTakesNewRows) {
    const auto model = Season();
    const auto make = [&](BPTaskType type) {
        BPTask task;
        task.Type = type;
        return model->CreateTaskModel(task, "x");
    };
    EXPECT_FALSE(std::dynamic_pointer_cast<BPBoostersTaskModel>(make(BPTaskType::boosters))->BonusKind());
    EXPECT_EQ(std::dynamic_pointer_cast<BPBoostersTaskModel>(make(BPTaskType::boosters_blast))->BonusKind(),
              BonusType::BLAST);
    EXPECT_THROW(make(BPTaskType::tickets), std::logic_error);
    BPTaskFactory::AddType(BPTaskType::tickets, BPTaskFactory::Row<BPLevelTaskModel>());
    EXPECT_EQ(make(BPTaskType::tickets)->Group, BPTaskGroup::Event);
    ResetGame();
    EXPECT_FALSE(BPTaskFactory::HasType(BPTaskType::tickets));
}

TEST_F(BattlePass, TheOlderClientsDataOnlyAddsToTheSeason) {
    const auto model = Season();
    BPStateData& state = State();
    state.Score = 150;
    state.SetRewardTaken("B");
    model->Sync({.Score = 0, .Gold = false, .TakenRewards = ""});
    EXPECT_FALSE(state.BPWelcomeSceneSeen);
    model->Sync({.Score = 120, .Gold = false, .TakenRewards = std::nullopt});
    EXPECT_EQ(state.Score, 150);
    EXPECT_TRUE(state.BPWelcomeSceneSeen);
    EXPECT_TRUE(state.WindowWasOpened);
    model->Sync({.Score = 200, .Gold = true, .TakenRewards = " A , B,,"});
    EXPECT_EQ(state.Score, 200);
    EXPECT_EQ(state.SeenScore, 200);
    EXPECT_TRUE(state.GoldPassPurchased);
    EXPECT_THAT(state.TakenRewards(), ElementsAre("B", "A"));
    EXPECT_EQ(state.GetTakenRewardsForLegacySync(), "B,A");
    // What the older client took and this one did not is given from the gold row first.
    EXPECT_EQ(model->FindNotTakenRewardsFromSync("g0, f0, A").size(), 2u);
}

// The levels the older client took are marked taken, never paid: their items came with the same reply's counts.
TEST_F(BattlePass, TheOlderClientsSeasonIsFollowedAsTheSeasonStartsWithoutPayingItsLevelsAgain) {
    const auto model = Season();
    EXPECT_EQ(Refusal(BPInitSyncCommand("bp_1")), R::BPSyncDataNotExists);
    BPLegacySource::Instance().Find = [](const ManagersHub&, const std::string& id) -> std::optional<BPLegacyData> {
        if (id != "bp_1") return std::nullopt;
        return BPLegacyData{.Score = 40, .Gold = true, .TakenRewards = "g0,f0"};
    };
    State().SetRewardTaken("f0");
    const int rubies = Count("ruby");
    ASSERT_TRUE(Run(BPInitSyncCommand("bp_1")));
    EXPECT_EQ(Count("ruby"), rubies);
    EXPECT_EQ(State().Score, 40);
    EXPECT_TRUE(State().GoldPassPurchased);
    EXPECT_TRUE(State().IsRewardTaken("g0"));
    ASSERT_TRUE(Run(BPInitSyncCommand("bp_1")));
    EXPECT_EQ(Count("ruby"), rubies);
    BPLegacySource::Instance().Find = {};
}

TEST_F(BattlePass, EachSaleWindowOffersTheGoldPassOnceAndItsPurchaseGrantsIt) {
    SentAnalytics analytics;
    const auto model = Season();
    auto& queue = TownActionQueueManager::Instance();
    Skip(100);
    model->UpdateSale();
    // Not before the pass's window was opened once.
    EXPECT_FALSE(queue.HasAction<BPGoldPassSalePopupAction>());
    State().WindowWasOpened = true;
    model->UpdateSale();
    model->UpdateSale();
    EXPECT_EQ(queue.GetAllActions<BPGoldPassSalePopupAction>().size(), 1u);
    ASSERT_TRUE(Run(BPSetGoldPassSaleSeenCommand("bp_1")));
    EXPECT_TRUE(model->SaleIsActive());
    Skip(101);
    model->UpdateSale();
    EXPECT_FALSE(State().GoldPassSaleOfferSeen);
    EXPECT_FALSE(queue.HasAction<BPGoldPassSalePopupAction>());
    EXPECT_FALSE(model->SaleIsActive());

    SettleBPSale(Context(), State(), "rubies_pouch");
    EXPECT_FALSE(State().GoldPassPurchased);
    SettleBPSale(Context(), State(), BPConfig::GoldPassSaleProduct);
    EXPECT_TRUE(State().GoldPassPurchased);
    EXPECT_THAT(analytics.Values("battlepassPurchase", "level"), ElementsAre(""));
    queue.ClearActions();
}

// The gold pass raises the most lives and fills them to it at once, whatever the player had left.
TEST_F(BattlePass, BuyingTheGoldPassFillsTheLivesToItsMost) {
    Season(10 * Day);
    LivesState& lives = Progress().LivesState;
    lives.RefillAllLives();
    for (int i = 0; i < 4; ++i) lives.RemoveOneLife();
    ASSERT_EQ(lives.GetFiniteLivesCount(), Constants::MaxLives - 4);
    ASSERT_LT(Constants::MaxLives, BPModel::BPMaxLives);

    SettleBPSale(Context(), State(), BPConfig::GoldPassProduct);
    ASSERT_TRUE(State().GoldPassPurchased);
    EXPECT_EQ(Constants::MaxLives, BPModel::BPMaxLives);
    EXPECT_EQ(lives.GetFiniteLivesCount(), BPModel::BPMaxLives);
    EXPECT_EQ(lives.GetSecondsLeftToNextLife(), -1);
    TownActionQueueManager::Instance().ClearActions();
}

TEST_F(BattlePass, TheResultsPeriodAsksOnceAndASeasonWithNothingLeftEndsAtOnce) {
    auto& queue = TownActionQueueManager::Instance();
    const auto model = Season(3 * Day);
    State().Score = 12;
    Skip(2 * Day + 1);
    ASSERT_EQ(model->GetBPFlowState(), BPProgressState::RESULTS);
    manager->UpdateOffers();
    manager->UpdateOffers();
    EXPECT_EQ(queue.GetAllActions<BPCompletedPopupAction>().size(), 1u);
    EXPECT_TRUE(State().IsActive());

    queue.ClearActions();
    ASSERT_TRUE(Run(BPTakeRewardCommand("bp_1", "f0", {}, false)));
    manager->UpdateOffers();
    EXPECT_FALSE(queue.HasAction<BPCompletedPopupAction>());
    EXPECT_EQ(State().FinishReason, OfferFinishReason::Success);
}

// The pass's spot in the town: a gift while a level reached waits to be taken, and an alert while the new tasks wait
// to be looked at after the welcome, and all through the results; its label is the results text only then.
TEST_F(BattlePass, TheTownIconMarksLevelsToTakeUnseenTasksAndTheResults) {
    const auto model = Season(3 * Day);
    auto& icon = Template::Parse(R"(<Node class="IconSlotBP"><Image id="button" class="UniversalButton"/>
                                    <Text id="timer"/><Node id="gift"/><Node id="alert"/></Node>)")
                     .Instantiate<IconSlotBP>();
    icon.Initialize(model);
    const auto shown = [&](std::string_view mark) { return icon.GetNode().ById(mark).IsActiveSelf(); };
    EXPECT_FALSE(shown("gift") || shown("alert"));

    State().BPWelcomeSceneSeen = true;
    icon.UpdateState();
    EXPECT_TRUE(shown("alert"));
    State().NewTasksSeen = true;
    State().Score = 12;
    icon.UpdateState();
    EXPECT_FALSE(shown("alert"));
    EXPECT_TRUE(shown("gift"));

    Skip(2 * Day + 1);
    icon.UpdateState();
    EXPECT_TRUE(shown("alert"));
    const auto label = [&] { return icon.GetNode().ById("timer").Require<Label>().Text(); };
    const std::string results = label();

    // Past the season's end, before it is finished, the label is the one of any timed offer's icon then.
    Skip(Day);
    ASSERT_EQ(model->GetBPFlowState(), BPProgressState::FINISHED);
    ASSERT_FALSE(State().IsInLastChanceCooldownTime());
    icon.UpdateState();
    EXPECT_NE(label(), results);
    EXPECT_EQ(label(), "00:00:00");
    icon.GetNode().Destroy();
}

TEST_F(BattlePass, TheSeasonsRewardsAreShownGroupedByKind) {
    const std::vector<Reward> rewards = {{RewardType::Life, "0", 3},
                                         {RewardType::InfiniteLives, "0", 3600},
                                         {RewardType::Item, "ruby", 5},
                                         {RewardType::Life, "0", 2},
                                         {RewardType::UnlockCollection, "set_2", 1},
                                         {RewardType::Item, "ruby", 10},
                                         {RewardType::UnlockCollection, "collection_2", 1}};
    // An unlocked collection is given all the same, but not shown.
    ASSERT_TRUE(CollectionHelper::IsUnlocked(Progress(), "collection_2"));
    const auto shown = BPSeasonRewardUI::GroupRewards(Progress(), rewards);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].Count, 5);
    EXPECT_EQ(shown[1].Count, 15);
    EXPECT_EQ(shown[2].Type, RewardType::InfiniteLives);
    EXPECT_EQ(shown[3].Id, "set_2");
}

TEST_F(BattlePass, ASeasonSpawnsOnceWithinItsWindowAndForPlayersItAsksFor) {
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    const auto picky =
        Config(R"({"_rewardsScore": [1, 2], "_requirements": ["CompletedLevelsCountRequirement:value=500"]})");
    EXPECT_EQ(Refusal(SpawnBPCommand(BPSeasonEntry("bp_2", now, now + Day), picky)), R::SagaLevelIsNotEnough);
    EXPECT_EQ(Refusal(SpawnBPCommand(BPSeasonEntry("bp_2", now + 10, now + Day), Config())),
              R::DistributionTimeNotSuitable);
    ASSERT_TRUE(Run(SpawnBPCommand(BPSeasonEntry("bp_2", now, now + Day), Config())));
    const auto state = Progress().OffersState.GetActiveOffer<BPStateData>("bp_2");
    EXPECT_TRUE(state->IsStarted());
    EXPECT_TRUE(state->UseNewTasksState);
    EXPECT_EQ(Refusal(SpawnBPCommand(BPSeasonEntry("bp_2", now, now + Day), Config())), R::OfferWasSpawnedBefore);
}

}  // namespace
}  // namespace Kavro

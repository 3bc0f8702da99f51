// The pass window in its two layouts: both are filled and kept up together, the one of the orientation is shown and
// holds the score bar, and the buttons stay held while a completed task's points fly.
#include "battlepass/BPCommands.h"
#include "battlepass/BPQueueSteps.h"
#include "battlepass/BPSeasonTest.h"
#include "battlepass/BPTestXml.h"
#include "battlepass/map/BPScreen.h"
#include "battlepass/ui/BPWindows.h"
#include "core/json/JsonHelper.h"
#include "cutscenes/CutsceneEvents.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "platform/scene/Stage.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "progress/offers/OfferStateBase.h"
#include "shop/ShopEvents.h"
#include "town/screen/TownLoaderStates.h"
#include "ui/messages/MessageWindows.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using namespace testing;

// Builds one layout of the window as XML. Both layouts give their inner parts the same ids, so a
// part can be told apart only by searching under its own panel, as Part does.
std::string PanelXml(const std::string& id, const std::string& group) {
    // The numbered placeholders let one name fill three ids: "tasks" gives tasksTab,
    // tasksActiveText and tasksPassiveText. The two tabs of a layout share a group, and each
    // layout is given a group of its own.
    const auto tab = [&](const std::string& name) {
        return fmt::format(R"(<Node id="{0}Tab" class="UniversalButton" group="{1}"><Node id="checkMark"/>)"
                           R"(<Text id="{0}ActiveText"/><Text id="{0}PassiveText"/></Node>)",
                           name, group);
    };
    // These placeholders are filled strictly in order: the panel's id, the tasks tab, the rewards
    // tab, the tasks panel. Moving one means moving its argument as well.
    return fmt::format(R"(
  <Node id="{}" class="BPMainPanel">
    <Text id="title"/><Text id="seasonTimerTitle"/><Text id="timer"/>
    <Button id="closeButton"/><Button id="infoButton"/><Button id="goldPassButton"/>
    {}{}
    <Node id="rewardsStickerRoot"><Node id="rewardsStickerBadge"><Text id="rewardsSticker"/></Node></Node>
    <Node id="rewardsPage"/>
    <Node id="tasksPage">
      <Node id="progressBarRoot"/>
      {}
    </Node>
  </Node>)",
                       id, tab("tasks"), tab("rewards"), BPTasksPanelXml("tasksPanel"));
}

// There is a single score bar, and it starts in an inactive node outside both panels. It becomes
// visible only when the window moves it under the progressBarRoot of the layout on show.
std::string WindowXml() {
    return R"(<Node class="BPMainUI"><Node id="panel">)" + PanelXml("verticalPanel", "bpTestPortrait") +
           PanelXml("horizontalPanel", "bpTestLandscape") + R"(</Node><Node active="false">)" +
           BPProgressBarXml("progressBar") + "</Node></Node>";
}

// The tests change the state or the clock directly, then give the window its cue through an event,
// a turn of the screen or some frames, and read the resulting nodes.
class BPMainWindow : public BPWindowTest {
protected:
    // The tasks must exist before a window opens: several tests take the first daily task with
    // front(), which needs a list that is not empty.
    BPMainWindow() { manager->UpdateOfferTasks(); }

    // No frame is run here, so a test sees the window as Initialize left it. Wins that the window
    // should find waiting have to be played before this call.
    BPMainUI& Open() {
        auto& window = UiManager::CreateUi<BPMainUI>(&session, Template::Parse(WindowXml(), "pass"));
        window.Initialize(session, model);
        return window;
    }
    // Searches in two steps because an id such as "timer" occurs in both layouts. Both results are
    // dereferenced without a check, so each id must be present in the XML above.
    static Node& Part(BPMainUI& window, std::string_view panel, std::string_view id) {
        return *window.GetNode().FindById(panel)->FindById(id);
    }
};

TEST_F(BPMainWindow, TheLayoutOfTheOrientationIsShownAndHoldsTheScoreBar) {
    BPMainUI& window = Open();
    // Only the end of the season's introduction counts the pass as opened: a player who leaves before it still has
    // the town open the pass for them, and no sale of the gold pass comes early.
    EXPECT_FALSE(State().WindowWasOpened);
    // The reference is taken once and used again after the turn, so the second parent check shows
    // that the same bar was moved, not that another was made for the other layout.
    const Node& bar = window.GetNode().FindById("progressBar")->Require<BPProgressBar>().GetNode();
    EXPECT_TRUE(window.GetNode().FindById("verticalPanel")->IsActiveSelf());
    EXPECT_FALSE(window.GetNode().FindById("horizontalPanel")->IsActiveSelf());
    EXPECT_EQ(bar.Parent(), &Part(window, "verticalPanel", "progressBarRoot"));

    // A width above the height calls for the horizontal layout. The test calls HandleOrientation
    // itself, so the switch is done by the next line without running a frame.
    Screen::Resize(960, 640);
    window.HandleOrientation();
    EXPECT_FALSE(window.GetNode().FindById("verticalPanel")->IsActiveSelf());
    EXPECT_TRUE(window.GetNode().FindById("horizontalPanel")->IsActiveSelf());
    EXPECT_EQ(bar.Parent(), &Part(window, "horizontalPanel", "progressBarRoot"));
    EXPECT_EQ(&window.ShownPanel(), &window.GetNode().FindById("horizontalPanel")->Require<BPMainPanel>());
    // The screen's size is set through a static call and outlives the window, so the portrait size
    // is put back for whatever runs next.
    Screen::Resize(640, 960);
}

TEST_F(BPMainWindow, BothLayoutsFollowTheSeasonAndTheTabs) {
    BPMainUI& window = Open();
    // Opened on the tasks tab, the new tasks count as seen; a tab changed with the buttons marks nothing.
    EXPECT_TRUE(State().NewTasksSeen);
    // Cleared by hand so that a later marking would show. Tab 1 is the rewards and tab 0 the
    // tasks, so the two calls leave the tasks tab and return to it.
    State().NewTasksSeen = false;
    window.OnTabChanged(1);
    window.OnTabChanged(0);
    EXPECT_FALSE(State().NewTasksSeen);
    // The hidden layout can be checked as well because IsActiveSelf reads the node's own flag: a
    // page inside the inactive horizontal panel still answers true.
    for (const char* panel : {"verticalPanel", "horizontalPanel"}) {
        EXPECT_TRUE(Part(window, panel, "tasksPage").IsActiveSelf()) << panel;
        EXPECT_TRUE(Part(window, panel, "tasksActiveText").IsActiveSelf()) << panel;
        EXPECT_FALSE(Part(window, panel, "rewardsActiveText").IsActiveSelf()) << panel;
    }
    window.OnTabChanged(1);
    for (const char* panel : {"verticalPanel", "horizontalPanel"}) {
        EXPECT_FALSE(Part(window, panel, "tasksPage").IsActiveSelf()) << panel;
        EXPECT_TRUE(Part(window, panel, "rewardsPage").IsActiveSelf()) << panel;
    }

    // The first level is reached at once: its two rewards wait, and the sticker says so.
    for (const char* panel : {"verticalPanel", "horizontalPanel"}) {
        EXPECT_TRUE(Part(window, panel, "rewardsStickerBadge").IsActiveSelf()) << panel;
        EXPECT_TRUE(Part(window, panel, "goldPassButton").IsActiveSelf()) << panel;
    }
    // f0 and g0 are the free and the gold reward of the first level. With both taken nothing waits
    // at this score, so the sticker has to go.
    State().SetRewardTaken("f0");
    State().SetRewardTaken("g0");
    State().GoldPassPurchased = true;
    // The lines above write straight into the state, so this event is the window's cue to read it
    // again. It has to come after them, or the window would draw the old values.
    GlobalEventManager::Publish(InAppPurchaseCompletedEvent{});
    EXPECT_FALSE(Part(window, "verticalPanel", "rewardsStickerBadge").IsActiveSelf());
    EXPECT_FALSE(Part(window, "verticalPanel", "goldPassButton").IsActiveSelf());
    // The hidden layout catches up when it is shown.
    Screen::Resize(960, 640);
    // The purchase event came while this layout was hidden. Its sticker and gold pass button are
    // checked only after the turn, since showing a layout is what brings it up to date.
    window.HandleOrientation();
    EXPECT_FALSE(Part(window, "horizontalPanel", "rewardsStickerBadge").IsActiveSelf());
    EXPECT_FALSE(Part(window, "horizontalPanel", "goldPassButton").IsActiveSelf());
    Screen::Resize(640, 960);
    window.HandleOrientation();

    // In the results period the timer tells so.
    const std::string running = Part(window, "verticalPanel", "timer").Require<Label>().Text();
    // The results begin 27 days into the season, and the extra 10 seconds put the clock clearly
    // past that border. The frames run afterwards give the label time to be refreshed.
    Skip(27 * Day + 10);
    Stage::Run(1.1f);
    // An ASSERT, because the label checks below mean nothing unless the season has really entered
    // its results.
    ASSERT_EQ(model->GetBPFlowState(), BPProgressState::RESULTS);
    EXPECT_NE(Part(window, "verticalPanel", "timer").Require<Label>().Text(), running);
    // The label shows the localization key itself, as no lookup of texts is set in this test.
    EXPECT_EQ(Part(window, "verticalPanel", "timer").Require<Label>().Text(), "offer.bp_1.icon.results");
    EXPECT_EQ(Part(window, "horizontalPanel", "timer").Require<Label>().Text(),
              Part(window, "verticalPanel", "timer").Require<Label>().Text());
}

// The season's end does not take the player off its screen: they leave by the close button or the back key.
TEST_F(BPMainWindow, ASeasonThatEndsWhileItsScreenIsUpLeavesThePlayerOnIt) {
    BPMainUI& window = Open();
    GlobalEventManager::Publish(OfferFinishedEvent{&State(), OfferFinishReason::Expired});
    // The cast gives null for a current state of another type, so the check passes as long as the
    // season's end has not started the way to the town.
    EXPECT_FALSE(dynamic_cast<ToTownLoaderState*>(session.FSM.CheatGetCurrentState()));
    EXPECT_TRUE(window.GetNode().IsActiveSelf());
}

TEST_F(BPMainWindow, TheWindowHoldsItsButtonsWhileCompletedTasksCollectTheirPoints) {
    Match3::Match3GameStatistics statistics;
    // Two wins complete the daily task. They are played before the window opens, so it finds a
    // completed task whose points are not collected yet and holds its buttons from the start.
    for (int win = 0; win < 2; ++win) model->OnLevelWin(LevelInfo(4, "saga", 1), &statistics, nullptr);
    // Checked first because front() on an empty list would be undefined.
    ASSERT_EQ(model->DailyTasks().size(), 1u);
    ASSERT_TRUE(State().IsTaskCompleted(*model->DailyTasks().front()));
    BPMainUI& window = Open();
    EXPECT_FALSE(window.CanClose());
    for (const char* panel : {"verticalPanel", "horizontalPanel"})
        EXPECT_FALSE(Part(window, panel, "tasksTab").Require<UniversalButton>().Enabled()) << panel;
    // The back key does nothing meanwhile.
    window.OnDeviceButton();
    EXPECT_FALSE(window.IsClosed());

    // Published by hand in place of the score bar's own announcement. No frames are run in this
    // test, so the release seen below comes from the event and not from an animation that played
    // out.
    GlobalEventManager::Publish(BPProgressAnimationCompletedEvent{});
    EXPECT_TRUE(window.CanClose());
    for (const char* panel : {"verticalPanel", "horizontalPanel"})
        EXPECT_TRUE(Part(window, panel, "closeButton").Require<UniversalButton>().Enabled()) << panel;
}

// The day's update may come while the window waits for a task's points, the clock having moved on.
TEST_F(BPMainWindow, AnUpdateOfTheTasksThatTakesTheWaitingOneAwayLetsTheWindowGo) {
    Match3::Match3GameStatistics statistics;
    for (int win = 0; win < 2; ++win) model->OnLevelWin(LevelInfo(4, "saga", 1), &statistics, nullptr);
    ASSERT_TRUE(State().IsTaskCompleted(*model->DailyTasks().front()));
    BPMainUI& window = Open();
    ASSERT_FALSE(window.CanClose());
    // Its bar is on its way when the day turns.
    Stage::Run(1.2f);
    // Moving the clock does not replace the tasks by itself in this test; the manager's update on
    // the next line does. After it, front() is a task with no completed record, which the ASSERT
    // confirms before the wait is judged.
    Skip(Day);
    manager->UpdateOfferTasks();
    ASSERT_FALSE(State().IsTaskCompleted(*model->DailyTasks().front()));
    // Long enough for the interrupted fill to run out. The test publishes no completion event
    // here, so the window has to find its own way out of the wait.
    Stage::Run(3);
    EXPECT_TRUE(window.CanClose());
    EXPECT_TRUE(Part(window, "verticalPanel", "rewardsTab").Require<UniversalButton>().Enabled());
    // The hidden layout, which heard nothing, catches up when it is shown.
    Screen::Resize(960, 640);
    // The hidden layout must not bring the old wait back when it is shown: the window can still be
    // closed and the tabs of this layout answer too.
    window.HandleOrientation();
    EXPECT_TRUE(window.CanClose());
    EXPECT_TRUE(Part(window, "horizontalPanel", "rewardsTab").Require<UniversalButton>().Enabled());
    Screen::Resize(640, 960);
    window.HandleOrientation();
}

// Leaving the pass's screen, its window stops hearing of updates while a slot's bar still fills: the day's update
// takes the task's progress away meanwhile.
TEST_F(BPMainWindow, ASlotWhoseTaskWasTakenAwayWhileItsBarFilledMarksNothing) {
    Match3::Match3GameStatistics statistics;
    for (int win = 0; win < 2; ++win) model->OnLevelWin(LevelInfo(4, "saga", 1), &statistics, nullptr);
    BPMainUI& window = Open();
    // Read before any frame runs, so it is the score without the completed task's points.
    const int score = State().Score;
    // A completed task starts to fill about one second after it is shown, and a whole bar takes
    // 0.75 s. At 1.2 s the fill is therefore under way and has not ended.
    Stage::Run(1.2f);
    window.GetNode().FindById("verticalPanel")->FindById("tasksPanel")->SetActive(false);
    // Copied before the records go, since the comparison below needs the id while they are being
    // erased.
    const std::string uid = model->DailyTasks().front()->Uid;
    // Task progress lives in one of two lists depending on this flag, and their records name the
    // task differently: TaskId() in the new one, Uid in the older. The branch removes the record
    // from the list in use.
    if (State().UseNewTasksState)
        std::erase_if(State().TasksState, [&](const BPTaskStateData& record) { return record.TaskId() == uid; });
    else
        std::erase_if(State().TaskStates, [&](const BPTaskState& record) { return record.Uid == uid; });
    // Lets the fill reach its end with the record gone. The slot then has no task to mark as
    // collected, so the score must not grow.
    Stage::Run(3);
    EXPECT_EQ(State().Score, score);
}

// Works on the list functions alone, with a config of its own and no window. Score 150 lies
// between 100 and 300, so g0 and g1 are reached while g2 and g3 are still ahead.
TEST_F(BPMainWindow, TheGoldPassListsTheGoldRowGroupedWithReachedLevelsFirst) {
    BPConfig config;
    JsonHelper::Populate(R"({"_rewardsScore": [0, 100, 300, 600],
      "_goldRewards": [{"_id": "g0", "_rewards": ["Item=ruby=5"]}, {"_id": "g1", "_rewards": ["Item=ruby=3"]},
                       {"_id": "g2", "_rewards": ["Item=ruby=4", "Item=blast=1", "Item=star=1"]},
                       {"_id": "g3", "_rewards": ["Item=ruby=2", "Item=glove=1", "UnlockCollection=season_lights=1"]}]})",
                         config);
    State().Score = 150;
    // Builds the list anew from the state at each call, so the second check below sees the taken
    // reward and the unlocked collection without any refresh.
    const auto list = [&] {
        auto entries = BPGoldPassUI::GroupRewards(BPGoldPassUI::GetGoldRewards(config, State()), Progress());
        BPGoldPassUI::SortRewards(entries, data);
        std::vector<std::string> shown;
        // Turns an entry into a short text: "ahead " marks a level not reached, a chest tells how
        // many rewards it holds, and anything else its id and count. Rubies of 5 and 3 from
        // reached levels read "ruby 8", while the 2 rubies of g3 stay apart as "ahead ruby 2".
        for (const auto& entry : entries) {
            shown.push_back(fmt::format("{}{}", entry.IsFutureReward ? "ahead " : "",
                                        entry.IsChest ? fmt::format("chest of {}", entry.Rewards.size())
                                                      : fmt::format("{} {}", entry.Reward.Id, entry.Reward.Count)));
        }
        return shown;
    };
    // The rubies of two reached levels make one entry; a level of three items is a chest, and one with a
    // collection shows each reward, the collection first.
    EXPECT_THAT(list(),
                ElementsAre("ruby 8", "ahead season_lights 1", "ahead chest of 3", "ahead glove 1", "ahead ruby 2"));

    // Taken levels and collections already owned are not listed.
    State().SetRewardTaken("g1");
    // With its collection owned, g3 has two rewards left to show. They stay two entries and do not
    // turn into a chest. Taking g1 lowers the reached rubies from 8 to 5.
    Progress().CollectionsState.GetCollectionState("season_lights").Unlocked = true;
    EXPECT_THAT(list(), ElementsAre("ruby 5", "ahead chest of 3", "ahead glove 1", "ahead ruby 2"));
}

// A step that would leave only a short rest goes on to the end. From 1000 of 2000 to the right,
// 1600 would leave 400, so the target is 2000; from 700, 1300 leaves 700 and stands. The same
// holds to the left, where 1000 goes to 0 instead of 400.
TEST(BPGoldPassScroll, AButtonMovesTheListBySixHundredOrToItsEnd) {
    struct Case {
        float Offset, Range;
        bool Right;
        float Target;
    };
    const Case cases[] = {{0, 2000, true, 600},     {700, 2000, true, 1300}, {1000, 2000, true, 2000},
                          {1500, 2000, false, 900}, {1000, 2000, false, 0},  {300, 500, true, 500}};
    // The failure message gives the offset and the direction, which is enough to find the case in
    // the table.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BPGoldPassUI::ScrollTarget(c.Offset, c.Range, c.Right), c.Target) << c.Offset << " " << c.Right;
}

// A season whose gold row opens with a collection, and a sale from its start.
constexpr const char* GoldCollectionJson = R"({
  "_takeRewardSeconds": 86400,
  "_rewardsScore": [0, 100],
  "_rewards": [{"_id": "f0", "_rewards": ["Item=ruby=5"]}, {"_id": "f1", "_rewards": ["Item=ruby=1"]}],
  "_goldRewards": [{"_id": "g0", "_rewards": ["Item=ruby=50", "UnlockCollection=set_2=1"]},
                   {"_id": "g1", "_rewards": ["Item=ruby=70"]}],
  "_discounts": [{"Since": 0, "Till": 3600}]
})";

// Opens the gold pass window over a season given as JSON, so that a derived fixture can bring
// another road and reuse the window and its helpers.
class BPGoldPassWindow : public BPWindowTest {
protected:
    explicit BPGoldPassWindow(std::string seasonJson = GoldCollectionJson) : BPWindowTest(std::move(seasonJson)) {}
    // A purchase in the town moves the session's state machine to a loader state. It is disposed
    // here because a derived destructor runs before the base fixture's members are destroyed.
    ~BPGoldPassWindow() override { session.FSM.Dispose(); }

    // inTown tells the window where it was opened from. It decides what follows a successful
    // purchase: from the town, the game goes on to the pass's map.
    BPGoldPassUI& Open(bool inTown) {
        constexpr char Xml[] = R"(<Node class="BPGoldPassUI"><Node id="panel">
  <Column id="driverVertical"/><Row id="driverHorizontal"/>
  <Column id="info"><Text id="description"/><Text id="timer"/><Button id="infoButton"/></Column>
  <Column id="offer"><Button id="buyButton"/>
  <Button id="prevRewardsButton"/><Button id="nextRewardsButton"/>
  <ScrollView id="rewardsScroll" horizontal="true" width="400" height="100"><Row id="content">
    <Node id="commonRewardTemplate" class="BPRewardSlot"/><Node id="collectionTemplate" class="BPRewardSlot"/>
    <Node id="goldChestTemplate" class="BPRewardSlot"/></Row></ScrollView>
  <Row id="saleHeaderBlock"><Text id="saleHeader"/></Row>
  <Node id="sale"><Text id="saleAmount"/><Text id="saleDescription"/><Text id="saleTimer"/></Node>
  <Node id="lastChance"><Text id="lastChanceTitle"/><Text id="lastChanceTimer"/></Node></Column>
</Node></Node>)";
        auto& window = UiManager::CreateUi<BPGoldPassUI>(&session, Template::Parse(Xml, "gold pass"));
        window.Initialize(data, model, false, inTown);
        return window;
    }
    static std::string Text(BPGoldPassUI& window, std::string_view id) {
        return window.GetNode().FindById(id)->Require<Label>().Text();
    }
};

TEST_F(BPGoldPassWindow, TheSaleShowsItsHeaderAndWordsAndTheTimerCountsToTheResults) {
    BPGoldPassUI& window = Open(false);
    EXPECT_TRUE(window.GetNode().FindById("saleHeaderBlock")->IsActiveSelf());
    EXPECT_EQ(Text(window, "saleDescription"), "offer.bp_1.popup_buy.sale_text_off");
    // A season of 28 days whose results take its last day.
    EXPECT_EQ(Text(window, "timer"), TimeHelper::SecondsToDurationTimer72Hour(27 * Day, false).GetText());
    // Ten seconds into the results, a plain countdown to their start would be negative. The check
    // below expects it to stop at zero.
    Skip(27 * Day + 10);
    Stage::Run(1.1f);
    ASSERT_EQ(model->GetBPFlowState(), BPProgressState::RESULTS);
    EXPECT_EQ(Text(window, "timer"), TimeHelper::SecondsToDurationTimer72Hour(0, false).GetText())
        << "zero in the results period, not the results text";
}

// A purchase approved with no window of the pass open, as after a restart during the approval, grants the gold pass
// and queues nothing: the pass's screen shows it the next time it is opened.
TEST_F(BPGoldPassWindow, APurchaseApprovedWithNoPassWindowOpenQueuesNothingInTheTown) {
    // The queue is a shared instance that may hold actions from elsewhere, so it is emptied before
    // its idleness is used as evidence.
    auto& town = TownActionQueueManager::Instance();
    town.ClearActions();
    // Created before the sale is settled, so that a cutscene started by it would be heard.
    Heard<StartCutsceneEvent> cutscenes;
    SettleBPSale(Context(), State(), BPConfig::GoldPassProduct);
    EXPECT_TRUE(State().GoldPassPurchased);
    EXPECT_TRUE(town.IsIdle());
    EXPECT_TRUE(cutscenes.empty());
}

TEST_F(BPGoldPassWindow, AFailedPurchaseGivesTheWindowBackAndASuccessfulOneInTheTownGoesOnToTheMap) {
    BPGoldPassUI& window = Open(true);
    const PurchaseResult failed{.IsSuccess = false};
    // Puts the window in the state of a purchase in progress. Without this it might be
    // interactable all along, and the check after the event would show nothing.
    window.SetInteractable(false);
    GlobalEventManager::Publish(InAppPurchaseFinishedEvent{failed});
    EXPECT_TRUE(window.IsInteractable());
    EXPECT_TRUE(UiManager::GetUI<NoConnectionUI>()) << "a failure that the player did not choose is told";
    // The message is closed so that the next check, after a purchase the player cancelled, can
    // tell that no new one appeared.
    UiManager::GetUI<NoConnectionUI>()->CloseUI();
    window.SetInteractable(false);
    GlobalEventManager::Publish(InAppPurchaseFinishedEvent{{.IsSuccess = false, .IsUserCancelled = true}});
    EXPECT_TRUE(window.IsInteractable());
    EXPECT_FALSE(UiManager::GetUI<NoConnectionUI>());

    // The collection must be locked beforehand, or finding it unlocked after the purchase would
    // prove nothing.
    ASSERT_FALSE(Progress().CollectionsState.GetCollectionState("set_2").Unlocked);
    // Only the finish event is sent here, without settling the sale, so the unlocked collection
    // and the move to the map are the open window's own response.
    GlobalEventManager::Publish(InAppPurchaseFinishedEvent{{.IsSuccess = true}});
    EXPECT_TRUE(Progress().CollectionsState.GetCollectionState("set_2").Unlocked)
        << "the gold row's first collection comes with the purchase";
    EXPECT_TRUE(dynamic_cast<ToBPLoaderState*>(session.FSM.CheatGetCurrentState()))
        << "bought in the town, the purchase is shown on the map";
}

// A season whose road starts at no score with a level of neither row, as the shipped season's does: its first gold
// collection lies one level on.
class BPBareStartGoldPass : public BPGoldPassWindow {
protected:
    // Both rows hold an empty level at score 0, and the collection set_2 sits in g1 at score 30. A
    // purchase at score 0 therefore meets no gold level with anything to give.
    BPBareStartGoldPass()
        : BPGoldPassWindow(R"({"_takeRewardSeconds": 86400, "_rewardsScore": [0, 30],
          "_rewards": [{"_id": "", "_rewards": []}, {"_id": "f1", "_rewards": ["Item=ruby=1"]}],
          "_goldRewards": [{"_id": "", "_rewards": []}, {"_id": "g1", "_rewards": ["UnlockCollection=set_2=1", "Item=ruby=9"]}]})") {
    }
};

TEST_F(BPBareStartGoldPass, APurchaseAtNoScoreGivesNothingAtOnceAndTheFirstGoldLevelWaitsForItsScore) {
    // Has to exist before the purchase so that the events sent during it are recorded.
    SentAnalytics analytics;
    Open(false);
    // The sale is settled first and the window told second, so the window hears of the purchase
    // when the gold pass is already granted.
    SettleBPSale(Context(), State(), BPConfig::GoldPassProduct);
    GlobalEventManager::Publish(InAppPurchaseFinishedEvent{{.IsSuccess = true}});
    EXPECT_FALSE(Progress().CollectionsState.GetCollectionState("set_2").Unlocked)
        << "the road's start holds no collection to give with the purchase";
    EXPECT_THAT(analytics.Values("battlepassPurchase", "level"), ElementsAre(""));
    EXPECT_THAT(analytics.Values("battlepassScoreForLevel", "level"), IsEmpty()) << "the start is no level reached";
    EXPECT_EQ(model->WaitingRewardsCount(true), 0);
    // The count is worked out from the score at the time of the call. Reaching 30 makes the second
    // level's rewards wait, with no event published in between.
    State().Score = 30;
    EXPECT_EQ(model->WaitingRewardsCount(true), 2);
    // The queue outlives the test, so whatever the purchase put there is dropped before another
    // test uses it.
    TownActionQueueManager::Instance().ClearActions();
}

class BPSeasonRewardWindow : public BPWindowTest {
protected:
    BPSeasonRewardUI& Open() {
        constexpr char Xml[] = R"(<Node class="BPSeasonRewardUI"><Node id="panel">
  <Text id="description"/><Text id="note"/><Text id="continueText"/>
  <Node id="woodChest"/><Node id="goldChest"/><Node id="origin" y="400"/>
  <Node id="list"><Node id="rewardTemplate" class="RewardSlot"><Image id="icon"/><Text id="count"/></Node></Node>
</Node></Node>)";
        auto& window = UiManager::CreateUi<BPSeasonRewardUI>(&session, Template::Parse(Xml, "season reward"));
        window.Initialize("bp_1", false, rewards, {});
        return window;
    }
    // The template is a child of the same list and stays inactive, so leaving out inactive
    // children gives just the slots made for the rewards.
    static std::vector<Node*> Slots(BPSeasonRewardUI& window) {
        std::vector<Node*> slots;
        for (Node* slot : window.GetNode().FindById("list")->Children())
            if (slot->IsActiveSelf()) slots.push_back(slot);
        return slots;
    }

    // Three rewards make two slots: the lives of 3 and 2 share one, and the endless lives, being
    // another type, take their own.
    const std::vector<Reward> rewards = {
        {RewardType::Life, "0", 3}, {RewardType::Life, "0", 2}, {RewardType::InfiniteLives, "0", 3600}};
};

TEST_F(BPSeasonRewardWindow, EachRewardsIconFliesInFromTheChestAfterAMoment) {
    BPSeasonRewardUI& window = Open();
    const std::vector<Node*> slots = Slots(window);
    // Must hold before the icon checks, since all_of is true for an empty list and they would then
    // pass with no slot at all.
    ASSERT_EQ(slots.size(), 2u) << "the lives are one slot";
    EXPECT_FALSE(window.GetNode().FindById("rewardTemplate")->IsActiveSelf());
    // The icon is found by its place as the slot's first child, so the order of the nodes in the
    // template above matters.
    const auto icons = [&](auto&& test) {
        return std::ranges::all_of(slots, [&](Node* slot) { return test(slot->Child(0)); });
    };

    Stage::Run(1.1f);
    EXPECT_TRUE(icons([](const Node& icon) { return !icon.IsActiveSelf(); })) << "not before 1.13 s";
    // This brings the time to 1.55 s. An icon that set off at 1.13 s and flies for 0.5 s lands at
    // 1.63 s, so none is home yet. A positive y is still below the icon's place.
    Stage::Run(0.45f);
    EXPECT_TRUE(icons([](const Node& icon) { return icon.IsActiveSelf() && icon.Position().y > 0; }))
        << "by 1.5 s each is on its way up from the chest";
    // At 2.15 s even an icon that left at 1.5 s has had its 0.5 s. The position is compared
    // exactly, so the flight has to end on zero itself and not merely near it.
    Stage::Run(0.6f);
    EXPECT_TRUE(icons([](const Node& icon) { return icon.IsActiveSelf() && icon.Position() == Vec2(0); }))
        << "each is home within 0.5 s";
}

}  // namespace
}  // namespace Kavro

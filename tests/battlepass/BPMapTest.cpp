// The pass's map: where a score lies on the road, the car's drive to the score with the seen score saved on the way,
// the rewards beside the road, and the camera's fixed zoom.
#include <fmt/format.h>
#include <set>

#include "battlepass/BPCommands.h"
#include "battlepass/BPQueueSteps.h"
#include "battlepass/BPSeasonTest.h"
#include "battlepass/BPTestXml.h"
#include "battlepass/map/BPMapController.h"
#include "battlepass/map/BPMapViews.h"
#include "battlepass/ui/BPProgressBar.h"
#include "battlepass/ui/BPTasksPanel.h"
#include "core/time/TimeHelper.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "platform/controls/Button.h"
#include "platform/input/Input.h"
#include "platform/scene/Stage.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "support/ExpectedErrors.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/widgets/Tooltips.h"

namespace Kavro {
namespace {

constexpr const char* MapXml = R"(
<Node class="BPMapController" startProgress="0.1" endProgress="0.9">
  <Animator id="cameraAnimator">
    <Node id="cameraRig"><Camera id="camera" z="-10" active="false"/></Node>
    <Clip name="idle"/>
    <Clip name="firstReward" when="intro=1" length="2"><Keys node="cameraRig" y="0:-8, 1.5:-6"/><Event time="2" name="end"/></Clip>
    <Clip name="lastReward" when="intro=2" length="2"><Keys node="cameraRig" y="0:-6, 1.5:8"/><Event time="2" name="end"/></Clip>
  </Animator>
  <HitArea id="mapCamera" class="BPDragZoomCamera" size="20 40"/>
  <Node id="path"><Node y="-10"/><Node y="0"/><Node y="10"/></Node>
  <Node id="rewardsLocator"><Node x="-2" y="-8"/><Node x="-2" y="0"/><Node x="-2" y="8"/></Node>
  <Node id="goldRewardsLocators"><Node x="2" y="-8"/><Node x="2" y="0"/><Node x="2" y="8"/></Node>
  <Node id="scoresLocator"><Node y="-8"/><Node y="0"/><Node y="8"/></Node>
  <Node id="carContainer"><Node id="car"><Animator id="carLook"><Clip name="still"/></Animator></Node></Node>
  <Node id="templates" active="false">
    <Node id="rewardTemplate" class="BPMapRewardView">
      <Animator id="look">
        <Node id="commonReward" class="BPRewardSlot"/>
        <Node id="silverChest" class="BPRewardSlot"/>
        <Node id="goldChest" class="BPRewardSlot"/>
        <Button id="claimButton"/>
        <Clip name="idle"/>
      </Animator>
    </Node>
    <Node id="scoreTemplate" class="BPMapScoreView"><Animator id="look"><Text id="score"/><Clip name="idle"/></Animator></Node>
  </Node>
</Node>)";

struct Collected : ISubscriber<BPScoreCollectedEvent> {
    Collected() { Subscribe(); }
    void OnEvent(const BPScoreCollectedEvent& e) override { points.push_back(e.Score); }
    std::vector<int> points;
};

struct Completions : ISubscriber<BPProgressAnimationCompletedEvent> {
    Completions() { Subscribe(); }
    void OnEvent(const BPProgressAnimationCompletedEvent&) override { ++count; }
    int count = 0;
};

class BPMap : public BPWindowTest {
protected:
    BPMapController& Open(int score, int seenScore) {
        State().Score = score;
        State().SeenScore = seenScore;
        auto& map = Template::Parse(MapXml).Instantiate<BPMapController>();
        map.Initialize(session, model, false);
        return map;
    }
};

TEST_F(BPMap, ScoresAndPlacesOnTheRoadMapToEachOther) {
    BPMapController& map = Open(0, 0);
    const struct {
        int score;
        float progress;
    } cases[] = {{0, 0}, {50, 0.25f}, {100, 0.5f}, {200, 0.75f}, {300, 1}, {400, 1}, {-5, 0}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(map.GetProgress(c.score), c.progress) << c.score;
    EXPECT_EQ(map.GetScore(0.75f), 200);
    EXPECT_EQ(map.GetScore(0.5f), 100);
    EXPECT_EQ(map.GetScore(1.5f), 300);
    EXPECT_EQ(map.GetScore(0.1f), 20);
}

TEST_F(BPMap, TheCarDrivesToTheScoreSavingWhatWasSeenOnTheWay) {
    BPMapController& map = Open(200, 0);
    EXPECT_FLOAT_EQ(map.CurrentProgress(), 0);
    // On the tasks tab the car waits.
    GlobalEventManager::Publish(BPScoreCollectedEvent{200});
    map.OnEvent(BPScoreCollectedEvent{200});
    EXPECT_FALSE(map.IsCarMoving());

    map.OnTabChanged(1);
    EXPECT_TRUE(map.IsCarMoving());
    // 0.75 of the track at 40 s for the whole track, after 0.7 s: the seen score follows each second.
    Stage::Run(10.02f);
    EXPECT_NEAR(State().SeenScore, (10 - 0.7) / 30 * 0.75 * 300, 3);
    Stage::Run(21);
    EXPECT_EQ(State().SeenScore, 200);
    EXPECT_FLOAT_EQ(map.CurrentProgress(), 0.75f);
    EXPECT_FALSE(map.IsCarMoving());

    // At the score already: nothing moves.
    map.OnTabChanged(1);
    EXPECT_FALSE(map.IsCarMoving());
}

TEST_F(BPMap, ASeasonSeenToTheEndLeavesTheCarAtTheEndOfTheRoad) {
    BPMapController& map = Open(300, 300);
    const Vec3 end = map.GetNode().FindById("carContainer")->WorldPosition();
    EXPECT_FLOAT_EQ(end.y, 10) << "at the road's last point";
    EXPECT_FLOAT_EQ(end.x, 0);
    map.OnTabChanged(1);
    EXPECT_FALSE(map.IsCarMoving());
    EXPECT_FLOAT_EQ(map.CurrentProgress(), 0);
}

TEST_F(BPMap, RewardsBesideTheRoadShowWhatCanBeTakenAndTakeItOnce) {
    ASSERT_TRUE(Run(BPTakeRewardCommand("bp_1", "f0", {Reward(RewardType::Item, "ruby", 5)}, false)));
    BPMapController& map = Open(100, 100);
    // The taken level hides; the level at 0 has no score mark.
    std::vector<std::string> shown;
    for (const auto& view : map.Rewards()) {
        if (view->GetNode().IsActiveSelf())
            shown.push_back(fmt::format("{}{}", view->GoldReward() ? "g" : "f", view->ScoreReached() ? "+" : "-"));
    }
    EXPECT_THAT(shown, testing::ElementsAre("g+", "g+", "f+", "g-", "f-"));
    ASSERT_EQ(map.Scores().size(), 2u);
    EXPECT_TRUE(map.Scores()[0]->Taken());
    EXPECT_FALSE(map.Scores()[1]->Taken());

    // The free level at 100, whose reward is taken once.
    BPMapRewardView* free1 = nullptr;
    for (const auto& view : map.Rewards()) {
        if (!view->GoldReward() && view->ScoreReached() && view->GetNode().IsActiveSelf()) free1 = &*view;
    }
    ASSERT_NE(free1, nullptr);
    const int rubies = Count("ruby");
    free1->OnGetReward();
    EXPECT_EQ(Count("ruby"), rubies + 1);
    EXPECT_TRUE(State().IsRewardTaken("f1"));
    ExpectedErrors expected{"BPRewardWasAlreadyTaken"};
    free1->OnGetReward();
    EXPECT_EQ(Count("ruby"), rubies + 1);
}

// Rubies beside a mate show on the item-and-ruby slot whatever kind of item the mate comes as; a single avatar on
// its own slot; any other pair in a chest.
TEST_F(BPMap, ALevelsRewardsChooseTheSlotThatShowsThem) {
    const struct {
        std::vector<Reward> rewards;
        const char* slot;
    } cases[] = {
        {{{RewardType::Item, "ruby", 20}, {RewardType::InfiniteItem, "cat", 3600}}, "itemAndRubyReward"},
        {{{RewardType::Item, "ruby", 20}, {RewardType::Item, "dog", 1}}, "itemAndRubyReward"},
        {{{RewardType::PremiumAvatar, "avatar_1", 1}}, "avatarReward"},
        {{{RewardType::Item, "ruby", 20}, {RewardType::Item, "blast", 1}}, "silverChest"},
    };
    for (const auto& [rewards, slot] : cases) {
        auto& view = Template::Parse(R"(
<Node class="BPMapRewardView"><Animator id="look">
  <Node id="commonReward" class="BPRewardSlot"/><Node id="silverChest" class="BPRewardSlot"/>
  <Node id="goldChest" class="BPRewardSlot"/><Node id="itemAndRubyReward" class="BPRewardSlot"/>
  <Node id="avatarReward" class="BPRewardSlot"/><Clip name="idle"/>
</Animator></Node>)")
                         .Instantiate<BPMapRewardView>();
        view.Initialize(session, model, rewards, 1, "f1", true, false);
        std::vector<std::string> shown;
        for (const Node* child : view.GetNode().ById("look").Children()) {
            if (child->IsActiveSelf() && child->Get<BPRewardSlot>()) shown.push_back(child->Id());
        }
        EXPECT_THAT(shown, testing::ElementsAre(slot)) << rewards.size() << " rewards, " << rewards.back().Id;
    }
}

// A tap on a reward of the pass tells all that its level gives, under the pass's words for it.
TEST_F(BPMap, ATapOnARewardListsTheLevelsRewards) {
    auto& slot =
        Template::Parse(R"(<Node class="BPRewardSlot" size="200"><RewardTooltip id="tooltip" trigger="true"/></Node>)")
            .Instantiate<BPRewardSlot>();
    const std::vector<Reward> rewards = {{RewardType::Item, "ruby", 20}, {RewardType::Item, "blast", 1}};
    slot.Initialize(session.GameData, "bp_1", rewards, rewards.front(), false);
    const auto& tooltip = slot.GetNode().ById("tooltip").Require<TooltipWithRewardsUI>();
    EXPECT_EQ(tooltip.Rewards().size(), 2u);
    EXPECT_EQ(tooltip.GetNode().ById("tooltipText").Require<Label>().Text(), "offer.bp_1.popup_main.progress.tooltip");
    EXPECT_FALSE(tooltip.IsShown());
    // A slot just shown takes no press yet.
    Stage::Run(static_cast<float>(Button::SettleSeconds) + 0.05f);
    const Vec2 at = ScreenRect(slot.GetNode()).Center();
    Input::Press(at);
    Stage::Step();
    Input::Release(at);
    Stage::Run(0.1f);
    EXPECT_TRUE(tooltip.IsShown());
}

// Each tap on a locked gold reward, once its cutscene was seen, queues the gold pass's sale.
TEST_F(BPMap, EveryTapOnALockedGoldRewardQueuesTheSaleOfTheGoldPass) {
    ASSERT_TRUE(Run(BPSetGoldPassSceneCommand("bp_1")));
    BPMapController& map = Open(100, 100);
    BPMapRewardView* gold = nullptr;
    for (const auto& view : map.Rewards()) {
        if (view->GoldReward() && view->GetNode().IsActiveSelf()) gold = &*view;
    }
    ASSERT_NE(gold, nullptr);
    gold->OnBuyGoldPass();
    gold->OnBuyGoldPass();
    gold->OnBuyGoldPass();
    EXPECT_EQ(BPActionQueueManager::Instance().GetAllActions<BPGoldPassPopupAction>().size(), 3u);
}

TEST_F(BPMap, TheIntroductionsCameraStepsEachCallBackOnceAndThenTheCameraFollowsTheCarAgain) {
    BPMapController& map = Open(0, 0);
    Node& camera = map.GetNode().ById("camera");
    map.IsCameraControlledByAnimation(true);
    map.InitializeIntro();
    int first = 0, last = 0;
    map.PlayCarIntroAnimation([&] { ++first; });
    Stage::Run(2.5f);
    EXPECT_EQ(first, 1);
    EXPECT_NEAR(camera.WorldPosition().y, -6, 0.01f);
    map.TutorialShowLastReward([&] { ++last; });
    Stage::Run(2.5f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    EXPECT_NEAR(camera.WorldPosition().y, 8, 0.01f);

    map.IsCameraControlledByAnimation(false);
    map.OnIntroCompleted();
    Stage::Run(0.1f);
    EXPECT_LT(camera.WorldPosition().y, 0);
}

TEST_F(BPMap, TheBarFillsLevelByLevelAndTellsWhenItHasCaughtUp) {
    State().Score = 40;
    Completions completions;
    auto& bar = Template::Parse(BPProgressBarXml()).Instantiate<BPProgressBar>();
    bar.Initialize(session, model);
    EXPECT_EQ(completions.count, 1);
    EXPECT_EQ(bar.PrevRewardScore(), 0);
    EXPECT_EQ(bar.NextRewardScore(), 100);
    EXPECT_FLOAT_EQ(bar.Fill(), 0.4f);
    const Node& car = *bar.GetNode().FindById("carIcon");
    EXPECT_FLOAT_EQ(car.Position().x, 400 - 150) << "the cart rides 150 behind the fill's end";

    // 40 to 100 in 2 x sqrt(0.6) s, then 100 to 160 in 2 x sqrt(0.3) s, then the bar has caught up.
    State().Score = 160;
    bar.OnEvent(BPScoreCollectedEvent{120});
    Stage::Run(0.5f);
    EXPECT_LT(bar.CurrentScore(), 100);
    Stage::Run(1.1f);
    EXPECT_GE(bar.CurrentScore(), 100);
    EXPECT_EQ(completions.count, 1);
    Stage::Run(1.2f);
    EXPECT_EQ(bar.CurrentScore(), 160);
    EXPECT_EQ(completions.count, 2);
    EXPECT_FLOAT_EQ(bar.Fill(), 0.3f);

    // The season complete: the completed look at once, the bar widened over the next reward's place.
    State().Score = 300;
    auto& full = Template::Parse(BPProgressBarXml()).Instantiate<BPProgressBar>();
    full.Initialize(session, model);
    EXPECT_EQ(completions.count, 3);
    Stage::Step();
    EXPECT_FLOAT_EQ(full.GetNode().FindById("bar")->Size().x, 1050);
    EXPECT_FLOAT_EQ(full.Fill() * full.GetNode().FindById("fill")->Size().x, 832);
    EXPECT_FLOAT_EQ(full.GetNode().FindById("carIcon")->Position().x, 950);
    EXPECT_FALSE(full.GetNode().FindById("progressText")->IsActiveSelf());
}

// A step that reaches a level plays the next reward's "collect" near its end; a step that follows before that, as more
// points arrive, leaves it to play all the same, and plays its own.
TEST_F(BPMap, TheNextRewardsCollectOfAStepComesEvenWhenTheNextStepBeginsFirst) {
    State().Score = 40;
    std::string xml = BPProgressBarXml();
    xml.insert(xml.rfind("</Node>"), R"(<Animator id="nextReward"><Clip name="idle"/></Animator>)");
    auto& bar = Template::Parse(xml).Instantiate<BPProgressBar>();
    bar.Initialize(session, model);
    Animator& reward = bar.GetNode().FindById("nextReward")->Require<Animator>();

    // 40 to 100 in 2 x sqrt(0.6) s, its "collect" due 1.15 s before the end.
    State().Score = 160;
    bar.OnEvent(BPScoreCollectedEvent{120});
    Stage::Run(0.2f);
    bar.OnEvent(BPScoreCollectedEvent{0});
    Stage::Run(0.1f);
    EXPECT_EQ(reward.GetFloat("collect"), 1) << "the second step's, due at once";
    reward.ResetTrigger("collect");
    Stage::Run(0.15f);
    EXPECT_EQ(reward.GetFloat("collect"), 1) << "the first step's";
}

TEST_F(BPMap, TheTasksTabKeepsTheWeeksToComePlacesAndPlaysOutWhatWasNotSeen) {
    manager->UpdateOfferTasks();
    ASSERT_EQ(model->DailyTasks().size(), 1u);
    ASSERT_EQ(model->WeeklyTasks().size(), 1u);
    Match3::Match3GameStatistics statistics;
    for (int win = 0; win < 2; ++win) model->OnLevelWin(LevelInfo(4, "saga", 1), &statistics, nullptr);

    auto& panel = Template::Parse(BPTasksPanelXml()).Instantiate<BPTasksPanel>();
    panel.Initialize(session, model, nullptr);
    // The daily task, the weekly one, and the 23 places of the weekly tasks to come, six a week.
    const auto& views = panel.TaskViews();
    ASSERT_EQ(views.size(), 25u);
    EXPECT_EQ(views[0]->Task(), model->DailyTasks().front());
    EXPECT_EQ(views[1]->Task(), model->WeeklyTasks().front());
    std::vector<int> weeks;
    for (std::size_t i = 2; i < views.size(); ++i) weeks.push_back(views[i]->UnlockInWeek());
    EXPECT_EQ(std::ranges::count(weeks, 1), 6);
    EXPECT_EQ(std::ranges::count(weeks, 3), 6);
    EXPECT_TRUE(panel.IsWaitingForCompleteAnyTask());

    // A second later the completed daily task collects its points; the weekly one shows 2 of 3 and collects nothing.
    Collected collected;
    const int score = State().Score;
    panel.ShowCompletedTasks();
    Stage::Run(3);
    EXPECT_THAT(collected.points, testing::ElementsAre(10));
    EXPECT_EQ(State().Score, score + 10);
    EXPECT_FALSE(panel.IsWaitingForCompleteAnyTask());
    EXPECT_EQ(State().GetTaskSeenScore(*model->WeeklyTasks().front()), 2);

    // Shown again, the collected task is gone from the list and nothing plays.
    panel.Initialize(session, model, nullptr);
    EXPECT_EQ(panel.TaskViews().size(), 24u);
    panel.ShowCompletedTasks();
    Stage::Run(3);
    EXPECT_EQ(collected.points.size(), 1u);
}

// A task whose answers the test sets: whether it can lead the player to it, whether it runs now, and its countdown.
struct ScriptedTask : BPBaseTaskModel {
    ScriptedTask(GameSession& session, std::shared_ptr<BPStateData> state, const BPTask& task)
        : BPBaseTaskModel(session, std::move(state), task, "scripted") {}
    bool CheckCondition(const BPStateData&) const override { return available; }
    bool CanShowHowToCompleteTask() const override { return leads; }
    void ShowHowToCompleteTask() override { ++led; }
    std::optional<UILocalizedTextData> GetScheduleLabel() const override {
        if (!scheduled) return std::nullopt;
        return UILocalizedTextData::CreateSimpleConstText(fmt::format("label {}", ++labels));
    }
    bool available = true, leads = false, scheduled = false;
    int led = 0;
    mutable int labels = 0;
};

class BPTaskSlots : public BPMap {
protected:
    BPTaskSlotView& Slot(std::shared_ptr<BPBaseTaskModel> task, float heightOnScreen, int unlockInWeek = 0) {
        auto& slot = Template::Parse("<Canvas>" + BPTaskSlotXml("slot") + "</Canvas>")
                         .Instantiate()
                         .ById("slot")
                         .Require<BPTaskSlotView>();
        SetScreenPosition(slot.GetNode(), Vec2(Screen::Size().x / 3, Screen::Size().y * heightOnScreen));
        slot.Initialize(session, model, std::move(task), nullptr, unlockInWeek);
        Stage::Step();
        return slot;
    }
    // It counts into the record of today's task, or of the week's.
    std::shared_ptr<ScriptedTask> Task(int score = 0, int seen = 0, bool weekly = false) {
        if (model->DailyTasks().empty()) manager->UpdateOfferTasks();
        BPTask data;
        data.Type = BPTaskType::level;
        data.Count = 5;
        data.Score = 15;
        auto task = std::make_shared<ScriptedTask>(session, model->TypedState(), data);
        task->Uid = (weekly ? model->WeeklyTasks() : model->DailyTasks()).front()->Uid;
        BPTaskStateData* record = State().FindTaskRecord(task->Uid);
        EXPECT_TRUE(record);
        if (record) {
            record->Score = score;
            record->SeenScore = seen;
        }
        return task;
    }
    static void Tap(const BPTaskSlotView& slot, std::string_view button) {
        // Buttons take no press in their first moments on the screen, nor a second click straight after another.
        Stage::Run(static_cast<float>(std::max<double>(UniversalButton::CLICK_THRESHOLD, Button::SettleSeconds)) +
                   0.05f);
        const Vec2 at = ScreenRect(slot.GetNode().ById(button)).Center();
        Input::Press(at);
        Stage::Step();
        Input::Release(at);
        Stage::Step();
        Stage::Step();
    }
    static TooltipUI& Bubble(const BPTaskSlotView& slot, std::string_view id) {
        return slot.GetNode().ById(id).Require<TooltipUI>();
    }
    static std::vector<std::string> Shown(const BPTaskSlotView& slot) {
        std::vector<std::string> shown;
        for (const char* id :
             {"topTooltip", "bottomTooltip", "topTooltipWithButton", "bottomTooltipWithButton", "topTooltipWithLabel",
              "bottomTooltipWithLabel", "topTimerTooltip", "bottomTimerTooltip"}) {
            if (Bubble(slot, id).IsShown()) shown.emplace_back(id);
        }
        return shown;
    }
    static std::string BubbleText(const BPTaskSlotView& slot, std::string_view id) {
        return Bubble(slot, id).GetNode().ById("tooltipText").Require<Label>().Text();
    }
};

// A tap opens the bubble towards the middle of the screen: with the way to the task where it can lead there, with its
// countdown where it runs on a schedule, else the plain description.
TEST_F(BPTaskSlots, ATapShowsTheBubbleThatTheTaskCalls) {
    const struct {
        bool leads, scheduled;
        float height;
        const char* bubble;
    } cases[] = {
        {false, false, 0.8f, "bottomTooltip"},          {false, false, 0.2f, "topTooltip"},
        {true, false, 0.8f, "bottomTooltipWithButton"}, {true, true, 0.2f, "topTooltipWithButton"},
        {false, true, 0.8f, "bottomTooltipWithLabel"},  {false, true, 0.2f, "topTooltipWithLabel"},
    };
    for (const auto& c : cases) {
        auto task = Task(1);
        task->leads = c.leads;
        task->scheduled = c.scheduled;
        BPTaskSlotView& slot = Slot(task, c.height);
        EXPECT_TRUE(Shown(slot).empty());
        Tap(slot, "button");
        EXPECT_THAT(Shown(slot), testing::ElementsAre(c.bubble)) << c.bubble;
        EXPECT_EQ(slot.ShownLabelTooltip() != nullptr, c.scheduled && !c.leads) << c.bubble;
        slot.GetNode().Parent()->Destroy();
        Stage::Step();
    }

    // The bubble's button leads the player to the task.
    auto task = Task(1);
    task->leads = true;
    BPTaskSlotView& slot = Slot(task, 0.8f);
    Tap(slot, "button");
    Stage::Run(UniversalButton::CLICK_THRESHOLD + 0.05f);
    Bubble(slot, "bottomTooltipWithButton").GetNode().ById("tooltipButton").Require<UniversalButton>().HandleClick();
    EXPECT_EQ(task->led, 1);
}

// The countdown in the bubble is read again each second for four seconds; a second tap drops the first tap's reads.
TEST_F(BPTaskSlots, TheScheduleLabelCountsDownForTheLastTapOnly) {
    auto task = Task(1);
    task->scheduled = true;
    BPTaskSlotView& slot = Slot(task, 0.8f);
    const int filled = task->labels;
    Tap(slot, "button");
    Stage::Run(2.05f);
    EXPECT_EQ(task->labels, filled + 3);
    Tap(slot, "button");
    Stage::Run(6);
    // The second tap's own label and its four reads; the first tap's last two never come.
    EXPECT_EQ(task->labels, filled + 3 + 5);
    EXPECT_EQ(BubbleText(slot, "bottomTooltipWithLabel"), fmt::format("label {}", task->labels));
}

// What a slot looks like follows the task: locked, collected, not running now, and the gold pass beside each.
TEST_F(BPTaskSlots, TheLookFollowsTheTaskAndTheGoldPass) {
    const auto look = [](const BPTaskSlotView& slot) {
        const Animator& animator = slot.GetNode().Require<Animator>();
        std::vector<std::string> set;
        for (const char* flag : {"gold", "locked", "collected", "not_available"}) {
            if (animator.GetBool(flag)) set.emplace_back(flag);
        }
        return set;
    };
    auto unavailable = Task(1);
    unavailable->available = false;
    BPTaskSlotView& dim = Slot(unavailable, 0.5f);
    EXPECT_THAT(look(dim), testing::ElementsAre("not_available"));
    EXPECT_EQ(dim.GetNode().ById("points").Require<Label>().Text(), "15") << "the task's points as they are";

    State().GoldPassPurchased = true;
    auto done = Task(5, 5, true);
    BPTaskSlotView& collected = Slot(done, 0.5f);
    EXPECT_THAT(look(collected), testing::ElementsAre("gold", "collected"));
    // A collected task has nothing to say when tapped.
    Tap(collected, "button");
    EXPECT_TRUE(Shown(collected).empty());

    // The condition holds again when the slot is next shown.
    unavailable->available = true;
    dim.GetNode().SetActive(false);
    dim.GetNode().SetActive(true);
    EXPECT_THAT(look(dim), testing::ElementsAre("gold"));
    // An animator that is off takes no flags; they come when it is on again.
    dim.GetNode().Parent()->SetActive(false);
    State().GoldPassPurchased = false;
    dim.InitializeState();
    EXPECT_THAT(look(dim), testing::ElementsAre("gold"));
    dim.GetNode().Parent()->SetActive(true);
    EXPECT_THAT(look(dim), testing::IsEmpty());
}

// Progress not yet seen fills the bar smoothly, at the pace of a whole bar in 0.75 s, while its text counts in whole
// steps; a task that is not complete sends no coin.
TEST_F(BPTaskSlots, UnseenProgressFillsTheBarSmoothlyAndCountsInWholeSteps) {
    BPTaskSlotView& slot = Slot(Task(3, 1), 0.5f);
    const Node& bar = slot.GetNode().ById("progress");
    const auto fill = [&] { return bar.ById("fill").Require<Image>().Fill(); };
    const auto text = [&] { return bar.ById("progressText").Require<Label>().Text(); };
    EXPECT_FLOAT_EQ(fill(), 0.2f);
    EXPECT_EQ(text(), "1/5");

    Collected collected;
    bool done = false;
    slot.AnimateProgress([&] { done = true; });
    std::set<std::string> texts;
    int between = 0;
    for (int frame = 0; frame < 60 && !done; ++frame) {
        Stage::Step();
        texts.insert(text());
        const float shown = fill() * 5;
        if (std::abs(shown - std::round(shown)) > 0.05f) ++between;
    }
    EXPECT_TRUE(done);
    EXPECT_GT(between, 0) << "the fill moves between the whole counts, not in steps of them";
    EXPECT_THAT(texts, testing::IsSupersetOf({"2/5", "3/5"}));
    for (const std::string& shown : texts) EXPECT_TRUE(shown == "1/5" || shown == "2/5" || shown == "3/5") << shown;
    EXPECT_FLOAT_EQ(fill(), 0.6f);
    EXPECT_TRUE(collected.points.empty());
}

// A place of the weeks to come tells, when tapped, how long until it opens.
TEST_F(BPTaskSlots, ALockedPlaceTellsWhenItOpens) {
    Localization::SetLookup([](std::string_view key) {
        return key.ends_with("quest.locked") ? std::string("opens in {time}") : std::string(key);
    });
    manager->UpdateOfferTasks();
    Skip(2 * Day);
    BPTaskSlotView& place = Slot(nullptr, 0.2f, 1);
    EXPECT_TRUE(place.GetNode().Require<Animator>().GetBool("locked"));
    Tap(place, "lockedButton");
    EXPECT_THAT(Shown(place), testing::ElementsAre("topTimerTooltip"));
    const std::string fiveDays = TimeHelper::SecondsToDurationTimer72Hour(5 * Day, false).GetText();
    EXPECT_EQ(BubbleText(place, "topTimerTooltip"), "opens in " + fiveDays);
    // Its bubble stands in the middle of the screen.
    EXPECT_FLOAT_EQ(ScreenPosition(Bubble(place, "topTimerTooltip").GetNode()).x, Screen::Size().x / 2);
    Localization::SetLookup(nullptr);
}

TEST(BPDragZoomCameraTest, TheZoomIsFixedByTheScreensShape) {
    EXPECT_FLOAT_EQ(BPDragZoomCamera::ZoomFor({1024, 768}), 6);
    EXPECT_NEAR(BPDragZoomCamera::ZoomFor({1920, 1080}), 5.17f, 0.01f);
    EXPECT_FLOAT_EQ(BPDragZoomCamera::ZoomFor({600, 1200}), 12);
}

}  // namespace
}  // namespace Kavro

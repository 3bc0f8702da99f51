// The pass's queue steps that show what it gives: a level taken on the map, the season's end, the season complete.
#include "battlepass/BPCommands.h"
#include "battlepass/BPQueueSteps.h"
#include "battlepass/BPSeasonTest.h"
#include "battlepass/map/BPScreen.h"
#include "battlepass/ui/BPWindows.h"
#include "cutscenes/CutsceneEvents.h"
#include "platform/scene/Stage.h"
#include "platform/templates/Template.h"
#include "shop/store/InAppData.h"
#include "town/collections/CollectionUnlockUI.h"
#include "town/quests/DisenchantRewardPopupUI.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using namespace testing;

// Fixture for the queue steps, on top of the season and camera that BPWindowTest sets up. Its
// helpers open windows from inline templates and read back which unlock steps a queue holds.
class BPQueueSteps : public BPWindowTest {
protected:
    // Both queues are singletons that outlive a test, so steps left in them would be met by the
    // next one. This destructor runs before BPWindowTest's, so the steps are dropped before the
    // model they were made with is disposed.
    ~BPQueueSteps() override {
        BPActionQueueManager::Instance().ClearActions();
        TownActionQueueManager::Instance().ClearActions();
    }

    // The pass's windows come from its bundle; these stand in for them, and the step finds them open.
    BPRewardUI& OpenRewardWindow() {
        constexpr char Xml[] = R"(<Node class="BPRewardUI"><Node id="panel"><Text id="continueText"/>
  <Node id="rewardSlot" class="RewardSlot"><Image id="icon"/><Text id="count"/></Node></Node></Node>)";
        return UiManager::CreateUi<BPRewardUI>(&session, Template::Parse(Xml, "reward"));
    }
    BPSeasonRewardUI& OpenSeasonRewardWindow() {
        constexpr char Xml[] = R"(<Node class="BPSeasonRewardUI"><Node id="panel">
  <Text id="description"/><Text id="note"/><Text id="continueText"/>
  <Node id="woodChest"/><Node id="goldChest"/><Node id="origin"/>
  <Node id="list"><Node id="rewardTemplate" class="RewardSlot"><Image id="icon"/><Text id="count"/></Node></Node>
</Node></Node>)";
        return UiManager::CreateUi<BPSeasonRewardUI>(&session, Template::Parse(Xml, "season reward"));
    }

    // The unlocks waiting in a queue or running there, by the queue they belong to.
    static std::vector<std::string> UnlocksQueued(const BaseActionQueueManager& queue) {
        // Steps of both unlock types are gathered by base pointer, together with the running one,
        // which is asked for separately. The raw pointers are used only within this call.
        std::vector<const BaseQueueAction*> steps;
        for (const auto& step : queue.GetAllActions<BPUnlockCollectionQueueAction>()) steps.push_back(step.get());
        for (const auto& step : queue.GetAllActions<UnlockCollectionQueueAction>()) steps.push_back(step.get());
        if (queue.CurrentAction()) steps.push_back(queue.CurrentAction());
        std::vector<std::string> kinds;
        for (const BaseQueueAction* step : steps) {
            // The casts pick out the unlocks, since the running step may be of another type and
            // then adds nothing. A town unlock also carries its priority, so one of priority 200
            // reads "town 200".
            if (dynamic_cast<const BPUnlockCollectionQueueAction*>(step)) kinds.push_back("pass");
            if (dynamic_cast<const UnlockCollectionQueueAction*>(step))
                kinds.push_back("town " + std::to_string(step->GetPriority()));
        }
        return kinds;
    }
};

// Runs the step directly for four reward lists, and checks which window shows each and how many
// unlocks are queued once it closes.
TEST_F(BPQueueSteps, ATakenLevelShowsItsOneRewardAloneAndSeveralInTheChest) {
    struct Case {
        std::vector<Reward> Rewards;
        bool InPassWindow;
        std::size_t Unlocks;
    };
    const Reward ruby{RewardType::Item, "ruby", 5}, blast{RewardType::Item, "blast", 1},
        collection{RewardType::UnlockCollection, "set_2", 1};
    // A collection beside a single item does not count as a second reward: ruby with set_2 stays
    // in the pass's window and queues one unlock. Two items go to the chest, and so does a
    // collection with no item beside it.
    const Case cases[] = {
        {{ruby}, true, 0}, {{ruby, collection}, true, 1}, {{ruby, blast}, false, 0}, {{collection}, false, 1}};
    for (const Case& c : cases) {
        // The trace names the last reward, so both cases that end in the collection read "set_2".
        SCOPED_TRACE(c.Rewards.back().Id);
        BPRewardUI* passWindow = c.InPassWindow ? &OpenRewardWindow() : nullptr;
        auto step = std::make_shared<BPTakeRewardPopupAction>(session, model, c.Rewards);
        step->Execute();
        auto* chest = UiManager::GetUI<DisenchantRewardPopupUI>();
        // Exactly one of the two windows shows the rewards: the chest must be missing when the
        // pass's window is used, and present otherwise.
        EXPECT_EQ(chest == nullptr, c.InPassWindow);
        EXPECT_THAT(UnlocksQueued(BPActionQueueManager::Instance()), IsEmpty()) << "not before the window closes";
        if (passWindow) passWindow->CloseUI();
        if (chest) chest->CloseUI();
        Stage::Step();
        EXPECT_EQ(UnlocksQueued(BPActionQueueManager::Instance()).size(), c.Unlocks);
        // Emptied for the next case, which expects no unlock in the queue before its window
        // closes.
        BPActionQueueManager::Instance().ClearActions();
    }
}

TEST_F(BPQueueSteps, CollectionsThatTheSeasonsEndUnlocksAreAnnouncedInTheTown) {
    State().GoldPassPurchased = true;
    State().Score = 100;
    // The season lasts 28 days and its configuration gives 86400 seconds, one day, for taking
    // rewards. 27 days and one second is therefore just inside that last day, where the state is
    // RESULTS.
    Skip(27 * Day + 1);
    ASSERT_EQ(model->GetBPFlowState(), BPProgressState::RESULTS);
    OpenSeasonRewardWindow();
    auto step = std::make_shared<BPCompletedPopupAction>(session, model);
    bool completed = false;
    step->Execute([&] { completed = true; });
    ASSERT_FALSE(completed) << "the season's rewards are on show";
    EXPECT_EQ(State().FinishReason, OfferFinishReason::Success);

    // The test publishes the unlock itself while the step is still running, and the step turns it
    // into a town action of priority 200.
    GlobalEventManager::Publish(CollectionUnlockedEvent{"set_2"});
    EXPECT_THAT(UnlocksQueued(TownActionQueueManager::Instance()), ElementsAre("town 200"));
    // After completion the step must no longer listen: set_3 adds nothing, and the count stays at
    // the one action queued for set_2.
    step->Complete();
    GlobalEventManager::Publish(CollectionUnlockedEvent{"set_3"});
    EXPECT_EQ(UnlocksQueued(TownActionQueueManager::Instance()).size(), 1u) << "only while the step runs";
}

TEST_F(BPQueueSteps, TheSeasonCompleteWindowComesASecondAfterTheClosingCutscene) {
    constexpr char Xml[] = R"(<Node class="BPWinUI"><Node id="panel"><Text id="description"/><Text id="continueText"/>
  <Node id="silver" active="false"/><Node id="gold"/></Node></Node>)";
    auto& window = UiManager::CreateUi<BPWinUI>(&session, Template::Parse(Xml, "win"));
    // Gold starts active and silver inactive in the template, so gold turning inactive is the sign
    // that the step has filled the window.
    const Node& gold = *window.GetNode().FindById("gold");
    Heard<StartCutsceneEvent> cutscenes;
    auto step = std::make_shared<BPWinPopupAction>(session, model);
    step->Execute();
    ASSERT_EQ(cutscenes.size(), 1u);
    // The test reports the cutscene's end by hand, and the one-second wait counts from here: at
    // 0.9 seconds the window is untouched, at 1.1 it is filled.
    cutscenes[0].Completed();
    Stage::Run(0.9f);
    EXPECT_TRUE(gold.IsActiveSelf()) << "not filled yet";
    Stage::Run(0.2f);
    EXPECT_FALSE(gold.IsActiveSelf()) << "filled for a season without the gold pass";
}

// A gold pass bought on the map, or in the town and shown there: three seconds later its cutscene from the season's
// bundle, which is not named by the season's id. The screen may be left meanwhile: the delay runs on.
TEST_F(BPQueueSteps, TheGoldPassBoughtPlaysItsCutsceneFromTheSeasonsBundle) {
    auto core = std::make_shared<BPCore>(session, model, false);
    Heard<StartCutsceneEvent> cutscenes;
    // The event carries only a pointer to this product, so it has to be a local that lives through
    // the call.
    const InAppData pass(StoreProduct{.id = BPConfig::GoldPassProduct});
    core->OnEvent(InAppPurchaseCompletedEvent{{.IsSuccess = true, .Product = &pass}});
    Stage::Run(1);
    // The core is disposed and released one second into the delay. The cutscene must still be
    // absent at 2.9 seconds and start by 3.1, so the delay cannot depend on the core.
    core->Dispose();
    core.reset();
    Stage::Run(1.9f);
    EXPECT_THAT(cutscenes, IsEmpty());
    Stage::Run(0.2f);
    ASSERT_EQ(cutscenes.size(), 1u);
    EXPECT_EQ(cutscenes[0].CutsceneName, "on_buy");
    // The group is the bundleId given in BPSeasonEntry, while the season's own id is "bp_1".
    EXPECT_EQ(cutscenes[0].CutsceneGroupId, "battle_pass");
    cutscenes[0].Completed();
    Stage::Step();
}

}  // namespace
}  // namespace Kavro

/*
 * Drives the queues of the town, the level and the pass through steps whose priority, group,
 * precondition and body a test sets at will. Add hands a step to a queue, and running the stage
 * lets the queue start one; that step stays current until Complete is called on it, which brings
 * up the next. What has started is read from the fixture's log. The session's state decides which
 * queue may run, though the town's also runs in the tests that set no state.
 */
#include <set>

#include "platform/base/Reset.h"

#include "session/GameSession.h"
#include "support/ExpectedErrors.h"
#include "ui/UiTest.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Each virtual that the queue asks reads a plain field here, so a test may still change the answer
// after Add, as long as the stage has not run.
struct Step : BaseQueueAction {
    using BaseQueueAction::BaseQueueAction;

    int GetPriority() const override { return priority; }
    int GetInternalPriority() const override { return internalPriority; }
    std::string GetGroupId() const override { return group; }
    bool CheckPrecondition() override { return allowed; }
    void DoExecute() override { run(); }

    int priority = 0, internalPriority = 0;
    std::string group;
    bool allowed = true;
    Action run;
};

struct DerivedStep : Step {
    using Step::Step;
};

// Only the interface ties this state to the town's queue, where PassMap and EventMap need a row
// from AddQueueState.
struct Town : GameStateBase, ITownQueueState {
    using GameStateBase::GameStateBase;
};

struct Level : GameStateBase, IMatch3QueueState {
    using GameStateBase::GameStateBase;
};

// A feature's states, which name their queues by rows.
struct PassMap : GameStateBase {
    using GameStateBase::GameStateBase;
};
struct EventMap : GameStateBase {
    using GameStateBase::GameStateBase;
};

struct ActionQueueTest : UiTest {
    static BaseActionQueueManager& Queue() { return TownActionQueueManager::Instance(); }

    template <class T = Step>
    Step& Add(std::string name, int priority = 0, BaseActionQueueManager& queue = Queue()) {
        const auto step = std::make_shared<T>(session);
        step->priority = priority;
        step->run = Note(std::move(name));
        queue.AddAction(step);
        return *step;
    }

    std::vector<std::string> RunAll() {
        Stage::Run(0.1f);
        // Complete starts the next step at once, so the stage need not run between steps; the
        // bound stops a queue that never empties.
        for (int steps = 0; BaseQueueAction* step = Queue().CurrentAction(); ++steps) {
            if (steps == 1000) {
                ADD_FAILURE() << "the queue never ran out";
                break;
            }
            step->Complete();
        }
        return TakeLog();
    }

    GameSession session;
};

TEST_F(ActionQueueTest, RunsOneAtATimeByPriorityAndPicksAmongEquals) {
    std::set<std::string> firsts;
    // Were both equals as likely to come first, twenty rounds would miss one of them about once in
    // 524288 runs.
    for (int round = 0; round < 20; ++round) {
        Add("a", 75);
        Add("low", 60);
        Add("b", 75);
        Stage::Run(0.1f);
        ASSERT_EQ(log.size(), 1u);

        const auto order = RunAll();
        ASSERT_THAT(order, ElementsAre(testing::_, testing::_, "low"));
        firsts.insert(order[0]);
    }
    EXPECT_THAT(firsts, ElementsAre("a", "b"));
}

TEST_F(ActionQueueTest, GroupOutranksPriorityEvenAfterASkippedStep) {
    Add("second", 200);
    Add("first", 200).internalPriority = 1;
    Add("grouped", 0).group = "SE";
    // Its 300 and its failed precondition must not end the group: "grouped" with 0 still goes
    // before both steps of 200, which internalPriority then orders.
    Step& skipped = Add("skipped", 300);
    skipped.group = "SE";
    skipped.allowed = false;

    EXPECT_THAT(RunAll(), ElementsAre("grouped", "first", "second"));
}

TEST_F(ActionQueueTest, StepThatThrowsOrCompletesTwiceHarmsNoOther) {
    ExpectedErrors errors{"broken step"};
    Add("throws", 4).run = [] { throw std::runtime_error("broken step"); };
    Step& twice = Add("twice", 3);
    twice.run = [&twice] {
        twice.Complete();
        twice.Complete();
    };
    Add("running", 2);
    Add("waiting", 1);

    Stage::Run(0.1f);
    // Had the second Complete of "twice" ended the step after it, "waiting" would be in the log
    // too.
    EXPECT_THAT(log, ElementsAre("running"));
}

TEST_F(ActionQueueTest, TypeQueriesAreExactAndSpareTheRunningStep) {
    Step& running = Add("running", 9);
    Stage::Run(0.1f);
    Add<DerivedStep>("derived", 1);
    Add("removed", 2);
    // Counts "running" and "removed"; "derived" is left out although it is a Step by inheritance.
    EXPECT_EQ(Queue().GetAllActions<Step>().size(), 2u);

    Queue().RemoveAction<Step>();
    // False while "running" is still current, so HasAction looks at the waiting steps only, unlike
    // GetAllActions.
    EXPECT_FALSE(Queue().HasAction<Step>());
    running.Complete();
    EXPECT_THAT(log, ElementsAre("running", "derived"));
}

TEST_F(ActionQueueTest, TownKeepsItsStepsOverALevelAndTheLevelDropsItsOwn) {
    auto& levelQueue = Match3ActionQueueManager::Instance();
    Queue().Initialize();
    session.FSM.SetState(std::make_shared<Town>(session));
    session.FSM.SetState(std::make_shared<Level>(session));
    Add("town");
    Step& finish = Add("finish", 2, levelQueue);
    Add("dropped", 1, levelQueue);
    Stage::Run(0.1f);

    session.FSM.SetState(std::make_shared<Town>(session));
    // Completes only in the town, when "dropped" must already be gone from the level's queue.
    finish.Complete();
    EXPECT_THAT(RunAll(), ElementsAre("finish", "town"));
    EXPECT_TRUE(levelQueue.IsIdle());
}

// A map whose leaving closes the window its running step waits on.
struct ClosingTown : Town {
    using Town::Town;
    void OnExit() override {
        if (BaseQueueAction* step = TownActionQueueManager::Instance().CurrentAction()) step->Complete();
    }
};

TEST_F(ActionQueueTest, AStepThatEndsAsItsStateIsLeftStartsNoOtherThere) {
    Queue().Initialize();
    session.FSM.SetState(std::make_shared<ClosingTown>(session));
    Add("first", 1);
    Add("second");
    Stage::Run(0.1f);
    ASSERT_THAT(TakeLog(), ElementsAre("first"));

    // OnExit completes "first" in the midst of this change, with "second" waiting; the log,
    // emptied above, shows whether that one started.
    session.FSM.SetState(std::make_shared<Level>(session));
    EXPECT_FALSE(Queue().CurrentAction());
    EXPECT_THAT(TakeLog(), IsEmpty());

    session.FSM.SetState(std::make_shared<Town>(session));
    EXPECT_THAT(RunAll(), ElementsAre("second"));
}

TEST_F(ActionQueueTest, AStateOfARowRunsItsQueueAndNoOther) {
    AddQueueState(typeid(BPActionQueueManager), typeid(PassMap));
    AddQueueState(typeid(TownActionQueueManager), typeid(EventMap));
    BaseActionQueueManager& passQueue = BPActionQueueManager::Instance();
    session.FSM.SetState(std::make_shared<PassMap>(session));
    session.FSM.SetState(std::make_shared<EventMap>(session));

    // The event's map runs the town's steps, and not the pass's.
    Add("pass", 0, passQueue);
    Add("town");
    EXPECT_THAT(RunAll(), ElementsAre("town"));
    EXPECT_FALSE(passQueue.CurrentAction());

    session.FSM.SetState(std::make_shared<PassMap>(session));
    // Waits in the town's queue, which has no row for the pass's map.
    Add("town again");
    Stage::Run(0.1f);
    ASSERT_TRUE(passQueue.CurrentAction());
    passQueue.CurrentAction()->Complete();
    EXPECT_FALSE(Queue().CurrentAction());
    EXPECT_THAT(TakeLog(), ElementsAre("pass"));

    // The reset drops the rows too, so an EventMap no longer counts for the town's queue.
    ResetGame();
    EXPECT_FALSE(IsQueueState(typeid(TownActionQueueManager), std::make_shared<EventMap>(session).get()));
}

TEST_F(ActionQueueTest, StepMayDisposeItsQueueAndTheNextQueueIsFresh) {
    Step& reset = Add("reset", 2);
    // The queue goes away under its own running step, whose Complete must then not start
    // "forgotten".
    reset.run = [&reset] {
        DisposeActionQueues();
        reset.Complete();
    };
    Add("forgotten", 1);
    EXPECT_THAT(RunAll(), IsEmpty());

    Add("fresh");
    EXPECT_THAT(RunAll(), ElementsAre("fresh"));
}

}  // namespace
}  // namespace Kavro

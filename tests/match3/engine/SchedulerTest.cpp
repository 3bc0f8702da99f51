/*
 * Checks in which order and in which frame the match3 scheduler enters and leaves its steps, and a
 * few smaller rules about rounding and event delivery that need no board. The fixture starts a
 * plain board, remembers the frame it is at, and makes timed probes that all write into one shared
 * trace. A test hands probes to the scheduler, moves the board on by frames and compares the whole
 * trace, so both the order and the frame numbers count.
 */
#include "match3/engine/level/Match3EventManager.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/engine/processes/StateSteps.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/support/BoardTest.h"
#include "platform/base/Clock.h"

namespace Kavro::Match3 {
namespace {

using ::testing::ElementsAre;

// A frame lasts 0.03 s and a part of one counts in full: 0.2 s is 6.67 frames and gives 7, 1 s is
// 33.3 and gives 34. Exact multiples such as 0.09 must stay at 3, with no rounding error pushing
// them to 4.
TEST(FrameManager, RoundsSecondsUpToFramesInSinglePrecision) {
    const std::pair<float, int> cases[] = {{0, 0},     {0.01f, 1},  {0.03f, 1}, {0.035f, 2}, {0.06f, 2}, {0.065f, 3},
                                           {0.09f, 3}, {0.18f, 6},  {0.2f, 7},  {0.29f, 10}, {0.3f, 10}, {0.33f, 11},
                                           {0.9f, 30}, {0.93f, 31}, {1.0f, 34}, {1.8f, 60},  {2.0f, 67}, {3.0f, 100}};
    for (const auto& [seconds, frames] : cases) EXPECT_EQ(FrameManager::TimeToFrames(seconds), frames) << seconds;
}

// The product is cut down, not rounded: 25 moves at 0.9 are 22.5 and give 22. In single precision
// 0.9f * 0.9f falls just short of 0.81, so 100 moves give 80 where exact arithmetic would give 81.
TEST(TurnsManager, ScalesMovesInSinglePrecision) {
    EXPECT_EQ(TurnsManager(20, 0.9f).Turns, 18);
    EXPECT_EQ(TurnsManager(25, 0.9f).Turns, 22);
    EXPECT_EQ(TurnsManager(100, 0.9f * 0.9f).Turns, 80);
}

TEST(Match3EventManager, HandsEventsToItsListenerOnly) {
    struct Spark : Match3EventBase {};
    // With no listener set, an event must pass without a fault and without being kept for a later
    // listener: the count below is 2, not 3.
    Match3EventManager::OnEvent(Spark());

    int heard = 0;
    Match3EventManager::OnEventAction = [&heard](const Match3EventBase& event) {
        heard += dynamic_cast<const Spark*>(&event) != nullptr;
    };
    Match3EventManager::OnEvent(Spark());
    Match3EventManager::OnEvent(Spark());
    EXPECT_EQ(heard, 2);
    // The listener is static and holds a reference to the local counter, so it has to go before
    // the test returns.
    Match3EventManager::OnEventAction = nullptr;
}

class SchedulerTest : public BoardTest {
protected:
    // Writes "name+frame" when it enters and "name-frame" when it leaves.
    struct Probe : LogicProcessTimedBase {
        // The length is given in frames. Started directly, a probe of 3 frames that enters at 1
        // leaves at 4, while one of 0 frames still leaves only in the next frame.
        Probe(SchedulerTest& test, std::string name, int frames, bool isAllowed)
            : LogicProcessTimedBase(FrameManager::FramesToTime(frames)), Test(test), Name(name), IsAllowed(isAllowed) {}

        bool CheckPreconditions() override { return IsAllowed; }
        void DoOnEnter() override { Note("+"); }
        void DoOnExit() override { Note("-"); }
        void Note(const char* sign) { Test.trace.push_back(Name + sign + std::to_string(CurrentFrame() - Test.start)); }

        SchedulerTest& Test;
        std::string Name;
        bool IsAllowed;
    };

    void SetUp() override {
        Play("");
        // Read after the board has started, so that the frames in the trace count from 0.
        start = CurrentFrame();
    }

    Probe* Timed(std::string name, int frames) { return New<Probe>(*this, name, frames, true); }
    // Its preconditions fail, so it must never show up in a trace; the 9 frames would be noticed
    // if it held anything up.
    Probe* Refused() { return New<Probe>(*this, "refused", 9, false); }
    static Match3ProcessManager& Scheduler() { return *Core().ProcessManager; }

    std::vector<std::string> trace;
    int start = 0;
};

TEST_F(SchedulerTest, SuccessorWaitsForDescendantsButNotForTheirSuccessors) {
    Probe* parent = Timed("parent", 0);
    Probe* slow = Timed("slow", 3);
    Probe* quick = Timed("quick", 1);
    slow->AddChildProcess(Timed("grandchild", 2));
    quick->EnqueueSerialProcessToTheEnd(Timed("straggler", 20));
    for (Probe* child : {slow, Refused(), quick}) parent->AddChildProcess(child);
    parent->EnqueueSerialProcessToTheEnd(Timed("next", 0));

    Scheduler().StartLogicProcess(parent);
    // "next" enters at 6, when the grandchild leaves, though "straggler", queued behind a child,
    // would run until 22. Seven frames stop before that, so the trace has only its entry.
    Step(7);

    EXPECT_THAT(trace, ElementsAre("parent+0", "parent-1", "slow+1", "quick+1", "quick-2", "straggler+2", "slow-4",
                                   "grandchild+4", "grandchild-6", "next+6", "next-7"));
}

TEST_F(SchedulerTest, RefusedStepPassesItsTurnOnAtOnceAndInsertedStepsComeFirst) {
    Probe* head = Refused();
    head->EnqueueSerialProcessToTheEnd(Timed("last", 0));
    // Queued after "last" and yet run before it. It enters at frame 0, as the refused head takes
    // up no frame.
    head->EnqueueAsNextSerialAfterThis(Timed("inserted", 0));

    Scheduler().StartLogicProcess(head);
    Step();

    EXPECT_THAT(trace, ElementsAre("inserted+0", "inserted-1", "last+1"));
}

TEST_F(SchedulerTest, DelayedStepsDueTogetherStartInReverseAndMayEndInTheSameFrame) {
    // 0.05 s is 1.67 frames and 0.06 s is 2, so both are due at frame 2. Waiting steps already
    // count as existing processes.
    Scheduler().StartLogicProcessWithDelay(Timed("first", 0), 0.05f);
    Scheduler().StartLogicProcessWithDelay(Timed("second", 0), 0.06f);
    EXPECT_TRUE(Scheduler().ProcessExists());

    Step(2);
    EXPECT_THAT(trace, ElementsAre("second+2", "first+2", "first-2", "second-2"));
}

TEST_F(SchedulerTest, WaitForFieldStableOutlastsEveryOtherStep) {
    Scheduler().StartLogicProcess(Timed("busy", 5));
    // The wait starts together with "busy" but lets "after" in only at 6, the frame after "busy"
    // has left.
    Start<WaitForFieldStable_LogicProcess>()->EnqueueSerialProcessToTheEnd(Timed("after", 0));

    Settle();
    EXPECT_THAT(trace, ElementsAre("busy+0", "busy-5", "after+6", "after-7"));
}

TEST_F(SchedulerTest, OverlappingHoldsEachReleaseOnlyTheirOwn) {
    Cell* cell = Core().Grid->GetCell({0, 0});
    // The two holds last 1 and 3 frames. At frame 2 the shorter one is over and must not have
    // lifted the state that the longer one still needs.
    for (const float seconds : {0.03f, 0.09f}) {
        Start<SetCellStateProcess>(std::vector{cell}, CellState::LOCK_FROM_FALL_FROM_ME, seconds);
        Start<SetChipStateProcess>(cell->Chip, ChipState::FREEZED, seconds);
    }

    Step(2);
    EXPECT_TRUE(cell->ContainsState(CellState::LOCK_FROM_FALL_FROM_ME));
    EXPECT_FALSE(cell->Chip->CanSwapNow());
    Step();
    EXPECT_TRUE(cell->CanFallFromMeNow());
}

TEST_F(SchedulerTest, TwinChangesOneStretchAFrameAndDropsThoseNotReached) {
    struct Twin : VisualProcessWithStepsBase {
        explicit Twin(std::vector<std::string>& trace) : VisualProcessWithStepsBase(100), Trace(trace) {}

        void DoOnEnter() override {
            for (const int i : {0, 1, 2}) {
                // Copied into the step's callbacks, since it is gone at the end of each turn of
                // the loop, before the steps are played.
                const auto note = [this, i](const char* what) { Trace.push_back(what + std::to_string(i)); };
                AddStep({TimeStart + i, TimeStart + i + 1, [=](float) { note("update"); }, [=] { note("enter"); },
                         [=] { note("exit"); }});
            }
            StartSteps();
        }

        std::vector<std::string>& Trace;
    } twin(trace);

    twin.OnEnter();
    // Moves the clock past all three stretches at once. The single update finishes stretch 0 and
    // only enters 1, leaving closes 1 without an update, and 2 is never entered.
    Time.time += 6;
    twin.OnUpdate();
    twin.OnExit();

    // 6 over the 3 that the stretches span: progress is not held at 1.
    EXPECT_NEAR(twin.Progress(), 2, 1e-4);
    EXPECT_THAT(trace, ElementsAre("enter0", "update0", "exit0", "enter1", "exit1"));
}

}  // namespace
}  // namespace Kavro::Match3

/*
 * Exercises whatever waits for a later frame: ticks, timers, delays, routines, pause reports, work
 * from other threads and changes of the screen. Nothing runs by itself; Stage::Step or Stage::Run
 * moves the time on, and ThreadHelper::Update is called by hand. The timer tests share a fixture
 * that is also the owner of what they schedule, and they compare the frames in which a callback
 * ran.
 */
#include <gmock/gmock.h>
#include <thread>

#include "core/device/DeviceHelper.h"
#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/scheduling/ThreadHelper.h"
#include "platform/base/Clock.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

using namespace testing;
using namespace MonoGameHelper;

class Scheduler : public Test, public Owner {
protected:
    // Runs the frames, and tells in which of them, counted from 1, Note() was called.
    std::vector<int> NotedIn(int frames, float seconds) {
        _noted.clear();
        // The counter is a member because the actions made by Note read it at the moment they run.
        for (_frame = 1; _frame <= frames; ++_frame) Stage::Step(seconds);
        return _noted;
    }

    Action Note() {
        return [this] { _noted.push_back(_frame); };
    }

private:
    std::vector<int> _noted;
    int _frame = 0;
};

TEST_F(Scheduler, TicksCatchUpOneAFrame) {
    AddTikTakListener(this, Note());

    // A frame of 2.5 seconds owes two ticks but delivers one. The other comes in the next frame,
    // though only 0.01 seconds have passed.
    EXPECT_THAT(NotedIn(1, 2.5f), ElementsAre(1));
    EXPECT_THAT(NotedIn(4, 0.01f), ElementsAre(1));
}

TEST_F(Scheduler, ATimerDropsItsExcessAndOutlivesItsHandleAndAGameReset) {
    AddTimer(this, 1, Note());
    Dispose();

    // Three frames of 0.4 make 1.2 seconds. The extra 0.2 is thrown away, so firing stays at every
    // third frame; carrying it over would bring the second firing to frame 5.
    EXPECT_THAT(NotedIn(9, 0.4f), ElementsAre(3, 6, 9));
    Renew();
    // Renew ends what was scheduled for this owner.
    EXPECT_THAT(NotedIn(9, 0.4f), IsEmpty());
}

TEST_F(Scheduler, ATimerWithADueTimeFiresAtItsEnd) {
    const TimerHandle timer = AddTimer(this, 5, 10, Note());

    EXPECT_THAT(NotedIn(20, 1), ElementsAre(5));
    EXPECT_TRUE(timer.IsDisposed());
}

TEST_F(Scheduler, ATimerStoppedDuringThePassDoesNotFire) {
    // Added before "x" so that it can stop it within the same pass, when both are already due.
    AddTimer(this, 0, [] { StopTimer("x"); });
    AddTimer(this, 0, Note(), "x");
    AddTimer(this, 0, Note()).Dispose();
    AddTimer(this, 2, Note(), "y");

    EXPECT_THAT(NotedIn(2, 1), ElementsAre(2));
}

TEST_F(Scheduler, ACancelledDelayDoesNothing) {
    ActionCancellationToken token;
    ExecuteAfter(this, 0.5f, Note(), token);
    ExecuteAfter(this, 0.7f, Note(), ActionCancellationToken());
    token.Cancel();

    // The third frame reaches 0.75 seconds and passes the 0.7 delay. The cancelled one would have
    // been heard in frame 2.
    EXPECT_THAT(NotedIn(5, 0.25f), ElementsAre(3));
}

Routine FailInSecondStep() {
    // Waiting a frame first makes the failure come when the routine is resumed, not when it is
    // started.
    co_await WaitFrame();
    throw std::runtime_error("second step");
}

TEST_F(Scheduler, ASafeRoutineHandsItsFailureToTheCallback) {
    std::vector<bool> failed;
    StartSafeCoroutine(this, FailInSecondStep(),
                       [&](std::exception_ptr failure) { failed.push_back(failure != nullptr); });

    Stage::Run(0.1f);
    EXPECT_THAT(failed, ElementsAre(true));
}

TEST_F(Scheduler, PauseListenersHearTheFirstReportAndThenEachChangeOnce) {
    std::vector<bool> heard;
    std::vector<std::string> lines;
    GameLogger::Init(false);
    const Log::Listener listener([&](LogLevel, std::string_view line) {
        // Other parts may log too, so only the pause lines are kept.
        if (line.find("Application pause") != std::string_view::npos) lines.emplace_back(line);
    });
    AddOnAppPauseListener(this, [&](bool paused) { heard.push_back(paused); });

    // The first report counts even though it is false; the second false and the second true change
    // nothing and are not passed on.
    for (const bool paused : {false, false, true, true, false}) Stage::SetPaused(paused);
    EXPECT_THAT(heard, ElementsAre(false, true, false));
    EXPECT_THAT(lines,
                ElementsAre(EndsWith("Application pause changed: False"), EndsWith("Application pause changed: True"),
                            EndsWith("Application pause changed: False")));
}

TEST(ThreadHelper, WorkFromOtherThreadsRunsInOrderUnlessTheSessionHasEnded) {
    ThreadHelper::Init();
    std::string ran;
    const auto handOver = [&] {
        ThreadHelper::RunInMainThread([&] { ran += "a"; });
        ThreadHelper::RunInMainThread([] { throw std::runtime_error("boom"); });
        ThreadHelper::RunInMainThread([&] { ran += "b"; });
    };

    // Joining before ran is read keeps the two threads from touching it at once. Handing over only
    // queues the work.
    std::thread(handOver).join();
    EXPECT_EQ(ran, "");
    ThreadHelper::OnGameSessionDispose();
    std::thread(handOver).join();

    const ExpectedErrors errors{"[ThreadHelper] error running action in main thread"};
    ThreadHelper::Update();
    // The first batch was discarded when the session was disposed, or this would be "abab". The
    // failing item is logged and does not stop the one after it.
    EXPECT_EQ(ran, "ab");
}

TEST(DeviceHelper, AnnouncesEveryChangeOfTheScreenButNotTheFirstLook) {
    struct Listener : ISubscriber<OrientationChangedEvent> {
        void OnEvent(const OrientationChangedEvent& e) override { Heard.push_back(e.Orientation); }
        std::vector<MobileOrientation> Heard;
    } listener;
    // Subscribed before Initialize, so that an announcement of the first look would be noticed.
    listener.Subscribe();
    DeviceHelper::Instance().Initialize();

    // 600 by 900 is portrait, the repeated size announces nothing, and the square 900 by 900
    // counts as landscape.
    for (const int width : {600, 600, 900}) {
        Screen::Resize(width, 900);
        Stage::Step();
    }
    EXPECT_THAT(listener.Heard, ElementsAre(MobileOrientation::Portrait, MobileOrientation::Landscape));
}

}  // namespace
}  // namespace Kavro

/*
 * Runs callbacks for code outside the scene from a single node. Each Update of that node calls the
 * update listeners, then the once-a-second listeners, then the timers, and last drains the queue
 * that other threads may fill. Adding a listener or timer creates the node if needed, while
 * removing one only looks for an existing node. Delays and routines are handed to the platform's
 * routine functions instead.
 */
#include "core/scheduling/MonoGameHelper.h"

#include <fmt/format.h>
#include <algorithm>
#include <optional>
#include <vector>

#include "core/log/GameLogger.h"
#include "core/scene/SingletonMonobeh.h"
#include "core/scheduling/HandOffQueue.h"
#include "core/utils/Strings.h"
#include "platform/base/Clock.h"
#include "platform/base/HandOffs.h"
#include "platform/base/Reset.h"
#include "platform/scene/Stage.h"

namespace Kavro {

struct TimerHandle::Timer {
    // The due time is held against the last tick, not the present, so the first tick past it still
    // runs: with DueTime 10 and ticks at 9.9 and 10.1, the one at 10.1 may fire, and the timer is
    // dropped in the next pass.
    bool IsDisposed() const { return !Fire || (DueTime > 0 && DueTime < LastTickTime); }

    void Tick() {
        Ticker += Time.unscaledDeltaTime;
        LastTickTime = Time.unscaledTime;
        if (Ticker < Interval) return;

        // What lies beyond the interval is dropped: with an interval of 1 and frames of 0.6 it
        // fires at 1.2 and starts again from 0, not 0.2.
        Ticker = 0;
        Guarded(Fire);
    }

    std::string Id;
    // On the unscaled clock; 0 for a timer without end.
    double DueTime = 0;
    float Interval = 0;
    Callback<> Fire;
    double LastTickTime = 0;
    float Ticker = 0;
};

void TimerHandle::Dispose() {
    // Emptying the callback ends the timer; the scheduler takes it off its list in its next pass.
    if (const auto timer = _timer.lock()) timer->Fire = {};
}

bool TimerHandle::IsDisposed() const {
    const auto timer = _timer.lock();
    return !timer || timer->IsDisposed();
}

namespace {

// Lives outside MonoInstance, so that other threads can add to it without touching the node.
HandOffQueue executionQueue;

const ResetRegistration reset(ResetPhase::Work, [] { executionQueue.Clear(); });

class MonoInstance final : public SingletonMonobeh<MonoInstance> {
public:
    Signal<> OnUpdateEvent;
    Signal<> OnFixedUpdateEvent;
    Signal<> OnTikTakAction;
    Signal<bool> OnPauseAction;
    // These pointers own the timers; a TimerHandle holds only a weak one, and so reports disposal
    // once its timer is gone.
    std::vector<std::shared_ptr<TimerHandle::Timer>> Timers;

private:
    static constexpr float Second = 1;

    void Awake() override {
        GetNode().SetName("GameMonoHelper");
        Stage::PauseChanged().Add(this, [this](bool paused) { OnPause(paused); });
    }

    void Update() override {
        OnUpdateEvent();

        _timeValue += Time.unscaledDeltaTime;
        if (_timeValue >= Second) {
            // One second is taken off per frame, so a frame of 3.5 seconds calls the listeners
            // once and leaves 2.5 for the following frames.
            _timeValue -= Second;
            OnTikTakAction();
        }

        std::erase_if(Timers, [](const auto& timer) { return timer->IsDisposed(); });
        // The pass goes over a copy because a callback may add or stop timers, which would
        // invalidate iteration over Timers itself. One added here first ticks in the next frame.
        for (const auto& timer : std::vector(Timers)) timer->Tick();

        // Where the frames wait for the work that hands over, it is all taken here, in the frame it began in.
        HandOffs::AwaitPending();
        while (const auto action = executionQueue.TakeOldest()) Guarded(*action);
    }

    void FixedUpdate() override { OnFixedUpdateEvent(); }

    // The listeners hear each change once; the first report always passes.
    void OnPause(bool paused) {
        _paused = paused;
        if (_safePauseCheck == _paused) return;
        OnPauseAction(_paused);
        GameLogger::Log(fmt::format("Application pause changed: {}", Strings::FromBool(_paused)));
        _safePauseCheck = _paused;
    }

    float _timeValue = 0;
    bool _paused = false;
    std::optional<bool> _safePauseCheck;
};

template <class List>
void RemoveListener(List MonoInstance::*list, const Owner* owner) {
    // Asking only for an existing node keeps a removal during teardown from creating a new one.
    if (MonoInstance* instance = MonoInstance::TryGetInstance()) (instance->*list).Remove(owner);
}

Routine RunGuarded(Routine routine, std::function<void(std::exception_ptr)> errorCallback) {
    std::exception_ptr failure;
    try {
        co_await std::move(routine);
    } catch (...) {
        failure = std::current_exception();
    }
    // Called after the try block, so that an exception of the callback's own is not caught and
    // taken for the routine's.
    if (errorCallback) errorCallback(failure);
}

}  // namespace

namespace MonoGameHelper {

void Initialize() {
    MonoInstance::Instance();
}

void Dispose() {
    // Comes before the look-up, so that queued actions are dropped even when there is no node.
    executionQueue.Clear();

    MonoInstance* instance = MonoInstance::TryGetInstance();
    if (!instance) return;

    instance->OnUpdateEvent.RemoveAllListeners();
    instance->OnFixedUpdateEvent.RemoveAllListeners();
    instance->OnTikTakAction.RemoveAllListeners();
    instance->OnPauseAction.RemoveAllListeners();
}

void AddOnUpdateListener(const Owner* owner, Action callback) {
    MonoInstance::Instance().OnUpdateEvent.Add(owner, std::move(callback));
}

void RemoveOnUpdateListener(const Owner* owner) {
    RemoveListener(&MonoInstance::OnUpdateEvent, owner);
}

void AddOnFixedUpdateListener(const Owner* owner, Action handler) {
    MonoInstance::Instance().OnFixedUpdateEvent.Add(owner, std::move(handler));
}

void RemoveOnFixedUpdateListener(const Owner* owner) {
    RemoveListener(&MonoInstance::OnFixedUpdateEvent, owner);
}

void AddTikTakListener(const Owner* owner, Action handler) {
    MonoInstance::Instance().OnTikTakAction.Add(owner, std::move(handler));
}

void RemoveTikTakListener(const Owner* owner) {
    RemoveListener(&MonoInstance::OnTikTakAction, owner);
}

void AddOnAppPauseListener(const Owner* owner, std::function<void(bool)> handler) {
    MonoInstance::Instance().OnPauseAction.Add(owner, std::move(handler));
}

void RemoveAppPauseListener(const Owner* owner) {
    RemoveListener(&MonoInstance::OnPauseAction, owner);
}

TimerHandle AddTimer(const Owner* owner, float interval, Action callback, std::string id) {
    return AddTimer(owner, 0, interval, std::move(callback), std::move(id));
}

TimerHandle AddTimer(const Owner* owner, float dueTime, float interval, Action callback, std::string id) {
    const auto timer = std::make_shared<TimerHandle::Timer>();
    timer->Id = std::move(id);
    timer->DueTime = dueTime == 0 ? 0 : Time.unscaledTime + dueTime;
    // A due time of 2 with an interval of 5 shortens the interval to 2, so the timer can still
    // fire before it ends.
    timer->Interval = dueTime > 0 ? std::min(dueTime, interval) : interval;
    timer->Fire = {owner, std::move(callback)};

    MonoInstance::Instance().Timers.push_back(timer);
    return TimerHandle(timer);
}

void StopTimer(std::string_view id) {
    MonoInstance* instance = MonoInstance::TryGetInstance();
    if (!instance || id.empty()) return;

    // A frame pass ticks a copy of the list, so one stopped from a timer's own callback does not fire afterwards
    // either.
    std::erase_if(instance->Timers, [id](const auto& timer) {
        if (timer->Id != id) return false;
        timer->Fire = {};
        return true;
    });
}

Scheduled StartCoroutine(const Owner* owner, Routine routine) {
    return StartRoutine(owner, std::move(routine));
}

Scheduled StartSafeCoroutine(const Owner* owner, Routine routine,
                             std::function<void(std::exception_ptr)> errorCallback) {
    return StartRoutine(owner, RunGuarded(std::move(routine), std::move(errorCallback)));
}

Scheduled ExecuteAfter(const Owner* owner, float time, Action action) {
    return action ? RunAfter(owner, time, std::move(action)) : Scheduled();
}

Scheduled ExecuteAfter(const Owner* owner, float time, Action action, ActionCancellationToken cancellationToken) {
    // The token is read when the delay runs out, so Cancel works up to that moment; the captured
    // copy shares its flag.
    return RunAfter(owner, time, [action = std::move(action), cancellationToken] {
        if (action && !cancellationToken.Cancelled()) action();
    });
}

Scheduled ExecuteInNextFrame(const Owner* owner, Action action) {
    return action ? RunNextFrame(owner, std::move(action)) : Scheduled();
}

void AddCallbackToMainThread(Action action) {
    executionQueue.Add(std::move(action));
}

void AddCallbackToMainThread(Action action, HandOffs::Pending pending) {
    executionQueue.Add(std::move(action), std::move(pending));
}

}  // namespace MonoGameHelper
}  // namespace Kavro

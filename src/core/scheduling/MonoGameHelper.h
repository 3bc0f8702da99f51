// The main thread's scheduler for objects outside the scene. Everything is dropped with its owner, and listeners are
// removed by owner: an object that needs two of one kind apart keeps an Owner member for each.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Callback.h"
#include "platform/base/HandOffs.h"
#include "platform/scene/Routine.h"

namespace Kavro {

// Copies share one flag.
class ActionCancellationToken {
public:
    bool Cancelled() const { return *_cancelled; }
    void Cancel() { *_cancelled = true; }

private:
    std::shared_ptr<bool> _cancelled = std::make_shared<bool>(false);
};

// Stops a timer early. Dropping it stops nothing.
class TimerHandle {
public:
    struct Timer;

    TimerHandle() = default;
    explicit TimerHandle(std::weak_ptr<Timer> timer) : _timer(std::move(timer)) {}

    void Dispose();
    bool IsDisposed() const;

private:
    std::weak_ptr<Timer> _timer;
};

namespace MonoGameHelper {

// Creates the scheduler's node, which fixes its place among the frame's updates. The first listener or timer does too.
void Initialize();
// Drops all listeners and queued actions. Timers, delays and routines stay until their owners end.
void Dispose();

void AddOnUpdateListener(const Owner* owner, Action callback);
void RemoveOnUpdateListener(const Owner* owner);
void AddOnFixedUpdateListener(const Owner* owner, Action handler);
void RemoveOnFixedUpdateListener(const Owner* owner);
// Once a second of unscaled time, and at most once a frame.
void AddTikTakListener(const Owner* owner, Action handler);
void RemoveTikTakListener(const Owner* owner);
// True on pause and false on resume, each change once. Losing focus is not a pause.
void AddOnAppPauseListener(const Owner* owner, std::function<void(bool)> handler);
void RemoveAppPauseListener(const Owner* owner);

// Fires whenever `interval` unscaled seconds have gathered since it last fired; what is over is dropped.
TimerHandle AddTimer(const Owner* owner, float interval, Action callback, std::string id = "");
// The same, but ends after `dueTime` seconds, and fires at least that often.
TimerHandle AddTimer(const Owner* owner, float dueTime, float interval, Action callback, std::string id = "");
// Stops every timer of that name.
void StopTimer(std::string_view id);

Scheduled StartCoroutine(const Owner* owner, Routine routine);
// The callback is called exactly once: with the routine's failure, or with null when it has run to its end.
Scheduled StartSafeCoroutine(const Owner* owner, Routine routine,
                             std::function<void(std::exception_ptr)> errorCallback);

// After that much scaled time.
Scheduled ExecuteAfter(const Owner* owner, float time, Action action);
Scheduled ExecuteAfter(const Owner* owner, float time, Action action, ActionCancellationToken cancellationToken);
// After the next frame's updates.
Scheduled ExecuteInNextFrame(const Owner* owner, Action action);

// From any thread, once Initialize has run; the action runs at the end of the scheduler's next update.
void AddCallbackToMainThread(Action action);
// The same for the result of work that the main thread began, which is then released: results are taken in the order in
// which their work began.
void AddCallbackToMainThread(Action action, HandOffs::Pending pending);

}  // namespace MonoGameHelper
}  // namespace Kavro

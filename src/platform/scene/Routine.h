// Work spread over frames: delays, and routines written as coroutines.
//
//     Routine Door::Open() {
//         co_await WaitSeconds{0.5f};
//         co_await Swing();  // another routine
//     }
//     StartRoutine(this, Open());
//
// A routine keeps its parameters but not a lambda's captures: write it as a member or free function, and take
// arguments by value.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/base/Callback.h"

namespace Kavro {

struct WaitFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitUnscaledSeconds {
    float seconds;
};
// Tested at once, and then once a frame.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
    std::function<bool()> condition;
};

class [[nodiscard]] Routine {
public:
    class promise_type;

    Routine(Routine&& other) noexcept : _coroutine(std::exchange(other._coroutine, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        std::swap(_coroutine, other._coroutine);
        return *this;
    }
    ~Routine();

    // Runs the next step if its wait is over; false once the routine has ended. Throws what the step throws.
    bool Advance();

private:
    explicit Routine(std::coroutine_handle<promise_type> coroutine) : _coroutine(coroutine) {}

    std::coroutine_handle<promise_type> _coroutine;
};

class Routine::promise_type {
public:
    struct Wait {
        bool await_ready() const { return ready; }
        void await_suspend(std::coroutine_handle<>) const {}
        void await_resume() const;

        promise_type* promise;
        bool ready;
    };

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { _failure = std::current_exception(); }

    Wait await_transform(WaitFrame);
    Wait await_transform(WaitSeconds wait);
    Wait await_transform(WaitUnscaledSeconds wait);
    Wait await_transform(const WaitUntil& wait);
    Wait await_transform(Routine&& inner);

private:
    friend class Routine;
    Wait Until(std::function<bool()> condition, bool testNow);

    std::function<bool()> _resumeWhen;
    std::exception_ptr _failure;
};

// Stops a routine or delay early. Dropping it stops nothing.
class Scheduled {
public:
    struct Task;

    Scheduled() = default;
    explicit Scheduled(std::weak_ptr<Task> task) : _task(std::move(task)) {}

    bool IsRunning() const;
    void Stop();

private:
    std::weak_ptr<Task> _task;
};

// All of these are dropped when the owner ends, and go on while its node is merely inactive. They run after the
// frame's updates, in the order in which they were started; an exception is logged.

// The first step runs at once.
Scheduled StartRoutine(const Owner* owner, Routine routine);
// After that much scaled time, and never in the current frame.
Scheduled RunAfter(const Owner* owner, float seconds, Action action);
Scheduled RunNextFrame(const Owner* owner, Action action);

// The frame loop's part.
void AdvanceRoutines();

}  // namespace Kavro

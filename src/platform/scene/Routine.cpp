/*
 * Keeps the started routines in one list and takes each at most one step further per frame.
 * StartRoutine lists a task and runs its first step at once; AdvanceRoutines later walks the list
 * and drops tasks that have ended, were stopped or lost their owner. A co_await that has to wait
 * leaves a condition in the promise, and Routine::Advance resumes the coroutine once it holds. A
 * routine awaited by another is not listed: the outer one's condition advances it.
 */
#include "platform/scene/Routine.h"

#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Reset.h"

namespace Kavro {

struct Scheduled::Task {
    Lifetime owner;
    Routine routine;
    int64_t lastFrame = -1;
    bool over = false;

    bool IsRunning() const { return !over && owner; }

    void Advance() {
        lastFrame = Time.frameCount;
        bool goesOn = false;
        Guarded([&] { goesOn = routine.Advance(); });
        // Keeps a Stop() that the routine called on itself during the step. A step that threw
        // leaves goesOn false and so ends the task.
        over = over || !goesOn;
    }
};

namespace {

std::vector<std::shared_ptr<Scheduled::Task>>& Tasks() {
    static auto* tasks = new std::vector<std::shared_ptr<Scheduled::Task>>;
    return *tasks;
}

const ResetRegistration reset(ResetPhase::Work, [] { const auto dropped = std::exchange(Tasks(), {}); });

Routine Delay(float seconds, Action action) {
    co_await WaitSeconds{seconds};
    if (action) action();
}

}  // namespace

Routine::~Routine() {
    if (_coroutine) _coroutine.destroy();
}

bool Routine::Advance() {
    if (!_coroutine || _coroutine.done()) return false;
    promise_type& promise = _coroutine.promise();
    if (promise._resumeWhen && !promise._resumeWhen()) return true;

    // Cleared before resuming, because the coroutine stores its next condition during resume().
    // WaitFrame stores none, so the next call goes straight on.
    promise._resumeWhen = nullptr;
    _coroutine.resume();
    if (promise._failure) std::rethrow_exception(std::exchange(promise._failure, nullptr));
    return !_coroutine.done();
}

using Promise = Routine::promise_type;

void Promise::Wait::await_resume() const {
    if (promise->_failure) std::rethrow_exception(std::exchange(promise->_failure, nullptr));
}

Promise::Wait Promise::Until(std::function<bool()> condition, bool testNow) {
    const bool ready = testNow && condition();
    if (!ready) _resumeWhen = std::move(condition);
    return {this, ready};
}

Promise::Wait Promise::await_transform(WaitFrame) {
    return {this, false};
}

Promise::Wait Promise::await_transform(WaitSeconds wait) {
    // The slack absorbs rounding in the summed frame times: a wait of 0.5 begun at 2 is over from
    // 2.49999. Without a test now, even a wait of zero lasts until a later step.
    return Until([end = Time.time + wait.seconds - 1e-5] { return Time.time >= end; }, false);
}

Promise::Wait Promise::await_transform(WaitUnscaledSeconds wait) {
    return Until([end = Time.unscaledTime + wait.seconds - 1e-5] { return Time.unscaledTime >= end; }, false);
}

Promise::Wait Promise::await_transform(const WaitUntil& wait) {
    return Until(wait.condition, true);
}

Promise::Wait Promise::await_transform(Routine&& inner) {
    // The inner routine's failure is thrown from the outer one's co_await.
    const auto hasEnded = [this, routine = std::make_shared<Routine>(std::move(inner))] {
        try {
            return !routine->Advance();
        } catch (...) {
            _failure = std::current_exception();
            return true;
        }
    };
    // Testing at once runs the inner routine's first step inside the co_await; if it ends there,
    // the outer one goes on without suspending.
    return Until(hasEnded, true);
}

bool Scheduled::IsRunning() const {
    const auto task = _task.lock();
    return task && task->IsRunning();
}

void Scheduled::Stop() {
    // Only marks the task: its own coroutine may be the caller, so freeing it is left to
    // AdvanceRoutines.
    if (const auto task = _task.lock()) task->over = true;
}

Scheduled StartRoutine(const Owner* owner, Routine routine) {
    const auto task = std::make_shared<Scheduled::Task>(owner->GetLifetime(), std::move(routine));
    if (!task->IsRunning()) return {};
    Tasks().push_back(task);
    task->Advance();
    return Scheduled(task);
}

Scheduled RunAfter(const Owner* owner, float seconds, Action action) {
    return StartRoutine(owner, Delay(seconds, std::move(action)));
}

Scheduled RunNextFrame(const Owner* owner, Action action) {
    return RunAfter(owner, 0, std::move(action));
}

void AdvanceRoutines() {
    auto& tasks = Tasks();
    for (size_t i = 0; i < tasks.size(); ++i) {
        const auto task = tasks[i];
        // Tasks started during this loop are reached by it too, but have already had their first
        // step in this frame.
        if (task->IsRunning() && task->lastFrame != Time.frameCount) task->Advance();
    }

    // Freed only once the list is in order again: a routine's locals may start others as they go.
    std::vector<std::shared_ptr<Scheduled::Task>> ended;
    std::erase_if(tasks, [&ended](const auto& task) {
        if (!task->IsRunning()) ended.push_back(task);
        return !task->IsRunning();
    });
}

}  // namespace Kavro

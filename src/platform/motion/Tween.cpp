/*
 * Moves tweens and sequences through time and runs their callbacks. The running list owns the
 * top-level states and a sequence owns its steps, while Tween and Sequence are weak handles. In
 * each frame's motion phase UpdateTweens advances the list; Seek turns a time into a loop cycle
 * and a progress, and Show applies the eased progress and hands the time down to the steps. A
 * killed or finished state, or one without its owner or target, leaves the list at the end of an
 * update. Callbacks may make or kill tweens, so IsActive is asked again after them.
 */
#include "platform/motion/Tween.h"

#include <algorithm>
#include <optional>
#include <ranges>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Reset.h"
#include "platform/scene/Stage.h"

namespace Kavro {

// One tween or sequence. All movement is a seek to a time, which is what lets sequences nest, loop and run backwards.
class TweenState {
public:
    struct Step {
        // Counted from the start of the sequence's cycle, so the sequence's own delay is not in
        // it.
        float start;
        std::shared_ptr<TweenState> tween;
    };

    // A completed step stays active, or a looping sequence could not play it again.
    bool IsActive() const { return !killed && owner && (!target || *target); }
    bool IsEndless() const { return loops < 0; }
    // With a delay of 0.1, a duration of 0.5 and 3 loops this is 1.6. An endless tween counts one
    // cycle.
    float Total() const { return delay + duration * (IsEndless() ? 1 : loops); }

    void Seek(double time);
    void Insert(float start, std::shared_ptr<TweenState> tween);

    Lifetime owner;
    std::optional<Lifetime> target;
    std::string id;

    float duration = 0, delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::optional<Curve> curve;
    bool unscaled = false;
    bool ambient = false;
    AmbientStep step;

    Action begin, onStart, onUpdate, onComplete;
    std::function<void(float)> apply;

    std::vector<Step> steps;  // by start time
    float lastAppendTime = 0;

    // Includes the delay. Below zero, a step stands before its start in the sequence.
    double elapsed = 0;
    bool paused = false, killed = false, nested = false, completed = false;

private:
    void Show(float progress, bool backwards);
    void Rewind();

    int64_t _cycle = 0;
    bool _started = false;
};

namespace {

// Frame times do not add up exactly; without this a 0.2 s tween could need one frame more than 0.2 s.
constexpr double TimeTolerance = 1e-5;

std::vector<std::shared_ptr<TweenState>> running;

void Run(const Action& action) {
    // Through a copy, since the action may replace itself.
    if (action) Guarded(Action(action));
}

// A tween whose seek fails is killed, or it would fail again in every frame.
void Advance(const std::shared_ptr<TweenState>& tween, double time) {
    if (!Guarded([&] { tween->Seek(time); })) tween->killed = true;
}

void UpdateTweens() {
    // Tweens made by this update's callbacks wait for the next.
    const size_t count = running.size();
    // The size is read again each time because a callback may empty the list.
    for (size_t i = 0; i < std::min(count, running.size()); ++i) {
        // A copy of the pointer, since a callback that makes a tween can reallocate the list and
        // this one must outlive its own seek.
        const auto tween = running[i];
        if (tween->nested || tween->paused || !tween->IsActive()) continue;
        const float seconds = tween->unscaled ? Time.unscaledDeltaTime : Time.deltaTime;
        if (const auto due = tween->step.Take(seconds, tween->ambient)) Advance(tween, tween->elapsed + *due);
    }

    // Freed only once the list is whole again: what a tween has captured may start or kill tweens as it goes.
    const auto ended = std::ranges::stable_partition(running, [](auto& t) { return !t->nested && t->IsActive(); });
    const std::vector dropped(ended.begin(), ended.end());
    running.erase(ended.begin(), ended.end());
}

const FrameSystem frameSystem(FramePhase::Motion, UpdateTweens);
// The old list is destroyed only after the new empty one is in place, so destructors that reach
// this code find no half-cleared list.
const ResetRegistration reset(ResetPhase::Work, [] { std::exchange(running, {}); });

std::shared_ptr<TweenState> Start(const Owner* owner) {
    auto tween = running.emplace_back(std::make_shared<TweenState>());
    tween->owner = owner->GetLifetime();
    return tween;
}

void CompleteNow(const std::shared_ptr<TweenState>& tween) {
    // An endless tween has no end to jump to and is only killed below.
    if (tween->IsActive() && !tween->IsEndless()) Advance(tween, tween->Total());
    tween->killed = true;
}

auto WithId(std::string_view id) {
    // Tweens without an id hold an empty one, so an empty id must match none. The lambda keeps
    // only a view, so use it while the caller's string lives.
    return [id](const auto& tween) { return tween->IsActive() && !id.empty() && tween->id == id; };
}

auto BoundTo(const Owner* object) {
    return [lifetime = object->GetLifetime()](const auto& tween) {
        return tween->IsActive() && (tween->owner == lifetime || tween->target == lifetime);
    };
}

void KillAll(const auto& matches, bool complete) {
    // Collected first, because completing a tween runs callbacks that may change the running list.
    std::vector<std::shared_ptr<TweenState>> found;
    std::ranges::copy_if(running, std::back_inserter(found), matches);
    for (const auto& tween : found) {
        if (complete) CompleteNow(tween);
        tween->killed = true;
    }
}

}  // namespace

// Example with delay 0.1, duration 0.2 and 3 Yoyo loops: time 0.35 gives 1.25 cycles, so cycle 1
// at progress 0.25. Cycle 1 returns, so 0.75 is shown. From 0.7 on the tween is finished, in cycle
// 2 at progress 1.
void TweenState::Seek(double time) {
    const bool backwards = time < elapsed;
    elapsed = time;
    if (!_started) {
        if (time + TimeTolerance < delay) return;
        // Never reset, not even by Rewind, so the start value that begin takes holds for all
        // loops.
        _started = true;
        Run(onStart);
        if (begin && IsActive()) begin();
    }

    const bool finished = !IsEndless() && time + TimeTolerance >= Total();
    // Keeps a finished step from completing again on each later seek of its sequence. A seek to
    // before its end clears the flag, and it can complete once more.
    if (finished && completed) return;

    // Without a duration there is nothing to divide by: such a tween stays in cycle 0 and, unless
    // endless, finishes once its delay is over.
    const double cycles = duration > 0 ? std::max(time - delay, 0.0) / duration : 0;
    const int64_t cycle = finished ? loops - 1 : static_cast<int64_t>(cycles);
    const auto isReturning = [this](int64_t n) { return loopType == LoopType::Yoyo && n % 2 == 1; };

    // A sequence plays out the cycle that it leaves, so that none of its callbacks is missed.
    if (cycle > _cycle && !steps.empty()) {
        Show(isReturning(_cycle) ? 0 : 1, isReturning(_cycle));
        if (loopType == LoopType::Restart) Rewind();
    }
    _cycle = cycle;

    const float progress = finished ? 1 : static_cast<float>(cycles - cycle);
    // A returning cycle runs its steps in reverse order, and seeking back within one runs them
    // forwards again.
    Show(isReturning(cycle) ? 1 - progress : progress, backwards != isReturning(cycle));
    if (IsActive()) Run(onUpdate);
    if (!IsActive()) return;

    completed = finished;
    if (finished) {
        // Set before the callback, so that onComplete already finds a top-level tween ended. A
        // step stays alive for the next loop.
        killed = !nested;
        Run(onComplete);
    }
}

void TweenState::Show(float progress, bool backwards) {
    const float eased = curve ? curve->Evaluate(progress) : Evaluate(ease, progress);
    if (apply && IsActive()) apply(eased);

    for (size_t i = 0; i < steps.size() && IsActive(); ++i) {
        // The copy keeps the step's tween alive while its callbacks run.
        const Step step = steps[backwards ? steps.size() - 1 - i : i];
        // With a duration of 2, an eased progress of 0.4 and a start at 0.5, the step is sought to
        // 0.3. The sequence's ease thus bends the time of its steps.
        const float time = eased * duration - step.start;
        // Going back, a started step gets one seek to a negative time, which shows its start
        // value, and is then left alone. Going forward, a step waits until its start is reached.
        const bool isDue = backwards ? step.tween->_started && step.tween->elapsed >= 0 : time + TimeTolerance >= 0;
        if (isDue && step.tween->IsActive()) step.tween->Seek(time);
    }
}

// Puts everything that has moved back to its start value, the latest step first.
void TweenState::Rewind() {
    for (const Step& step : steps | std::views::reverse) {
        TweenState& tween = *step.tween;
        if (!tween._started || !tween.IsActive()) continue;

        if (tween.apply) tween.apply(0);
        tween.Rewind();
        // Marks the step as not yet reached, so that a backwards pass skips it and the next
        // forward seek does not count as going back.
        tween.elapsed = -1;
        tween._cycle = 0;
        tween.completed = false;
    }
}

// The tween's total is read here, so its delay and loops must be set before it is inserted.
void TweenState::Insert(float start, std::shared_ptr<TweenState> tween) {
    if (!tween) return;

    // From now on UpdateTweens neither advances it nor keeps it in the list; the sequence's steps
    // hold it.
    tween->nested = true;
    // An endless step would leave the sequence without an end, so it plays once.
    if (tween->IsEndless()) tween->loops = 1;
    duration = std::max(duration, start + tween->Total());
    // Among equal starts the new step goes last, so steps run in the order in which they were
    // added.
    steps.insert(std::ranges::upper_bound(steps, start, {}, &Step::start), {start, std::move(tween)});
}

Tween Tween::Create(const Owner* owner, float duration, Action begin, std::function<void(float)> apply) {
    const auto tween = Start(owner);
    tween->duration = std::max(duration, 0.0f);
    tween->begin = std::move(begin);
    tween->apply = std::move(apply);
    return Tween(tween);
}

Tween Tween::SetEase(Ease ease) const {
    if (const auto tween = _state.lock()) {
        tween->ease = ease;
        // Show prefers a curve, so one set earlier would hide this ease.
        tween->curve.reset();
    }
    return *this;
}

Tween Tween::SetEase(Curve curve) const {
    if (const auto tween = _state.lock()) tween->curve = std::move(curve);
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (const auto tween = _state.lock()) tween->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    if (const auto tween = _state.lock()) {
        tween->loops = count == 0 ? 1 : count;
        tween->loopType = type;
    }
    return *this;
}

Tween Tween::SetId(std::string id) const {
    if (const auto tween = _state.lock()) tween->id = std::move(id);
    return *this;
}

Tween Tween::UseUnscaledTime() const {
    if (const auto tween = _state.lock()) tween->unscaled = true;
    return *this;
}

Tween Tween::MoveOnAmbientBeat() const {
    if (const auto tween = _state.lock()) tween->ambient = true;
    return *this;
}

Tween Tween::SetTarget(const Owner* target) const {
    if (const auto tween = _state.lock()) tween->target = target->GetLifetime();
    return *this;
}

Tween Tween::OnStart(Action action) const {
    if (const auto tween = _state.lock()) tween->onStart = std::move(action);
    return *this;
}

Tween Tween::OnUpdate(Action action) const {
    if (const auto tween = _state.lock()) tween->onUpdate = std::move(action);
    return *this;
}

Tween Tween::OnComplete(Action action) const {
    if (const auto tween = _state.lock()) tween->onComplete = std::move(action);
    return *this;
}

void Tween::Kill() const {
    // Only marks it, which is allowed from within its own callbacks; the next update takes it off
    // the list.
    if (const auto tween = _state.lock()) tween->killed = true;
}

void Tween::Complete() const {
    if (const auto tween = _state.lock()) CompleteNow(tween);
}

void Tween::SetPaused(bool paused) const {
    // Holds back the frame updates only. Seek and Complete still move a paused tween.
    if (const auto tween = _state.lock()) tween->paused = paused;
}

void Tween::Seek(float seconds) const {
    if (IsActive()) Advance(_state.lock(), seconds);
}

bool Tween::IsActive() const {
    const auto tween = _state.lock();
    return tween && tween->IsActive() && !tween->completed;
}

float Tween::Duration() const {
    const auto tween = _state.lock();
    return tween ? tween->Total() : 0;
}

Sequence::Sequence(const Owner* owner) : Tween(Start(owner)) {
    SetEase(Ease::Linear);
}

Sequence Sequence::Append(const Tween& tween) const {
    // The empty interval moves the append time to the present end, and Join inserts there.
    return AppendInterval(0).Join(tween);
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (const auto sequence = _state.lock()) {
        // The old end becomes the append time: in a sequence of 0.5 s, an interval of 1 sets it to
        // 0.5 and the duration to 1.5. A Join then starts with the interval, an Append after it.
        sequence->lastAppendTime = sequence->duration;
        sequence->duration += std::max(seconds, 0.0f);
    }
    return *this;
}

Sequence Sequence::AppendCallback(Action action) const {
    const auto sequence = _state.lock();
    return sequence ? AppendInterval(0).InsertCallback(sequence->duration, std::move(action)) : *this;
}

Sequence Sequence::Join(const Tween& tween) const {
    const auto sequence = _state.lock();
    return sequence ? Insert(sequence->lastAppendTime, tween) : *this;
}

Sequence Sequence::Insert(float time, const Tween& tween) const {
    if (const auto sequence = _state.lock()) sequence->Insert(time, tween._state.lock());
    return *this;
}

Sequence Sequence::InsertCallback(float time, Action action) const {
    if (const auto sequence = _state.lock()) {
        // A callback is a tween of no length, which completes on the first seek that reaches its
        // start. It shares the sequence's owner and is held by the sequence alone.
        auto call = std::make_shared<TweenState>();
        call->owner = sequence->owner;
        call->onComplete = std::move(action);
        sequence->Insert(time, std::move(call));
    }
    return *this;
}

void Tweens::Kill(std::string_view id, bool complete) {
    KillAll(WithId(id), complete);
}

void Tweens::Kill(const Owner* ownerOrTarget, bool complete) {
    KillAll(BoundTo(ownerOrTarget), complete);
}

bool Tweens::IsTweening(std::string_view id) {
    return std::ranges::any_of(running, WithId(id));
}

bool Tweens::IsTweening(const Owner* ownerOrTarget) {
    return std::ranges::any_of(running, BoundTo(ownerOrTarget));
}

}  // namespace Kavro

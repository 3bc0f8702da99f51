// Tweens and sequences of them. The tweens of nodes and graphics are in Tweens.h.
//
//     Tweens::Scale(this, *_icon, 1, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([this] { Land(); });
//
// A tween starts in the next update, takes its start value when its delay is over, keeps running while its target is
// only hidden, and ends silently with its owner or its target.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Callback.h"
#include "platform/motion/Ease.h"

namespace Kavro {

class TweenState;

enum class LoopType { Restart, Yoyo };

// Refers to a tween; dropping it does not stop the tween. Every operation is harmless on an empty or ended one.
class Tween {
public:
    static constexpr int Forever = -1;

    Tween() = default;

    // A tween eases with OutQuad and a sequence linearly unless told otherwise.
    Tween SetEase(Ease ease) const;
    Tween SetEase(Curve curve) const;
    Tween SetDelay(float seconds) const;
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    Tween SetId(std::string id) const;
    Tween UseUnscaledTime() const;
    // Moves on the ambient beat only, as the town's idle motions do.
    Tween MoveOnAmbientBeat() const;
    // Also ends the tween with this object.
    Tween SetTarget(const Owner* target) const;

    Tween OnStart(Action action) const;
    Tween OnUpdate(Action action) const;
    Tween OnComplete(Action action) const;

    // Stops where it stands; no completion runs.
    void Kill() const;
    // Jumps to the end and runs the completion. An endless tween is only stopped.
    void Complete() const;
    void SetPaused(bool paused) const;
    // Jumps to that many seconds from the start, the delay included.
    void Seek(float seconds) const;

    // Neither completed nor killed.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // With the delay and all loops.
    float Duration() const;

    // The general tween: `begin` runs once when the delay is over, `apply` with the eased progress on every update.
    static Tween Create(const Owner* owner, float duration, Action begin, std::function<void(float)> apply);

protected:
    explicit Tween(std::weak_ptr<TweenState> state) : _state(std::move(state)) {}

    std::weak_ptr<TweenState> _state;

    friend class Sequence;
};

// Tweens and callbacks on one time line. Fill it first and set its options last:
//
//     Sequence(this).Append(rise).Join(grow).AppendInterval(1).Append(fade).OnComplete(...);
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(const Owner* owner);

    // After everything so far.
    Sequence Append(const Tween& tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(Action action) const;
    // Together with what was appended last.
    Sequence Join(const Tween& tween) const;
    Sequence Insert(float time, const Tween& tween) const;
    Sequence InsertCallback(float time, Action action) const;
};

namespace Tweens {

template <class T, class Setter>
Tween Value(const Owner* owner, T from, T to, float duration, Setter set) {
    return Tween::Create(owner, duration, {}, [=](float t) { set(t == 1 ? to : LerpUnclamped(from, to, t)); });
}

// From whatever the getter returns when the tween starts.
template <class T, class Getter, class Setter>
Tween To(const Owner* owner, Getter get, Setter set, T to, float duration) {
    auto from = std::make_shared<T>();
    return Tween::Create(
        owner, duration, [=] { *from = get(); }, [=](float t) { set(t == 1 ? to : LerpUnclamped(*from, to, t)); });
}

// Stop, or complete, all tweens with that id, or all that have that owner or target.
void Kill(std::string_view id, bool complete = false);
void Kill(const Owner* ownerOrTarget, bool complete = false);

bool IsTweening(std::string_view id);
bool IsTweening(const Owner* ownerOrTarget);

}  // namespace Tweens

}  // namespace Kavro

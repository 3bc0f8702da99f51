// Behaviours for the states of animators: the randomness and timing that keyframes cannot express. Each is written as
// a child of a <Clip>. None draws from a level's random source.
#pragma once

#include <string>
#include <vector>

#include "platform/motion/Animator.h"
#include "platform/motion/Figure.h"
#include "platform/scene/Routine.h"

namespace Kavro {

// Fires the trigger "next" after a while in the state. Attribute: delay ("min max").
class AnimatorDelayBehaviour : public StateBehaviour {
    void Configure(const TemplateElement& element) override;
    void OnStateEnter(Animator& animator, const Clip&) override;
    void OnStateExit(Animator&, const Clip&) override { _pending.Stop(); }

    RandomRange _delay;
    Scheduled _pending;
};

// Drives the state by one of its <Curve keys="..."/> children for `duration`, then stops the animator.
class AnimatorManualCurveBehaviour : public StateBehaviour {
public:
    // The next entering starts again, with a new curve.
    void Reset() { _initialized = false; }

private:
    void Configure(const TemplateElement& element) override;
    void OnStateEnter(Animator& animator, const Clip& state) override;
    void OnStateUpdate(Animator& animator, const Clip& state) override;

    std::vector<Keyframes> _curves;
    size_t _curve = 0;
    float _duration = 1;
    double _startTime = 0;
    bool _initialized = false;
};

KAVRO_ENUM(AnimatorParameterType, Float = 1, Int = 3, Bool = 4, Trigger = 9)

struct APRInfo {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Int;
    float min = 0, max = 0;
};

// Some time after the state is entered, gives a parameter a random value and fires a trigger.
// Attributes: idleTime ("min max"), name, type, min, max, trigger.
class AnimatorParameterRandomizer : public StateBehaviour {
public:
    void Randomize(Animator& animator) const;

private:
    void Configure(const TemplateElement& element) override;
    void OnStateEnter(Animator& animator, const Clip&) override;

    APRInfo _info;
    std::string _triggerName;
    RandomRange _idleTime;
};

// Starts the state at a random phase the first time. Attribute: time ("min max", fractions of the clip).
class AnimatorRandomFrameBehaviour : public StateBehaviour {
    void Configure(const TemplateElement& element) override;
    void OnStateEnter(Animator& animator, const Clip& state) override;

    RandomRange _time{0, 1};
    bool _initialized = false;
};

// Attribute: speed ("min max").
class AnimatorSpeedBehaviour : public StateBehaviour {
    void Configure(const TemplateElement& element) override;
    void OnStateEnter(Animator& animator, const Clip&) override { animator.SetSpeed(_speed.Draw()); }
    void OnStateExit(Animator& animator, const Clip&) override { animator.SetSpeed(1); }

    RandomRange _speed{1, 1};
};

// Switches the animation of the figure below the animator. Attributes: animation, loop.
class AnimatorSpineBehaviour : public StateBehaviour {
    void Configure(const TemplateElement& element) override;
    void OnStateEnter(Animator& animator, const Clip&) override;

    std::string _animation;
    bool _loop = false;
};

struct SkeletonTrackEntry {
    std::string Animation;
    float Delay = 0;
    bool Loop = false;
};

// Queues its <Entry animation delay loop/> children on a track of the figure below the animator.
// Attributes: track, timeScale, onComplete (a trigger to fire when the last entry has played).
class SkeletonStateBehaviour : public StateBehaviour {
public:
    float TimeScale = 1;

private:
    void Configure(const TemplateElement& element) override;
    void OnStateEnter(Animator& animator, const Clip&) override;

    int _trackIndex = 0;
    std::vector<SkeletonTrackEntry> _tracks;
    std::string _onCompleteTrigger;
};

}  // namespace Kavro

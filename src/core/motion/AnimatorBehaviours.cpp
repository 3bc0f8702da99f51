/*
 * Gives animator states their timed and random effects. Configure reads a behaviour's settings
 * from its template element, and OnStateEnter then acts on the animator: it sets speed, phase or
 * parameters, schedules a later call, or hands animations to a Figure below the animator's node.
 * Some behaviours keep a flag so that only the first entering counts, while the others draw or
 * queue anew on each one.
 */
#include "core/motion/AnimatorBehaviours.h"

#include "platform/base/Clock.h"
#include "platform/templates/Template.h"

namespace Kavro {

KAVRO_STATE_BEHAVIOUR(AnimatorDelayBehaviour);
KAVRO_STATE_BEHAVIOUR(AnimatorManualCurveBehaviour);
KAVRO_STATE_BEHAVIOUR(AnimatorParameterRandomizer);
KAVRO_STATE_BEHAVIOUR(AnimatorRandomFrameBehaviour);
KAVRO_STATE_BEHAVIOUR(AnimatorSpeedBehaviour);
KAVRO_STATE_BEHAVIOUR(AnimatorSpineBehaviour);
KAVRO_STATE_BEHAVIOUR(SkeletonStateBehaviour);

void AnimatorDelayBehaviour::Configure(const TemplateElement& element) {
    element.Read("delay", _delay);
}

void AnimatorDelayBehaviour::OnStateEnter(Animator& animator, const Clip&) {
    // The handle is kept so that OnStateExit can stop the wait. Otherwise "next" could fire after
    // the animator had moved on to another state.
    _pending = RunAfter(&animator, _delay.Draw(), [&animator] { animator.SetTrigger("next"); });
}

void AnimatorManualCurveBehaviour::Configure(const TemplateElement& element) {
    element.Read("duration", _duration);
    for (const TemplateElement* curve : element.Children("Curve")) _curves.push_back(curve->Require<Keyframes>("keys"));
    // OnStateEnter draws an index into the curves, so at least one has to exist.
    if (_curves.empty()) element.Fail("there is no <Curve> to follow");
}

void AnimatorManualCurveBehaviour::OnStateEnter(Animator& animator, const Clip& state) {
    // Entering again keeps the first start time and curve, so a state entered after the duration
    // has passed is stopped by its next update. Reset clears the flag.
    if (std::exchange(_initialized, true)) return;

    _startTime = Time.time;
    _curve = DrawIndex(_curves.size());
    animator.SetSpeed(1);
    // Applies the curve at once, so the state does not show its own starting phase until the next
    // update.
    OnStateUpdate(animator, state);
}

void AnimatorManualCurveBehaviour::OnStateUpdate(Animator& animator, const Clip& state) {
    // This also guards the division below: with a duration of 0 the test holds from the start.
    if (Time.time >= _startTime + _duration) return animator.SetSpeed(0);

    float phase = _curves[_curve].NumberAt((Time.time - _startTime) / _duration);
    // Brings the phase back by one turn at most: 1.25 becomes 0.25 and -0.2 becomes 0.8, while
    // exactly 1 stays as it is.
    if (phase > 1) phase -= 1;
    if (phase < 0) phase += 1;
    animator.Seek(phase, state.layer);
}

void AnimatorParameterRandomizer::Configure(const TemplateElement& element) {
    element.Read("idleTime", _idleTime);
    element.Read("name", _info.name);
    element.Read("type", _info.type);
    element.Read("min", _info.min);
    element.Read("max", _info.max);
    element.Read("trigger", _triggerName);
}

void AnimatorParameterRandomizer::OnStateEnter(Animator& animator, const Clip&) {
    // The idle time is drawn on each entering. No handle is kept, so leaving the state does not
    // stop the call from here.
    RunAfter(&animator, _idleTime.Draw(), [this, &animator] { Randomize(animator); });
}

void AnimatorParameterRandomizer::Randomize(Animator& animator) const {
    // Without a parameter name nothing happens at all, and the trigger at the end is not fired
    // either.
    if (_info.name.empty()) return;

    const int lowest = static_cast<int>(_info.min);
    // With min 2 and max 5 this draws an index below 3, so an Int parameter gets 2, 3 or 4 and
    // never max itself. Fractions of the bounds are dropped here; only Float uses them whole.
    const int steps = static_cast<int>(DrawIndex(std::max(static_cast<int>(_info.max) - lowest, 0)));
    switch (_info.type) {
        case AnimatorParameterType::Float:
            animator.SetFloat(_info.name, RandomRange{_info.min, _info.max}.Draw());
            break;
        case AnimatorParameterType::Int: animator.SetInteger(_info.name, lowest + steps); break;
        // A draw of 0 means true, so a wider range leaves more draws that mean false. Trigger uses
        // the same rule to decide whether to fire.
        case AnimatorParameterType::Bool: animator.SetBool(_info.name, steps == 0); break;
        case AnimatorParameterType::Trigger:
            if (steps == 0) animator.SetTrigger(_info.name);
            break;
    }

    // Fired after the parameter is set, so a transition that it starts can already read the new
    // value.
    if (!_triggerName.empty()) animator.SetTrigger(_triggerName);
}

void AnimatorRandomFrameBehaviour::Configure(const TemplateElement& element) {
    element.Read("time", _time);
}

void AnimatorRandomFrameBehaviour::OnStateEnter(Animator& animator, const Clip& state) {
    if (!std::exchange(_initialized, true)) animator.Seek(_time.Draw(), state.layer);
}

void AnimatorSpeedBehaviour::Configure(const TemplateElement& element) {
    element.Read("speed", _speed);
}

void AnimatorSpineBehaviour::Configure(const TemplateElement& element) {
    element.Read("animation", _animation);
    element.Read("loop", _loop);
}

void AnimatorSpineBehaviour::OnStateEnter(Animator& animator, const Clip&) {
    if (Figure* figure = animator.GetNode().GetInChildren<Figure>()) figure->SetAnimation(_animation, _loop);
}

void SkeletonStateBehaviour::Configure(const TemplateElement& element) {
    element.Read("track", _trackIndex);
    element.Read("timeScale", TimeScale);
    element.Read("onComplete", _onCompleteTrigger);
    for (const TemplateElement* entry : element.Children("Entry")) {
        _tracks.push_back(
            {entry->Require<std::string>("animation"), entry->Get("delay", 0.0f), entry->Get("loop", false)});
    }
}

void SkeletonStateBehaviour::OnStateEnter(Animator& animator, const Clip&) {
    Figure* figure = animator.GetNode().GetInChildren<Figure>();
    if (!figure) return;

    for (const SkeletonTrackEntry& entry : _tracks) {
        FigureAnimation animation{entry.Animation, entry.Loop, entry.Delay, TimeScale};
        // Compares addresses, not contents, so an animation listed twice reports completion only
        // for its last place.
        if (&entry == &_tracks.back() && !_onCompleteTrigger.empty()) {
            animation.completed = {&animator, [this, &animator] { animator.SetTrigger(_onCompleteTrigger); }};
        }

        // The first entry takes over the track and the rest line up behind it. A single entry is
        // both first and last, so it replaces what was playing and carries the callback too.
        if (&entry == &_tracks.front()) {
            figure->SetAnimation(_trackIndex, std::move(animation));
        } else {
            figure->AddAnimation(_trackIndex, std::move(animation));
        }
    }
}

}  // namespace Kavro

/*
 * Offers a tween over a plain function, a watcher that forwards changes of a flag to an animator,
 * and a component that gives an animator a random starting phase.
 */
#include "core/motion/MotionHelpers.h"

#include "platform/templates/Template.h"

namespace Kavro {

KAVRO_COMPONENT(AnimationRandomizer);

Tween TweenExtensions::TweenGeneric(const Owner* owner, float duration, std::function<void(float)> action) {
    return Tween::Create(owner, duration, {}, std::move(action));
}

void AnimationTriggerWatcher::CheckNewValue(bool value) {
    // The new value is stored even when the animator is gone. In trigger mode true, true, false,
    // true fires twice, since the fall is remembered without being passed on.
    if (std::exchange(_oldValue, value) == value || !_animator) return;

    if (!_isTrigger) {
        _animator->SetBool(_animatorParameterName, value);
    } else if (value) {
        _animator->SetTrigger(_animatorParameterName);
    }
}

void AnimationRandomizer::Configure(const TemplateElement& element) {
    element.Read("animation", _animationName);
}

void AnimationRandomizer::Start() {
    Animator* animator = GetNode().GetInChildren<Animator>();
    if (!animator) return;

    const float phase = RandomRange{0, 1}.Draw();
    _animationName.empty() ? animator->Seek(phase) : animator->Play(_animationName, phase);
}

}  // namespace Kavro

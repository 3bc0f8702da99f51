// Small helpers around tweens and animators that windows, the town and the board share.
#pragma once

#include <functional>
#include <string>

#include "platform/motion/Animator.h"
#include "platform/motion/Tween.h"

namespace Kavro {

namespace TweenExtensions {

// Calls the action with a value that goes from 0 to 1.
Tween TweenGeneric(const Owner* owner, float duration, std::function<void(float)> action);

}  // namespace TweenExtensions

// Passes a flag on to an animator when it changes: as a bool, or as a trigger that fires when the flag is raised.
class AnimationTriggerWatcher {
public:
    AnimationTriggerWatcher(Animator* animator, std::string animatorParameterName, bool isTrigger)
        : _animator(animator), _animatorParameterName(std::move(animatorParameterName)), _isTrigger(isTrigger) {}

    void CheckNewValue(bool value);

private:
    Handle<Animator> _animator;
    std::string _animatorParameterName;
    bool _isTrigger;
    bool _oldValue = false;
};

// Starts the first animator on or below its node at a random point, so that copies of a decoration do not move in
// step. Attribute: animation, the state to play in place of the current one.
class AnimationRandomizer : public Component {
    void Configure(const TemplateElement& element) override;
    void Start() override;

    std::string _animationName;
};

}  // namespace Kavro

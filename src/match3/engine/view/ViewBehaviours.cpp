// Small components that templates of views and effects may carry; no code refers to them.
#include "platform/motion/Animator.h"
#include "platform/scene/Routine.h"
#include "platform/templates/Template.h"

namespace Kavro::Match3 {

namespace {

// Fires "appear" on the view's first animator whenever the view is shown.
class ChipAppearController : public Component {
    void OnEnable() override {
        if (auto* animator = GetNode().GetInChildren<Animator>()) animator->SetTrigger("appear");
    }
};

KAVRO_ENUM(ActionTriggerType, OnEnable, OnDisable)
KAVRO_ENUM(DelayedActionType, Enable, Disable, Destroy)

// Shows, hides or destroys its node some time after that is shown or hidden. Attributes: trigger, action, delay.
class DelaydActionMono : public Component {
    void Configure(const TemplateElement& element) override {
        element.Read("trigger", _triggerType);
        element.Read("action", _actionType);
        element.Read("delay", _delay);
    }

    void OnEnable() override { ScheduleFor(ActionTriggerType::OnEnable); }
    void OnDisable() override { ScheduleFor(ActionTriggerType::OnDisable); }

    void ScheduleFor(ActionTriggerType trigger) {
        if (trigger != _triggerType) return;

        _pending.Stop();
        _pending = RunAfter(this, _delay, [this] {
            if (_actionType == DelayedActionType::Destroy) return GetNode().Destroy();
            GetNode().SetActive(_actionType == DelayedActionType::Enable);
        });
    }

    ActionTriggerType _triggerType = ActionTriggerType::OnEnable;
    DelayedActionType _actionType = DelayedActionType::Disable;
    float _delay = 0;
    Scheduled _pending;
};

}  // namespace

KAVRO_COMPONENT(ChipAppearController);
KAVRO_COMPONENT(DelaydActionMono);

}  // namespace Kavro::Match3

// The number and the fuse of a time bomb.
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/mechanics/timebombs/ChipModelTimeBomb.h"
#include "platform/draw/Label.h"
#include "platform/templates/Template.h"

namespace Kavro::Match3 {

namespace {

class TimeBombController final : public Component {
public:
    void SetValue(int value) {
        // The threshold itself already alarms. The two fuse nodes take opposite states, so exactly
        // one is switched on at any value.
        const bool isAlarming = value <= Match3Constants::TimeBombAlarmMinValue;
        Text->SetText(std::to_string(value));
        TimerAlarmBlink->SetActive(isAlarming);
        FuseBlinkStrong->SetActive(isAlarming);
        FuseBlinkWeak->SetActive(!isAlarming);
    }

    Ref<Label> Text{this, "timer"};
    Ref<Node> TimerAlarmBlink{this, "alarm"};
    Ref<Node> FuseBlinkWeak{this, "weakFuse"};
    Ref<Node> FuseBlinkStrong{this, "strongFuse"};
};

KAVRO_COMPONENT(TimeBombController);

}  // namespace

// Works on any node with a TimeBombController; the bomb's own view is filled through here too.
void ChipModelTimeBomb::CoverFlyInitializeObject(Node& object) const {
    object.Require<TimeBombController>().SetValue(Timer);
}

void ChipModelTimeBomb::OnVisualCreated(SetVisualLevelParams params) {
    ChipModelColor::OnVisualCreated(params);
    // Puts the current countdown on the new view at once, without waiting for the next timer step.
    ShowTimer();
}

void ChipModelTimeBomb::ShowTimer() const {
    // The timer can change while there is no view; nothing needs updating then.
    if (SceneObject) CoverFlyInitializeObject(*SceneObject);
}

}  // namespace Kavro::Match3

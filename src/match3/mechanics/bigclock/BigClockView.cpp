// How the big clock looks: its hand ticks off the hits one at a time, and after the last it rings.
#include <algorithm>

#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/ChipObjectController.h"
#include "match3/mechanics/bigclock/BigClock.h"
#include "platform/base/Clock.h"
#include "platform/motion/Animator.h"

namespace Kavro::Match3 {
namespace {

// Keeps a fractional count of hits shown, which trails the hits taken, and lets Update close the
// gap at one hit per TickDuration.
class BigClockController final : public BaseChipObjectController {
    static constexpr int HitCount = ChipModelClockRoot::HitCount;

    void OnSetNewLevel(int, SetVisualLevelParams params) override {
        if (params.Reason == ChipGenerateReason::OnStart) {
            // At the start of a level, hits already taken appear at once, without ticking.
            ShowHits(HitsTaken());
        } else {
            GetNode().Require<Animator>().Play("jolt");
        }
    }

    void Update() override {
        if (_hitsShown >= HitsTaken()) return;

        // A frame of 0.05 s advances the count by 0.2. The minimum makes it land exactly on the
        // hits taken, so the comparison with HitCount holds, and the early return above then keeps
        // the ring from repeating.
        ShowHits(std::min(_hitsShown + Time.deltaTime / ChipModelClockRoot::TickDuration, HitsTaken()));
        if (_hitsShown == HitCount) GetNode().Require<Animator>().Play("ring");
    }

    float HitsTaken() const { return static_cast<float>(HitCount - CurrentLevel()); }

    void ShowHits(float hits) {
        _hitsShown = hits;
        // Two hits of eight give -90 degrees.
        _hand->SetRotation(hits * -360 / HitCount);

        float number = 0;
        // Lights are numbered from 1 and lit only for whole hits: at 2.4, the first two are on.
        for (Node* light : _lights->Children()) light->SetActive(++number <= hits);
    }

    Ref<Node> _hand{this, "hand"};
    Ref<Node> _lights{this, "lights"};
    float _hitsShown = 0;
};
KAVRO_COMPONENT(BigClockController);

}  // namespace

VisualProcessBase* ExplodeClock_LogicProcess::GetVisualProcess() {
    return Cue([this] { PlayFx("PREF_FX_DestroyClock", _pos); });
}

}  // namespace Kavro::Match3

// The pet's view on the HUD: its figure, which sits up, frets and performs, and the gauge of its charge.
// The HUD makes it from MateData::GetMatch3PrefabName; it places itself beside the board.
#pragma once

#include "core/events/GlobalEventManager.h"
#include "match3/engine/level/Match3Events.h"
#include "platform/scene/Component.h"

namespace Kavro {
class Animator;
class ProgressBarFilled;
}  // namespace Kavro

namespace Kavro::Match3 {

class MateData;

class ChargingMateLinker : public Component, public ISubscriber<TurnCountChangedEvent> {
public:
    ChargingMateLinker();

    void Initialize(const MateData& mate);
    void OnValueChanged(const MateData& mate);
    void OnActivate();
    void OnOrientationChange() { UpdatePositionAndScale(); }

    // Where tokens fly to and from, in screen pixels.
    Vec2 GetFlyCollectPos() const;

    // The figure, for the tutorial to point at.
    Node& Origin() const;

    void OnEvent(const TurnCountChangedEvent&) override;

private:
    enum class State { LYTING, SITTING };

    void OnEnable() override { Subscribe(); }
    void OnDisable() override { Unsubscribe(); }
    void Start() override { UpdatePositionAndScale(); }
    void Update() override;

    void SetState(State state);
    void SetProgress(float progress);
    void UpdatePositionAndScale();
    void KeepFigureOnScreen(float boardRight, float screenRight);

    Ref<Animator> _uiAnimator;
    Ref<Animator> _mateAnimator;
    Ref<Node> _flyCollectTargetPosition;
    Ref<ProgressBarFilled> _progressBar;

    State _state = State::LYTING;
    bool _progressAnimationActive = false;  // A glow is due for the last change of the charge.
};

}  // namespace Kavro::Match3

// How the road, its hint, the walking lizard and the flying tokens look.
#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "core/log/GameLogger.h"
#include "core/sound/SoundIds.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Cell.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/VisualFactory.h"
#include "match3/mechanics/lizard/LizardSteps.h"
#include "match3/mechanics/lizard/RoadManager.h"
#include "platform/base/Clock.h"
#include "platform/draw/Image.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/Template.h"

namespace Kavro::Match3 {

using namespace Match3Constants;
using Match3Utils::GridToWorld;

namespace {

// One drawing of a road cell. Attributes: prev and next, the two sides that it joins.
class RoadChildByDir final : public Component {
public:
    // The order of the sides does not matter, so one drawing serves a road walked either way.
    bool IsValid(RoadDirectionType first, RoadDirectionType second) const {
        return (_prev == first && _next == second) || (_prev == second && _next == first);
    }

private:
    void Configure(const TemplateElement& element) override {
        element.Read("prev", _prev);
        element.Read("next", _next);
    }

    RoadDirectionType _prev = RoadDirectionType::NONE;
    RoadDirectionType _next = RoadDirectionType::NONE;
};

class RoadController final : public Component {
public:
    // Looks at where the neighbours lie, not at Direction. A cell at (3, 4) with its previous cell
    // at (3, 3) and its next at (4, 4) gives TOP and RIGHT, because Y grows downwards. A missing
    // neighbour gives NONE, so the two ends of the road need drawings with one NONE side.
    void Init(const TunerRoad* previous, const TunerRoad& current, const TunerRoad* next) {
        const auto towards = [&](const TunerRoad* other) {
            return other ? RoadManager::GetDirection(current.Pos, other->Pos) : RoadDirectionType::NONE;
        };
        const RoadDirectionType first = towards(previous);
        const RoadDirectionType second = towards(next);

        bool isFound = false;
        // Each drawing is switched on or off, so the first that fits is the only one left active.
        // With no match the cell shows none of them.
        for (RoadChildByDir* drawing : GetNode().GetAllInChildren<RoadChildByDir>()) {
            const bool fits = !isFound && drawing->IsValid(first, second);
            drawing->GetNode().SetActive(fits);
            isFound |= fits;
        }
        if (!isFound) GameLogger::LogError(fmt::format("Can't find road: first: {} second: {}", first, second));
    }
};

// A turn is played by the animator, and then handed over to the node's own rotation.
class LizardController final : public Component {
public:
    void Init(float angle) {
        _rotation = angle;
        GetNode().SetRotation(angle);
    }

    void Move(bool isMoving) { _animator->SetBool("move", isMoving); }
    void Left() { Turn("left", 90); }
    void Right() { Turn("right", -90); }
    void Target() { _animator->SetTrigger("target"); }

    // In the frame in which the animator lets go, so that the lizard does not flicker.
    void TurnCompleted() { GetNode().SetRotation(_rotation); }

private:
    void Awake() override {
        _animator->StateExited.Add(this, [this](const std::string& state) {
            if (state == "left" || state == "right") TurnCompleted();
        });
    }

    // The new heading goes into _rotation at once, but the node gets it only in TurnCompleted;
    // setting it here would add it to the turn that the animator is playing.
    void Turn(std::string_view trigger, float degrees) {
        _rotation += degrees;
        _animator->SetTrigger(trigger);
    }

    Ref<Animator> _animator{this, "animator"};
    float _rotation = 0;
};

KAVRO_COMPONENT(RoadChildByDir);
KAVRO_COMPONENT(RoadController);
KAVRO_COMPONENT(LizardController);

LizardController& ControllerOf(const Chip& lizard) {
    return *lizard.SceneObject->GetInChildren<LizardController>();
}

// The token's picture draws back from the lizard, then darts to it. It flies over the board in the HUD's flight
// layer, like the pictures that fly to the goals.
class CollectLizardMove_VisualProcess final : public VisualProcessWithStepsBase {
public:
    // The token draws back one cell, away from the lizard. With the token at (2, 5) and the lizard
    // at (2, 1), _sign is 1 and _middle is at (2, 6); with the lizard in the same row or lower,
    // _sign is -1 and _middle lies one cell higher. _sign must stay declared before _middle, which
    // is computed from it.
    CollectLizardMove_VisualProcess(std::string flyPrefab, IPoint token, IPoint lizard, int durationFrames)
        : VisualProcessWithStepsBase(durationFrames),
          _flyPrefab(std::move(flyPrefab)),
          _sign(lizard.Y < token.Y ? 1 : -1),
          _start(GridToWorld(token, FlyLizardMoveZ)),
          _middle(GridToWorld(token + IPoint{0, _sign}, FlyLizardMoveZ)),
          _end(GridToWorld(lizard, FlyLizardMoveZ)) {}

private:
    void DoOnEnter() override {
        _token.Show(_flyPrefab, Match3Utils::WorldToHud(_start));
        _token.SetRotation(0);

        using namespace Timings;
        // TokenFlightDuration adds the same LizardMoveFlightUpDuration, so the second leg keeps
        // the distance part and at least 0.15 s.
        const double turn = TimeStart + LizardMoveFlightUpDuration;
        AddLeg(TimeStart, turn, _start, _middle,
               {LizardMoveCurve1, LizardCollectMoveRotation1, LizardCollectMoveScale1});
        AddLeg(turn, TimeEnd, _middle, _end, {LizardMoveCurve2, LizardCollectMoveRotation2, LizardCollectMoveScale2});
        StartSteps();
    }

    void DoOnExit() override {
        _token.MoveTo(Match3Utils::WorldToHud(_end));
        _token.SetRotation(0);
        PlayFx(FxLizardMoveGlow, _end).GetNode().SetScale(1);
        _token.Hide();
        PlayBoardSound(SoundIds::RoadCollect);
    }

    struct LegCurves {
        TimingCurve Move;
        TimingCurve Rotation;
        TimingCurve Scale;
    };

    void AddLeg(double begin, double end, Vec3 from, Vec3 to, LegCurves curves) {
        // The lambda copies the points and curves, because it runs after AddLeg has returned.
        // _sign mirrors the tilt to suit the direction of the draw-back.
        AddStep({begin, end, [=, this](float progress) {
                     progress = Clamp01(progress);
                     _token.MoveTo(Match3Utils::WorldToHud(Lerp(from, to, curves.Move.Evaluate(progress))));
                     _token.SetRotation(curves.Rotation.Evaluate(progress) * static_cast<float>(_sign));
                     _token.SetScale(curves.Scale.Evaluate(progress));
                 }});
    }

    std::string _flyPrefab;
    int _sign;
    Vec3 _start;
    Vec3 _middle;
    Vec3 _end;
    FlyingIcon _token;
};

class MoveSwapLizard_VisualProcess final : public VisualProcessWithStepsBase {
public:
    MoveSwapLizard_VisualProcess(const Chip& lizard, const Chip* passed, const TunerRoad& from, const TunerRoad& to,
                                 int durationFrames)
        : VisualProcessWithStepsBase(durationFrames), _lizard(lizard), _passed(passed), _from(from), _to(to) {}

private:
    // The walk takes LizardMoveDurationSimple. The empty second step holds the process open for
    // the rest of the timer, which the logic process sets differently when the road turns, to
    // leave room for the turning animation.
    void DoOnEnter() override {
        const double arrival = TimeStart + Timings::LizardMoveDurationSimple;
        AddStep({TimeStart, arrival, [this](float progress) { Walk(progress); },
                 [this] { ControllerOf(_lizard).Move(true); },
                 [this] {
                     Walk(1);
                     ControllerOf(_lizard).Move(false);
                     Turn();
                 }});
        AddStep({arrival, TimeEnd});
        StartSteps();
    }

    // Uses the road cells' positions, because the logic process has already swapped the chips' Pos
    // by the time this runs. The passed chip goes the opposite way.
    void Walk(float progress) const {
        const Vec3 from = GridToWorld(_from.Pos);
        const Vec3 to = GridToWorld(_to.Pos);
        PlaceView(_lizard, Lerp(from, to, progress));
        if (_passed) PlaceView(*_passed, Lerp(to, from, progress));
    }

    // The remainder picks the shorter turn. From DOWN to RIGHT the difference is -90 - 180 = -270,
    // which becomes 90, a left turn; straight on gives 0 and no turn. A half turn does not arise,
    // as OrderRoad refuses a road that runs back over itself.
    void Turn() const {
        const float delta = std::remainder(
            RoadManager::GetAngleByDirection(_to.Direction) - RoadManager::GetAngleByDirection(_from.Direction),
            360.0f);
        if (delta > 0) ControllerOf(_lizard).Left();
        if (delta < 0) ControllerOf(_lizard).Right();
    }

    const Chip& _lizard;
    const Chip* _passed;
    const TunerRoad& _from;
    const TunerRoad& _to;
};

class MoveTargetLizard_VisualProcess final : public VisualProcessBase {
public:
    MoveTargetLizard_VisualProcess(const Chip& lizard, IPoint target, int durationFrames)
        : VisualProcessBase(durationFrames), _lizard(lizard), _end(GridToWorld(target)) {}

    // The chip's Pos is a fixed start here, since the logic process leaves the chip in its cell
    // and only the view moves.
    void OnUpdate() override { PlaceView(_lizard, Lerp(GridToWorld(_lizard.Pos), _end, Progress())); }

private:
    void DoOnEnter() override { ControllerOf(_lizard).Target(); }
    void DoOnExit() override { PlaceView(_lizard, _end); }

    const Chip& _lizard;
    Vec3 _end;
};

}  // namespace

void RoadManager::CreateViews() {
    // Neighbours in the list must also be neighbours on the board, which OnLevelLoaded has checked
    // before calling this.
    for (size_t i = 0; i < _roads.size(); ++i) {
        TunerRoad& road = *_roads[i];
        Node& view = VisualFactory::CreateVisualFor(road, "PREF_Tuner_Road", road.Pos, RoadZ);
        view.Require<RoadController>().Init(i > 0 ? _roads[i - 1] : nullptr, road,
                                            i + 1 < _roads.size() ? _roads[i + 1] : nullptr);
    }

    // With a lizard, OrderRoad leaves at least its own cell and the target's in the list, so
    // front() exists.
    if (_lizard) ControllerOf(*_lizard).Init(GetAngleByDirection(_roads.front()->Direction));
}

// The glow's own duration is added, so the interval counts from its end to the next start.
// _lastHint begins at the lowest float, which makes the first hint due at once.
void RoadManager::Update() {
    if (!WithVisual() || _roads.empty() || Time.time <= _lastHint + Timings::LizardHintInterval + GetHintDuration())
        return;

    _lastHint = Time.time;
    ShowHint();
}

float RoadManager::GetHintDuration() const {
    return Timings::LizardHintDuration + static_cast<float>(_roads.size()) * Timings::LizardHintPropagationDuration;
}

void RoadManager::ShowHint() {
    Tweens::Kill(HINT_TWEENID, true);

    std::vector<Vec3> points;
    for (const TunerRoad* road : _roads) points.push_back(GridToWorld(road->Pos, RoadZ));

    // On a short road, fading in is squeezed into the first half of the way.
    const float duration = GetHintDuration();
    // The divisor keeps delay plus fade within half the duration. If the two came to 3 cells, a
    // road of 4 points would divide by 6, not 4, and they would take 3/6 of the time.
    const float perCell =
        duration / std::max(static_cast<float>(points.size()),
                            2 * (Timings::LizardHintFadeDurationCells + Timings::LizardHintFadeDelayCells));
    const float fade = perCell * Timings::LizardHintFadeDurationCells;
    const float delay = perCell * Timings::LizardHintFadeDelayCells;

    ReusableFxBase& fx = PlayFx(FxRoadHint, points.front());
    Image& glow = *fx.GetNode().GetInChildren<Image>();
    glow.SetColor(Color{1, 1, 1, 0});

    const auto lastIndex = static_cast<float>(points.size() - 1);
    // The value is a position in cells: 2.25 lies a quarter of the way from points[2] to
    // points[3]. At the last index the next point is clamped, so nothing is read past the end. The
    // points are copied, as the tween outlives this function.
    const auto moveTo = [&fx, points](float cells) {
        const auto index = static_cast<size_t>(cells);
        const Vec3 next = points[std::min(index + 1, points.size() - 1)];
        fx.GetNode().SetWorldPosition(Lerp(points[index], next, cells - static_cast<float>(index)));
    };

    // The fade-out mirrors the fade-in and ends one delay before the glow reaches the last cell.
    // The effect goes back to the cache only on completion, as the tweens use it until then.
    Sequence(&fx)
        .Append(Tweens::Value(&fx, 0.0f, lastIndex, duration, moveTo).SetEase(Ease::Linear))
        .Insert(delay, Tweens::Fade(&fx, glow, 1, fade).SetEase(Ease::InQuad))
        .Insert(duration - delay - fade, Tweens::Fade(&fx, glow, 0, fade).SetEase(Ease::OutQuad))
        .SetId(HINT_TWEENID)
        .OnComplete([this, &fx] {
            if (_lizardTarget) TriggerAnimation(*_lizardTarget, "hint");
            fx.ReturnToCache();
        });
}

VisualProcessBase* CollectLizardMove_LogicProcess::GetVisualProcess() {
    return New<CollectLizardMove_VisualProcess>(_flyPrefab, _lizardMove.RootChip->Pos, _lizard.Pos, DurationFrames());
}

// Must come after DoOnEnter, which fills in the pointers dereferenced here.
VisualProcessBase* MoveSwapLizard_LogicProcess::GetVisualProcess() {
    return New<MoveSwapLizard_VisualProcess>(*_lizard, _passedChip, *_roadFrom, *_roadTo, DurationFrames());
}

VisualProcessBase* MoveTargetLizard_LogicProcess::GetVisualProcess() {
    return New<MoveTargetLizard_VisualProcess>(_lizard, _target.Pos, DurationFrames());
}

VisualProcessBase* LizardOnTarget_LogicProcess::GetVisualProcess() {
    return Cue([this] { TriggerAnimation(_target, "target"); });
}

}  // namespace Kavro::Match3

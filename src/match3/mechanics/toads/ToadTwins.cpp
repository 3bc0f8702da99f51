// How toads look as they arrive, hop and burst.
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/ChipObjectController.h"
#include "match3/engine/view/VisualFactory.h"
#include "match3/mechanics/toads/ChipModelToad.h"
#include "match3/mechanics/toads/ToadSteps.h"
#include "platform/scene/Routine.h"

namespace Kavro::Match3 {

using namespace Match3Constants;
using Match3Utils::GridToWorld;

namespace {

constexpr float ArrivalZ = -5;
constexpr float PushedChipZ = 0.1f;
constexpr float BurstViewLifetime = 1.5f;

// Slides the new toad up from the row below into its cell while the old chip's view is rescaled,
// then removes that view.
class CreateToad_VisualProcess final : public VisualProcessBase {
public:
    CreateToad_VisualProcess(Chip& toad, const Chip& replaced, int durationFrames)
        : VisualProcessBase(durationFrames), _toad(toad), _replaced(replaced), _pos(toad.Pos) {}

    void OnUpdate() override {
        const float progress = Clamp01(Progress());
        PlaceView(_toad, Lerp(GridToWorld(_pos + IPoint::Down, ArrivalZ), GridToWorld(_pos, ArrivalZ),
                              Timings::ToadSwapCurve.Evaluate(progress)));
        if (_replaced.SceneObject)
            _replaced.SceneObject->SetScale(Timings::ToadGenerateReplaceChipScale.Evaluate(progress));
    }

private:
    void DoOnEnter() override {
        TriggerAnimation(_toad, "jump");
        // Puts the view at its starting place at once, so it isn't seen elsewhere before the first
        // update.
        OnUpdate();
    }

    void DoOnExit() override {
        _toad.ActualizeVisualPosition();
        DestroyView(_replaced);
    }

    Chip& _toad;
    const Chip& _replaced;
    IPoint _pos;
};

// The logic has already put the chips in their new places.
class MoveSwapToad_VisualProcess : public VisualProcessBase {
public:
    // The group is kept as a reference to the logic step's own list, so that step has to outlive
    // this one. The pushed chip and the next toad to burst may be null.
    MoveSwapToad_VisualProcess(const ToadGroup& toads, Chip* pushed, const Chip* nextToBurst, int durationFrames)
        : VisualProcessBase(durationFrames), _toads(toads), _pushed(pushed), _nextToBurst(nextToBurst) {}

    void OnUpdate() override {
        const float share = Timings::ToadSwapCurve.Evaluate(Clamp01(Progress()));
        const auto slide = [share](const Chip& chip, int fromRow, float z) {
            PlaceView(chip, Lerp(GridToWorld({chip.Pos.X, fromRow}, z), GridToWorld(chip.Pos, z), share));
        };

        // Each toad comes from the row below its new one. The pushed chip comes from the row where
        // the top toad now stands: with toads now in rows 2 and 3, it slides from 2 to 4, two rows
        // while they cover one. Its own depth keeps it apart from them.
        for (const Chip* toad : _toads) slide(*toad, toad->Pos.Y + 1, ChipNormalZ);
        if (_pushed) slide(*_pushed, _toads.front()->Pos.Y, PushedChipZ);
    }

protected:
    void DoOnEnter() override {
        for (const Chip* toad : _toads) TriggerAnimation(*toad, "jump");
        // Set on the toad that ends up in the top cell and bursts with its next hop.
        if (_nextToBurst) SetAnimationBool(*_nextToBurst, ChipModelToad::AlmostExplde, true);
    }

    void DoOnExit() override {
        for (Chip* toad : _toads) toad->ActualizeVisualPosition();
        if (_pushed) _pushed->ActualizeVisualPosition();
    }

    const ToadGroup& _toads;

private:
    Chip* _pushed;
    const Chip* _nextToBurst;
};

// The base class slides the whole group, the leaving toad included, and there is no chip to push.
// In a group of three, toads[1] inherits the top cell and is the next to burst; a lone toad has no
// successor.
class MoveTargetToad_VisualProcess final : public MoveSwapToad_VisualProcess {
public:
    MoveTargetToad_VisualProcess(const ToadGroup& toads, int durationFrames)
        : MoveSwapToad_VisualProcess(toads, nullptr, toads.size() > 1 ? toads[1] : nullptr, durationFrames) {}

private:
    void DoOnEnter() override {
        MoveSwapToad_VisualProcess::DoOnEnter();

        // The toad is already off the board; its view still stands on the cell it leaves.
        const Chip& toad = *_toads.front();
        // The model is still there at this point; the logic step removes it on exit.
        const BaseChipObjectController& view = *toad.TopModel()->ChipObjectController;
        TriggerAnimation(toad, "explode");
        const Vec3 at = toad.SceneObject ? toad.SceneObject->WorldPosition() : GridToWorld(toad.Pos + IPoint::Down);
        PlayFx(view.GetDestroyFx(), Vec3(Vec2(at), CommonDestroyFxZ)).SetTint(view.Tint);
    }

    void DoOnExit() override {
        MoveSwapToad_VisualProcess::DoOnExit();

        Node* view = _toads.front()->SceneObject.Get();
        if (!view) return;

        // The view outlives the step by BurstViewLifetime, so the burst can play on after the
        // logic has dropped the toad.
        view->SetName("BurstToad");
        RunAfter(view, BurstViewLifetime, [view] { view->Destroy(); });
    }
};

// Shows one cogwheel in two parts, a flight from the burst and then a pose animation on the spot.
// It also looks after the replaced chip's view until landing, as the logic has already destroyed
// that chip.
class ToadGenerateCogwheel_VisualProcess final : public VisualProcessWithStepsBase {
public:
    ToadGenerateCogwheel_VisualProcess(Chip& cogwheel, IPoint source, Handle<Node> replaced, float flyDuration,
                                       int durationFrames)
        : VisualProcessWithStepsBase(durationFrames),
          _go(VisualFactory::CreateVisualChip(cogwheel, SetVisualLevelParams::InGame)),
          _targetObject(std::move(replaced)),
          _flyDuration(flyDuration),
          _startPos(GridToWorld(source)),
          _endPos(GridToWorld(cogwheel.Pos)) {}

private:
    void DoOnEnter() override {
        _trailFx = PlayFx(FxToadGenerateCogwheel, Vec3(Vec2(_startPos), ToadGenerateCogwheelZ));
        Fly(0);

        // The two steps share the landing time. With a flight of 0.6 in a total of 1.0, the flight
        // runs from 0 to 0.6, Land follows, and the pose curves take the last 0.4.
        const double landing = TimeStart + _flyDuration;
        AddStep({TimeStart, landing, [this](float progress) { Fly(Clamp01(progress)); }, {}, [this] { Land(); }});
        AddStep({landing, TimeEnd, [this](float progress) {
                     Pose(Timings::ToadGenerateCogwheelStep2Rotation.Evaluate(Clamp01(progress)),
                          Timings::ToadGenerateCogwheelStep2Scale.Evaluate(Clamp01(progress)));
                 }});
        StartSteps();
    }

    void DoOnExit() override { Pose(0, 1); }

    void Fly(float progress) const {
        // X and Y follow separate curves, so the path can bend, and without clamping a curve may
        // overshoot the target.
        const Vec3 pos{
            LerpUnclamped(_startPos.x, _endPos.x, Timings::ToadGenerateCogwheelMoveCurveX.Evaluate(progress)),
            LerpUnclamped(_startPos.y, _endPos.y, Timings::ToadGenerateCogwheelMoveCurveY.Evaluate(progress)),
            ToadGenerateCogwheelZ};
        if (_go) _go->SetWorldPosition(pos);
        if (_trailFx) _trailFx->GetNode().SetWorldPosition(pos);
        Pose(0, Timings::ToadGenerateCogwheelScaleCurve.Evaluate(progress));

        // The share of the flight after which the old view is rescaled. With a replace duration of
        // 0.2 and a flight of 0.8 it is 0.75, so at progress 0.875 the scale curve is read at 0.5.
        // A flight shorter than that duration gives a value below 0, and the curve starts partway
        // in.
        const float shrinkFrom = 1 - Timings::ToadGenerateCogwheelObjectReplaceDuration / _flyDuration;
        if (_targetObject && progress >= shrinkFrom) {
            _targetObject->SetScale(
                Timings::ToadGenerateCogwheelObjectReplaceScale.Evaluate(InverseLerp(shrinkFrom, 1, progress)));
        }
    }

    void Land() const {
        if (_go) _go->SetWorldPosition(_endPos);
        if (_targetObject) _targetObject->Destroy();
        Pose(0, 1);
        ReturnToCache(_trailFx);
    }

    void Pose(float degrees, float scale) const {
        if (!_go) return;
        _go->SetRotation(degrees);
        _go->SetScale(scale);
    }

    Handle<Node> _go;
    Handle<Node> _targetObject;
    float _flyDuration;
    Vec3 _startPos;
    Vec3 _endPos;
    Handle<ReusableObject> _trailFx;
};

}  // namespace

VisualProcessBase* CreateToad_LogicProcess::GetVisualProcess() {
    VisualFactory::CreateVisualChip(*_toad, _immediate ? SetVisualLevelParams::OnStart : SetVisualLevelParams::InGame);
    // An immediate toad has no animation, so a cue just takes the old view away.
    if (_immediate) return Cue([this] { DestroyView(*_replaceChip); });
    return New<CreateToad_VisualProcess>(*_toad, *_replaceChip, DurationFrames());
}

VisualProcessBase* MoveSwapToadGroup_LogicProcess::GetVisualProcess() {
    return New<MoveSwapToad_VisualProcess>(_toads, _lastChip, _isLastMove ? _toads.front() : nullptr, DurationFrames());
}

VisualProcessBase* MoveTargetToadGroup_LogicProcess::GetVisualProcess() {
    return New<MoveTargetToad_VisualProcess>(_toads, DurationFrames());
}

// _targetObject is an empty handle if the target cell had no chip, which Fly and Land allow for.
VisualProcessBase* ToadGenerateCogwheel_LogicProcess::GetVisualProcess() {
    return New<ToadGenerateCogwheel_VisualProcess>(*_cogwheel, _sourcePosition, _targetObject, _flyDuration,
                                                   DurationFrames());
}

}  // namespace Kavro::Match3

/*
 * Runs a clock's shot as timed logic processes, each paired with a visual process that moves the
 * hand or flies the arrow. The outer process reserves an arrow with the manager, picks a target
 * and starts the swing and the flight side by side. If there is no target, it protects the clock
 * from hits and queues it, and the manager later starts the same process again as a second try.
 * The last two processes open and shut all clocks together.
 */
#include "match3/mechanics/arrows/ClockSteps.h"

#include "core/random/RandomUtils.h"
#include "core/sound/SoundIds.h"
#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/mechanics/arrows/ArrowModels.h"
#include "match3/mechanics/arrows/MechanicalClockManager.h"
#include "platform/motion/Animator.h"
#include "platform/templates/Template.h"

namespace Kavro::Match3 {

namespace {

// Drives the animator of a clock's template and exposes its hand, which the visual process below
// turns itself.
class MechanicalClockController final : public Component {
public:
    // The clock must have a scene object with this component in it: both pointers are dereferenced
    // unchecked.
    static MechanicalClockController& Of(const Chip& clock) {
        return *clock.SceneObject->GetInChildren<MechanicalClockController>();
    }

    void StartHit() { _animator->SetTrigger(StartHitTrigger); }

    // Both triggers are set in the same call, so the end of the hit needs no later call from the
    // logic.
    void Hit() {
        _animator->SetTrigger(HitTrigger);
        _animator->SetTrigger(EndHitTrigger);
    }

    void Activate() { _animator->SetBool(Deactivated, false); }
    void Deactivate() { _animator->SetBool(Deactivated, true); }

    Ref<Node> Arrow{this, "hand"};

private:
    static constexpr const char* StartHitTrigger = "start_hit";
    static constexpr const char* HitTrigger = "hit";
    static constexpr const char* EndHitTrigger = "end_hit";
    static constexpr const char* Deactivated = "deactivated";

    Ref<Animator> _animator{this, "animator"};
};

KAVRO_COMPONENT(MechanicalClockController);

class HitMechanicalClock_VisualProcess final : public VisualProcessBase {
public:
    // The hand's rotation is read once, here, and serves as the base for the whole swing.
    HitMechanicalClock_VisualProcess(const Chip& clock, int durationFrames)
        : VisualProcessBase(durationFrames),
          _clock(MechanicalClockController::Of(clock)),
          _startRotation(_clock->Arrow->Rotation()) {}

    void OnUpdate() override { TurnHand(Timings::MechanicalClockHitArrowRotationCurve.Evaluate(Clamp01(Progress()))); }

private:
    void DoOnEnter() override { _clock->Hit(); }
    // Puts the hand at exactly the full offset, whatever progress the last update saw, so that
    // later swings start from the right angle.
    void DoOnExit() override { TurnHand(1); }

    // Sets the angle from the stored start rather than adding to the current one, so repeated
    // updates don't accumulate. A share of 0.5 gives the start plus half the offset.
    void TurnHand(float share) const {
        _clock->Arrow->SetRotation(_startRotation + Timings::MechanicalClockHitArrowRotationOffset * share);
    }

    Handle<MechanicalClockController> _clock;
    float _startRotation;
};

class GenerateArrow_VisualProcess final : public VisualProcessBase {
public:
    // Colour and both end points are copied at construction, so the flight doesn't depend on what
    // later happens to the target.
    GenerateArrow_VisualProcess(IPoint clock, const Chip& target, int durationFrames)
        : VisualProcessBase(durationFrames),
          _color(static_cast<ChipColor>(target.Properties.Color)),
          _startPos(Match3Utils::GridToWorld(clock, Match3Constants::CommonDestroyFxZ)),
          _endPos(Match3Utils::GridToWorld(target.Pos, Match3Constants::CommonDestroyFxZ)) {}

    void OnUpdate() override {
        const float progress = Clamp01(Progress());
        // X and y follow separate curves, which bends the path. Both ends have the same z, so the
        // share of 1 changes nothing there.
        const Vec3 share{Timings::MechanicalClockFlyArrowCurveX.Evaluate(progress),
                         Timings::MechanicalClockFlyArrowCurveY.Evaluate(progress), 1};
        _fx->GetNode().SetWorldPosition(_startPos + (_endPos - _startPos) * share);
    }

private:
    void DoOnEnter() override {
        _fx = PlayFx(Match3Constants::FxFlyArrow + ColorSuffix(_color), _startPos);
        PlayBoardSound(SoundIds::M3ClockarrowArrowFly);
    }

    void DoOnExit() override {
        ReturnToCache(_fx);
        PlayBoardSound(SoundIds::M3ClockarrowArrowLand);
    }

    ChipColor _color;
    Vec3 _startPos;
    Vec3 _endPos;
    Handle<ReusableObject> _fx;
};

// The swing of the hand, during which the clock takes no other hit.
class HitMechanicalClock_LogicProcess final : public LogicProcessTimedBase {
public:
    explicit HitMechanicalClock_LogicProcess(Chip& clock)
        : LogicProcessTimedBase(Timings::MechanicalClockHitCooldown), _clock(clock) {}

private:
    // Protection is added on entry and removed on exit, and the two must stay paired.
    void DoOnEnter() override { _clock.States.ProtectedFromHit.Add(); }
    void DoOnExit() override { _clock.States.ProtectedFromHit.Remove(); }

    VisualProcessBase* GetVisualProcess() override {
        return New<HitMechanicalClock_VisualProcess>(_clock, DurationFrames());
    }

    Chip& _clock;
};

// The arrow replaces only the piece: ice, chains and the like stay over it.
class GenerateArrow_LogicProcess final : public LogicProcessTimedBase {
public:
    GenerateArrow_LogicProcess(const Chip& clock, Chip& target)
        : LogicProcessTimedBase(Timings::MechanicalClockGenerateArrowDuration), _clock(clock), _chip(target) {}

private:
    // The target is pinned for the length of the flight and released first thing on exit, before
    // its model is replaced.
    void DoOnEnter() override { Pin(_chip); }

    void DoOnExit() override {
        Unpin(_chip);

        // The piece is looked up on landing and not at launch, and the arrow takes its colour. If
        // the chip no longer has a plain piece, nothing is replaced.
        if (auto* piece = _chip.FindModel<ChipModelSimpleColor>()) {
            AddChildProcess(
                New<ReplaceChipModel_LogicProcess>(&_chip, piece, New<ChipModelArrow>(&_chip, piece->Color)));
        }
        // The promise made by WillCreateArrow ends here in either case. Otherwise it would hold a
        // place in the budget for good.
        Core().MechanicalClockManager->OnArrowCreatedByClock();
    }

    VisualProcessBase* GetVisualProcess() override {
        return New<GenerateArrow_VisualProcess>(_clock.Pos, _chip, DurationFrames());
    }

    const Chip& _clock;
    Chip& _chip;
};

// Plays only the wind-up of a clock that has to wait; the logic state is set by the process that
// starts it.
class MechanicalClockWaitForGenerateArrow_LogicProcess final : public ImmediateProcessBase {
public:
    explicit MechanicalClockWaitForGenerateArrow_LogicProcess(const Chip& clock) : _clock(clock) {}

private:
    VisualProcessBase* GetVisualProcess() override {
        return Cue([this] { MechanicalClockController::Of(_clock).StartHit(); });
    }

    const Chip& _clock;
};

}  // namespace

bool HitMechanicalClockAndGenerateArrow_LogicProcess::CheckPreconditions() {
    // A second try must skip the budget test, because its own promise is already in the count.
    // With one arrow needed and one pending, 0 + 1 < 1 is false and the clock would refuse itself.
    return _hitAfterFieldStable || Core().MechanicalClockManager->CanCreateArrow();
}

void HitMechanicalClockAndGenerateArrow_LogicProcess::DoOnEnter() {
    MechanicalClockManager& clocks = *Core().MechanicalClockManager;
    if (_hitAfterFieldStable) {
        // Takes back the protection that the first try added when it found no target.
        _clock.States.ProtectedFromHit.Remove();
    } else {
        // The arrow is promised before a target is sought, so a waiting clock holds its place in
        // the budget too.
        clocks.WillCreateArrow();
    }

    const std::vector<Chip*> targets =
        Core().Grid->GetChipsByFunc([](const Chip& chip) { return chip.IsValidForPlaceArrowByMechanicalClockOnMe(); });
    if (targets.empty()) {
        // Protected, the clock can't be hit again and queued twice. The next try removes this
        // protection, and adds it again and requeues the clock if there is still no target.
        _clock.States.ProtectedFromHit.Add();
        clocks.CreateArrowOnGridStable(&_clock);
        Start<MechanicalClockWaitForGenerateArrow_LogicProcess>(_clock);
        return SetTimer(0);
    }

    Chip* target = RandomUtils::GetRandomElementFromList(*Core().Random, targets);
    // The swing protects the clock for its own cooldown, independent of the flight, whose duration
    // this process takes as its timer.
    Start<HitMechanicalClock_LogicProcess>(_clock);
    Start<GenerateArrow_LogicProcess>(_clock, *target);
    SetTimer(Timings::MechanicalClockGenerateArrowDuration);
}

void ActivateMechanicalClocks_LogicProcess::DoOnEnter() {
    // Undoes the Hold that the deactivating process put on each clock, so the two must alternate.
    // The manager's active flag sees to that.
    for (Chip* clock : _chips) Release(*clock);
}

VisualProcessBase* ActivateMechanicalClocks_LogicProcess::GetVisualProcess() {
    return Cue([this] {
        for (const Chip* clock : _chips) MechanicalClockController::Of(*clock).Activate();
        // A level without clocks stays silent.
        if (!_chips.empty()) PlayBoardSound(SoundIds::M3ClockarrowActivate);
    });
}

void DeactivateMechanicalClocks_LogicProcess::DoOnEnter() {
    for (Chip* clock : _chips) Hold(*clock);
}

VisualProcessBase* DeactivateMechanicalClocks_LogicProcess::GetVisualProcess() {
    return Cue([this] {
        for (const Chip* clock : _chips) MechanicalClockController::Of(*clock).Deactivate();
    });
}

}  // namespace Kavro::Match3

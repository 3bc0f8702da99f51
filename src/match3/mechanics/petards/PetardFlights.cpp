/*
 * Flies a petard to a chip chosen for the level's deciding goal and hits that chip's cell on
 * landing. CheckPreconditions picks the target, DoOnEnter freezes it and sets the flight time by
 * distance, and DoOnExit frees it and adds the hit. The visual twin follows an arc for the same
 * number of frames. The two flight classes differ in where they start, and the one from the board
 * also handles its own chip and the goal count.
 */
#include "match3/mechanics/petards/PetardFlights.h"

#include "core/sound/SoundIds.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/hits/HitCell.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/BoardSpace.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/mechanics/jam/JamManager.h"
#include "match3/mechanics/petards/ChipModelPetard.h"
#include "match3/targeting/PetardTargetSelector.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/Template.h"

namespace Kavro::Match3 {
namespace {

class PetardLinker : public Component {
public:
    // Sets both trails each time, since a cached petard may still show the trail of its last
    // flight.
    void Initialize(bool isGreen) {
        TrailWhite->SetActive(!isGreen);
        TrailGreen->SetActive(isGreen);
    }

    Ref<Node> TrailWhite{this, "trailWhite"};
    Ref<Node> TrailGreen{this, "trailGreen"};
};
KAVRO_COMPONENT(PetardLinker);

// The points after the start of an arc that bows toward the middle of the board, the more the longer it is.
std::vector<Vec3> Arc(Vec3 start, Vec3 end, float bendStart) {
    const Vec3 way = end - start, toMiddle = Match3Utils::CameraPosition() - start;
    const float length = glm::length(way);
    // Start and end practically coincide, and dividing by the length below would blow up.
    if (length < 1e-3f) return {end};

    // The sign of the cross product tells on which side of the way the middle lies, and so which
    // perpendicular to take.
    const float side = toMiddle.x * way.y - toMiddle.y * way.x < 0 ? 1.0f : -1.0f;
    // The bow grows with the square root of the length: a way of 4 bows by 1, a way of 16 by 2.
    const Vec3 bow = Vec3(-way.y, way.x, 0) / length * (side * 0.5f * std::sqrt(length));
    // From (0, 0) to (4, 0) with the middle above and bendStart 0.2, the points are (0.8, 0.6),
    // (2, 1), (3.2, 0.6) and (4, 0).
    return {start + way * bendStart + bow * 0.6f, start + way * 0.5f + bow, end - way * bendStart + bow * 0.6f, end};
}

class FlyPetard_VisualProcess final : public VisualProcessBase {
public:
    FlyPetard_VisualProcess(int frames, ChipColor color, bool isGreen, Vec3 start, std::vector<Vec3> arc)
        : VisualProcessBase(frames), _color(color), _isGreen(isGreen), _startPos(start), _arc(std::move(arc)) {}

private:
    void DoOnEnter() override {
        _go = Core().ResourceManager->GetInstanceFromCache(
            fmt::format("Prefabs/Match3Fx/Fly/PREF_Fly_Petard_{}", static_cast<int>(_color)));
        Node& node = _go->GetNode();
        // Off while it is placed, so that its trail starts afresh.
        node.SetActive(false);
        node.SetWorldPosition(_startPos);
        node.Require<PetardLinker>().Initialize(_isGreen);
        node.SetActive(true);

        Tweens::Path(&_flight, node, _arc, DurationTime, {.oriented = true}).SetEase(Timings::PetardSpeedCurve.Get());
        PlayFx(Match3Constants::FxPetardStartFly, Vec3(Vec2(_startPos), Match3Constants::PetardStartFlyFxZ));
        PlayBoardSound(SoundIds::PetardFuse);
        PlayBoardSound(SoundIds::PetardTrace);
    }

    void DoOnExit() override {
        // The tween ends before the node goes back to the cache, so that it does not go on moving
        // a node that others may take.
        _flight.EndLifetime();
        ReturnToCache(_go);
        PlayBoardSound(SoundIds::PetardExplosion);
    }

    ChipColor _color;
    bool _isGreen;
    Vec3 _startPos;
    std::vector<Vec3> _arc;
    Handle<ReusableObject> _go;
    Owner _flight;
};

// The last goal that is still open, else the first.
const LevelTaskProgressBase* DecidingGoal() {
    // With goals open, open and complete, this gives the second. When all are complete it gives
    // the first, and with no goals null, so no petard flies.
    const auto& goals = Core().LevelTasksProgress->Tasks();
    const auto open = std::find_if(goals.rbegin(), goals.rend(), [](const auto& goal) { return !goal->IsComplete(); });
    if (open != goals.rend()) return open->get();
    return goals.empty() ? nullptr : goals.front().get();
}

}  // namespace

bool PetardFlightBase::CheckPreconditions() {
    if (const auto* goal = DecidingGoal())
        _targetChip = GetPetardTargetSelector(*goal).GetPetardTarget(_launch.OwnCell);
    return _targetChip != nullptr;
}

void PetardFlightBase::DoOnEnter() {
    // A flight from a pack has no cell of its own and skips the lookup. The result picks the
    // trail's colour and travels with the hit.
    if (_launch.OwnCell != IPoint::NaN && Core().JamManager->JamExists(_launch.OwnCell)) _addons = HitAddons::Jam;

    Hold(*_targetChip);
    _targetChip->States.PetardTarget.Add();
    // Kept for DoOnExit, so that the cell unlocked and hit there is the very one locked here.
    _targetCell = Core().Grid->GetCell(_targetChip->Pos);
    LockFalls(*_targetCell);

    // Both points are in cells: from (1, 1) to (4, 5) the distance is 5.
    const float distance = glm::distance(_launch.Position, Vec2(_targetCell->Pos.X, _targetCell->Pos.Y));
    SetTimer(Timings::PetardDurationByDistance.Evaluate(distance));
}

void PetardFlightBase::DoOnExit() {
    const int hitId = HitReasonBase::HitId();
    // The target is released and its cell unlocked before the hit is added, so the hit does not
    // meet a chip still held by this flight.
    Release(*_targetChip);
    _targetChip->States.PetardTarget.Remove();
    UnlockFalls(*_targetCell);

    RequestFall();
    AddChildProcess(New<HitCell_LogicProcess>(_targetCell, *New<HitReasonPetardFly>(hitId, _addons)));
}

// Needs DoOnEnter to have run, which sets the target cell, the jam and the duration read here.
VisualProcessBase* PetardFlightBase::GetVisualProcess() {
    const Vec3 start = Match3Utils::GridToWorld(_launch.Position.x, _launch.Position.y, Match3Constants::PetardFlyZ);
    const Vec3 end = Match3Utils::GridToWorld(_targetCell->Pos, Match3Constants::PetardFlyZ);
    return New<FlyPetard_VisualProcess>(DurationFrames(), _launch.Color, _addons == HitAddons::Jam, start,
                                        Arc(start, end, _launch.BendStart));
}

// Takes all it needs from the petard now and keeps only its chip, because PetardManager starts
// destroying the model right after starting the flight.
FlyPetard_LogicProcess::FlyPetard_LogicProcess(const ChipModelPetard* petard)
    : PetardFlightBase(
          {{petard->RootChip->Pos.X, petard->RootChip->Pos.Y}, petard->RootChip->Pos, petard->Color, 0.2f}),
      _petardChip(petard->RootChip) {}

void FlyPetard_LogicProcess::DoOnEnter() {
    PetardFlightBase::DoOnEnter();
    // Lifts the protection that the fuse added in PetardManager.cpp.
    _petardChip->States.ProtectedFromHit.Remove();
}

// Counted on landing, not on launch; a flight from a pack has no such override and does not report
// here.
void FlyPetard_LogicProcess::DoOnExit() {
    PetardFlightBase::DoOnExit();
    Core().LevelTasksProgress->OnPetardCollected();
}

}  // namespace Kavro::Match3

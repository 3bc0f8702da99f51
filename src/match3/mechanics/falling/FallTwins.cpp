/*
 * Moves the views of chips and leaves the grid and the chips' positions alone. The plain fall
 * slides a view from start to end by the share covered; the teleport and spawner steps build on
 * it, setting a sprite mask on entry and taking it off on exit.
 */
#include "match3/mechanics/falling/FallTwins.h"

#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/VisualFactory.h"
#include "match3/mechanics/falling/BornManager.h"
#include "match3/mechanics/falling/CannonController.h"
#include "match3/mechanics/falling/TeleportManager.h"
#include "platform/base/Clock.h"

namespace Kavro::Match3 {

using Match3Utils::GridToWorld;

FallChip_CommonReason_VisualProcess::FallChip_CommonReason_VisualProcess(Chip* chip, IPoint from, IPoint to,
                                                                         FallSpeedType speed, int durationFrames)
    : VisualProcessBase(durationFrames),
      _chip(chip),
      _startPos(GridToWorld(from)),
      _endPos(GridToWorld(to)),
      _speed(speed) {
    // A chip at full speed starts a little way in, so that it does not seem to pause at every cell.
    if (speed == FallSpeedType::NORMAL) {
        _startPos.y -= glm::distance(_startPos, _endPos) * Time.deltaTime / static_cast<float>(2 * durationFrames);
    }
}

float FallChip_CommonReason_VisualProcess::Covered() const {
    // A slow step follows the curve, while a normal one is linear, so that steps in a row join at
    // an even speed. The clamp keeps a curve value above 1 from carrying the view past the end.
    return Clamp01(_speed == FallSpeedType::SLOW ? Timings::NewFallCurve.Evaluate(Progress()) : Progress());
}

void FallChip_CommonReason_VisualProcess::DoOnEnter() {
    PlaceView(*_chip, _startPos);
}

void FallChip_CommonReason_VisualProcess::OnUpdate() {
    PlaceView(*_chip, Lerp(_startPos, _endPos, Covered()));
}

void FallChip_CommonReason_VisualProcess::DoOnExit() {
    // Sets the exact end, whatever share the last update had reached.
    PlaceView(*_chip, _endPos);
}

FallChip_TeleportReason_VisualProcess::FallChip_TeleportReason_VisualProcess(Chip* chip, IPoint from, IPoint to,
                                                                             FallSpeedType speed, int durationFrames)
    : FallChip_CommonReason_VisualProcess(chip, from, to, speed, durationFrames), _in(from) {}

void FallChip_TeleportReason_VisualProcess::DoOnEnter() {
    // This step starts only from a teleport's entry cell, so the lookup finds one. The view is not
    // placed here; OnUpdate does that.
    VisualHelper::SetSpriteMaskIteractable(*_chip, Core().TeleportManager->GetTeleportByInPoint(_in)->Mask.Get());
}

void FallChip_TeleportReason_VisualProcess::OnUpdate() {
    const Vec3 leg{0, -2, 0};
    const float covered = Covered();
    // At 0.25 covered the view is 0.5 below the entry; at 0.75 it is 0.5 above the exit and still
    // sinking. The height of the gap plays no part.
    PlaceView(*_chip, _isOut ? _endPos - leg * (1 - covered) : GridToWorld(_in) + leg * covered);

    // The chip sinks on into the entry for the rest of the frame in which it passed halfway.
    if (covered > 0.5f) _isOut = true;
}

void FallChip_TeleportReason_VisualProcess::DoOnExit() {
    FallChip_CommonReason_VisualProcess::DoOnExit();
    VisualHelper::SetSpriteMaskIteractable(*_chip, nullptr);
}

// The chip's position must already be the spawner cell, since both ends of the slide are taken
// from it here.
BornChip_VisualProcess::BornChip_VisualProcess(Chip* chip, TunerBornBase* tunerBorn, int durationFrames)
    : FallChip_CommonReason_VisualProcess(chip, chip->Pos + IPoint::UP, chip->Pos, FallSpeedType::SLOW, durationFrames),
      _tunerBorn(tunerBorn) {}

void BornChip_VisualProcess::DoOnEnter() {
    // The view has to exist before the base entry places it and the mask is applied.
    VisualFactory::CreateVisualChip(*_chip, SetVisualLevelParams::InGame);
    FallChip_CommonReason_VisualProcess::DoOnEnter();
    VisualHelper::SetSpriteMaskIteractable(*_chip, _tunerBorn->SceneObject.Get());
    if (_tunerBorn->Type != TunerBornType::CANNON) return;

    // Only a cannon that stands right over its spawner recoils.
    const Chip* cannon = Core().Grid->GetChip(_chip->Pos + IPoint::UP);
    // The cell above may be empty, or hold a chip without a view or of another kind; then nothing
    // recoils.
    if (!cannon || !cannon->SceneObject) return;
    if (auto* controller = cannon->SceneObject->GetInChildren<CannonController>()) controller->Shot();
}

void BornChip_VisualProcess::DoOnExit() {
    FallChip_CommonReason_VisualProcess::DoOnExit();
    // Taken off only once the view stands in its cell; until then the mask hides the part that has
    // not slid in.
    VisualHelper::SetSpriteMaskIteractable(*_chip, nullptr);
}

}  // namespace Kavro::Match3

/*
 * Runs the timed steps by which a hit wears a tile down and frees what lies beneath.
 * HitTunerTile_LogicProcess lowers the level on entry and, at zero, has TileManager drop the tile,
 * which may start DestroyUndertileObject_LogicProcess. When that step ends, the object leaves the
 * map and its OnDestroy runs. For a petard pack this leads on to DestroyPetardPack_LogicProcess,
 * whose end launches the petards.
 */
#include "match3/mechanics/tiles/TileSteps.h"
#include "match3/mechanics/petards/PetardFlights.h"

#include "core/random/RandomUtils.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/mechanics/common/Elements.h"
#include "match3/mechanics/tiles/TileManager.h"
#include "platform/base/Math.h"

namespace Kavro::Match3 {
namespace {

struct PackedPetard {
    Vec2 Start;
    ChipColor Color;
};

// In the order in which they take off. A pack that is not upright starts them on points mirrored in its diagonal.
std::vector<PackedPetard> DrawPetards(const UndertileObject& pack) {
    const std::vector<ChipColor> colors = GetLevelColors();
    const Vec2 corner(pack.X, pack.Y);
    const Vec2 half = Vec2(pack.Width, pack.Height) * 0.5f;

    std::vector<PackedPetard> petards;
    for (const IPoint pos : pack.Points) {
        Vec2 offset = Vec2(pos.X, pos.Y) - corner - half;
        // With no swap the halves cancel out and a petard starts at its own cell. A square pack is
        // not vertical either, but there the swap only trades points within the same set.
        if (!pack.IsVertical()) std::swap(offset.x, offset.y);
        petards.push_back({corner + half + offset, RandomUtils::GetRandomElementFromList(*Core().Random, colors)});
    }

    // Colours and order both come from the level's random source, so adding or moving a draw here
    // shifts the draws that follow.
    RandomUtils::Shuffle(petards, *Core().Random);
    return petards;
}

}  // namespace

HitTunerTile_LogicProcess::HitTunerTile_LogicProcess(IPoint pos, const HitReasonBase& hitReason)
    : LogicProcessTimedBase(Timings::Timing_HitTunerTileProcess),
      _tunerTile(Core().TileManager->GetTunerTileSafe(pos)),
      _hitReason(hitReason),
      _cell(Core().Grid->GetCellSafe(pos)) {}

// A missing tile or cell is a null pointer from the constructor and is turned down here, so the
// later methods use both without a check.
bool HitTunerTile_LogicProcess::CheckPreconditions() {
    return _tunerTile && _hitReason.CanHitTunerTile() && _cell && _cell->CanHitTunerTileNow();
}

void HitTunerTile_LogicProcess::DoOnEnter() {
    Core().LevelTasksProgress->OnTileHit();
    _oldLevel = _tunerTile->Level;
    _tunerTile->Hit();
    _cell->AddState(CellState::PROTECT_FROM_HIT_TUNER_TILE);
    if (_tunerTile->Level > 0) return;

    TileManager& tiles = *Core().TileManager;
    tiles.DestroyTile(_cell->Pos);
    const UndertileObject* object = tiles.GetUndertileSafe(_cell->Pos);
    // Read after DestroyTile, so this cell no longer counts as covered. Of the two tiles over a
    // 2x1 object, the first to go sets the flag and the second does not.
    _glowFx = object && !tiles.IsUndertileReleased(*object);
}

void HitTunerTile_LogicProcess::DoOnExit() {
    _cell->RemoveState(CellState::PROTECT_FROM_HIT_TUNER_TILE);
}

DestroyUndertileObject_LogicProcess::DestroyUndertileObject_LogicProcess(UndertileObject* undertileObject)
    : LogicProcessTimedBase(Timings::Timing_UndertileDestroyDelay), _undertileObject(undertileObject) {}

void DestroyUndertileObject_LogicProcess::DoOnExit() {
    Core().TileManager->DestroyUndertile(*_undertileObject);
}

DestroyPetardPack_LogicProcess::DestroyPetardPack_LogicProcess(const PetardPackUndertileObject* petard)
    : LogicProcessTimedBase(Timings::PetardPackDestroyDuration), _petard(petard) {}

void DestroyPetardPack_LogicProcess::DoOnExit() {
    for (const PackedPetard& petard : DrawPetards(*_petard)) {
        AddChildProcess(New<FlyPetardFromPack_LogicProcess>(petard.Start, petard.Color));
    }
}

}  // namespace Kavro::Match3

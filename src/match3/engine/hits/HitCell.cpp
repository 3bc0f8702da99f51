/*
 * Carries out one hit on a cell and passes it to whatever lies there: chip, wax, tile or jam. The
 * constructor announces the hit, and entering the step ends in one done report, whether or not a
 * chip was struck. When the last model of a chip is destroyed, the hit can also reach the side
 * neighbours, each through a hit step of its own. The order matters throughout: questions to the
 * chip and reports come before the top model is hit or destroyed.
 */
#include "match3/engine/hits/HitCell.h"

#include "core/events/GlobalEventManager.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/grid/Walls.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3Events.h"
#include "match3/mechanics/jam/JamManager.h"
#include "match3/mechanics/pets/MatesManager.h"
#include "match3/mechanics/prize/PrizePieceManager.h"
#include "match3/mechanics/tiles/TileManager.h"
#include "match3/mechanics/tiles/TileSteps.h"
#include "match3/mechanics/wax/WaxManager.h"
#include "match3/mechanics/wax/WaxSteps.h"

namespace Kavro::Match3 {

HitCell_LogicProcess::HitCell_LogicProcess(Cell* cell, const HitReasonBase& hitReason)
    : _cell(cell), _hitReason(hitReason) {
    GlobalEventManager::Publish(Match3HitCellInitializedEvent{&hitReason, cell});
}

void HitCell_LogicProcess::DoOnEnter() {
    if (_cell->ContainsState(CellState::VALID_FOR_JAM_SPREAD)) CreateJam(_hitReason, _cell->Pos);

    Chip* chip = _cell->Chip;
    // An empty cell still falls through to the else branch below, which reports it done with no
    // chip destroyed.
    if (!chip) HitEmptyCell();

    if (chip && chip->CanBeHittedNow() && chip->IsHittableByHitReason(_hitReason)) {
        HitChip(*chip);
    } else {
        ReportDone(false);
    }
}

void HitCell_LogicProcess::HitEmptyCell() {
    const bool hitsWax = _hitReason.CanHitTunerWaxOnEmptyCells() && TryHitWax();
    // The tile is spared only if wax really took the hit, not merely because the reason could
    // strike wax.
    if (!hitsWax) HitTile();
    if (_hitReason.CanSpreadJamToEmptyCells()) CreateJam(_hitReason, _cell->Pos);
}

void HitCell_LogicProcess::HitChip(Chip& chip) {
    // Asked first, because checking the hit may already change the model.
    const bool reachesTile = chip.DoHitTunerTileOnDestroy(_hitReason);
    const bool reachesWaxOnHit = chip.DoHitTunerWaxOnHit(_hitReason);
    const bool reachesWaxOnDestroy = chip.DoHitTunerWaxOnDestroy(_hitReason);
    ChipModelBase& model = *chip.TopModel();
    const HitResultType result = model.CheckHit(_hitReason);

    // Only the last model opens the way to neighbours and tile. With two models, destroying the
    // top one leaves the chip in place, so at most the wax is hit, through the branch below.
    if (result == HitResultType::Destroyed && chip.Models().size() == 1) {
        if (_hitReason.CanHitNeighboursOfTarget()) Start<HitNeighbourCells_LogicProcess>(_cell, _hitReason);

        // Wax shields the tile under it.
        const bool hitsWax = reachesWaxOnDestroy && TryHitWax();
        if (reachesTile && !hitsWax) HitTile();
    } else if (reachesWaxOnHit) {
        TryHitWax();
    }

    // Sent while the model is still on the chip, because HitGroupInfo reads the colour of the top
    // model from the cell when it handles a report.
    ReportDone(result == HitResultType::Destroyed);

    // The neighbours' hits can come back here, through another cell of a big element, and take the model first.
    if (chip.TopModel() != &model) return;
    if (result == HitResultType::Hitted) model.OnHit(_hitReason);
    if (result == HitResultType::Destroyed) DestroyTopModel(chip);
}

void HitCell_LogicProcess::DestroyTopModel(Chip& chip) {
    // Asked now, since the model that answers may be gone after OnDestroy. Mate and prize are
    // looked up before it for the same reason.
    const bool acceptsJam = chip.IsValidForSpreadJamToMe();

    MateData* mate = Core().MatesManager->GetMateToChargeByChip(chip);
    if (mate && _hitReason.CanChargeMate()) Start<ChargeCat_LogicProcess>(chip.Pos, mate);

    const PrizePieceManager* prize = Core().PrizePieceManager;
    if (prize && prize->IsPrizeChip(&chip)) Start<CollectPrizePiece_LogicProcess>(&chip);

    chip.TopModel()->OnDestroy(_hitReason);
    if (acceptsJam) CreateJam(_hitReason, _cell->Pos);
}

bool HitCell_LogicProcess::TryHitWax() {
    // The result tells the caller whether wax took the hit, and so whether the tile may be struck.
    if (!_hitReason.CanHitTunerWax() || !Core().WaxManager->TunerExists(_cell->Pos)) return false;

    Start<DestroyTunerWax_LogicProcess>(_cell->Pos, _hitReason);
    return true;
}

void HitCell_LogicProcess::HitTile() {
    if (Core().TileManager->GetTunerTileSafe(_cell->Pos)) Start<HitTunerTile_LogicProcess>(_cell->Pos, _hitReason);
}

void HitCell_LogicProcess::CreateJam(const HitReasonBase& hitReason, IPoint pos) {
    // The check for existing jam lets several steps of one hit call this for the same cell.
    if (hitReason.NeedAddJam() && !Core().JamManager->JamExists(pos)) Start<CreateJam_LogicProcess>(pos);
}

void HitCell_LogicProcess::ReportDone(bool isChipDestroyed) {
    GlobalEventManager::Publish(Match3HitCellDoneEvent{_hitReason.Id, _cell, isChipDestroyed});
}

void HitNeighbourCells_LogicProcess::DoOnEnter() {
    const IPoint pos = _cell->Pos;

    for (const Direction side : {Direction::LEFT, Direction::RIGHT, Direction::TOP, Direction::DOWN}) {
        Cell* neighbour = Core().Grid->GetNeighbourCell(pos, side);
        if (!neighbour || !neighbour->Chip || !neighbour->Chip->IsNeighbourHittable(pos, _hitReason)) continue;
        // A wall stops the hit even when the chip behind it would accept one.
        if (Core().WallManager->HasWallBetweenCells(pos, neighbour->Pos)) continue;

        // The side is seen from the neighbour: for a chip destroyed at (3, 4), the neighbour at
        // (2, 4) is hit from its RIGHT.
        const Direction hitFrom = Match3Utils::GetDirectionTargetBySource(neighbour->Pos, pos);
        // The new reason keeps the id but has type Neighbour, which CanHitNeighboursOfTarget
        // refuses, so the spread ends after one cell. It carries no jam either.
        Start<HitCell_LogicProcess>(neighbour, *New<HitReasonNeighbourHit>(_hitReason, hitFrom, pos));
    }
}

}  // namespace Kavro::Match3

/*
 * Turns collected tokens into steps and walks the lizard along its road. A finished token flight
 * raises the count in RoadManager; the check process then spends one step at a time, picks a swap
 * with the next cell or the final move onto the target, and queues itself again behind a wait for
 * a stable board. In a swap the chips change cells at the start, while their Swaping state is held
 * until the end. Reaching the target clears the lizard in RoadManager, which ends the chain.
 */
#include "match3/mechanics/lizard/LizardSteps.h"

#include "core/sound/SoundIds.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/grid/Walls.h"
#include "match3/engine/matching/MatchManager.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/mechanics/lizard/LizardModels.h"
#include "match3/mechanics/lizard/RoadManager.h"

namespace Kavro::Match3 {

namespace {

// The time grows with the distance: over 4 cells it is 4 / 20 + 0.15 = 0.35 s, plus the time that
// the view uses for drawing back.
float TokenFlightDuration(IPoint from, IPoint to) {
    constexpr float CellsPerSecond = 20;
    constexpr float LeastDuration = 0.15f;
    return IPoint::Distance(from, to) / CellsPerSecond + LeastDuration + Timings::LizardMoveFlightUpDuration;
}

bool LetsLizardIn(const Cell& cell) {
    return !cell.Chip || cell.Chip->IsValidForLizardMoveSwap();
}

}  // namespace

CollectLizardMove_LogicProcess::CollectLizardMove_LogicProcess(const ChipModelBase& lizardMove, const Chip& lizard,
                                                               std::string flyPrefab)
    : LogicProcessTimedBase(TokenFlightDuration(lizardMove.RootChip->Pos, lizard.Pos)),
      _lizardMove(lizardMove),
      _lizard(lizard),
      _flyPrefab(std::move(flyPrefab)) {}

void CollectLizardMove_LogicProcess::DoOnExit() {
    Core().RoadManager->OnLizardMoveChipDestroyed();
}

// Fills in the cells and the move type for DoOnEnter. At the road's end GetNextRoadCell gives NaN,
// no cell is found, and the collected steps are kept; a wall or an unsuitable chip sets them to
// zero.
bool CheckMoveLizard_LogicProcess::CheckPreconditions() {
    RoadManager& road = *Core().RoadManager;
    if (!_lizard || !road.CheckNeedAnyGrow()) return false;

    _cell1 = Core().Grid->GetCell(_lizard->Pos);
    _cell2 = Core().Grid->GetCellSafe(road.GetNextRoadCell(_lizard->Pos));
    if (!_cell2) return false;

    if (!LetsLizardIn(*_cell2) || Core().WallManager->HasWallBetweenCells(_cell1->Pos, _cell2->Pos)) {
        road.RoadIsBlocked();
        return false;
    }

    if (_cell2->Chip && dynamic_cast<ChipModelLizardTarget*>(_cell2->Chip->TopModel()))
        _moveType = LizardMoveType::MERGE_TARGET;
    return true;
}

void CheckMoveLizard_LogicProcess::DoOnEnter() {
    if (_moveType == LizardMoveType::MERGE_TARGET) {
        AddChildProcess(New<MoveTargetLizard_LogicProcess>(_cell1, _cell2));
    } else {
        AddChildProcess(New<MoveSwapLizard_LogicProcess>(_cell1, _cell2));
    }
    Core().RoadManager->SpendCollectedMove();

    // Each call places its process directly after this one, so the wait, queued second, runs
    // first.
    EnqueueAsNextSerialAfterThis(New<CheckMoveLizard_LogicProcess>(_lizard));
    EnqueueAsNextSerialAfterThis(New<WaitForFieldStable_LogicProcess>());
}

bool MoveSwapLizard_LogicProcess::CheckPreconditions() {
    return _cell1->Chip && dynamic_cast<ChipModelLizard*>(_cell1->Chip->TopModel()) && LetsLizardIn(*_cell2);
}

void MoveSwapLizard_LogicProcess::DoOnEnter() {
    _roadFrom = Core().RoadManager->GetRoad(_cell1->Pos);
    _roadTo = Core().RoadManager->GetRoad(_cell2->Pos);
    const bool withRotate = _roadFrom->Direction != _roadTo->Direction;
    SetTimer(withRotate ? Timings::LizardMoveDurationWithRotate : Timings::LizardMoveDurationSimple);

    _lizard = _cell1->Chip;
    _passedChip = _cell2->Chip;
    // The board changes now, and the view catches up while the timer runs. Both pointers are taken
    // before the swap, because afterwards _cell1 holds the passed chip, or nothing.
    std::swap(_cell1->Chip, _cell2->Chip);
    for (const Cell* cell : {_cell1, _cell2}) {
        if (!cell->Chip) continue;
        cell->Chip->Pos = cell->Pos;
        cell->Chip->States.Swaping.Add();
    }
    PlayBoardSound(SoundIds::RoadMove);
}

void MoveSwapLizard_LogicProcess::DoOnExit() {
    for (Chip* chip : {_passedChip, _lizard}) {
        if (!chip) continue;
        chip->States.Swaping.Remove();
        chip->OnChangedPosition(ChipChangePositionReason::LizardMove);
    }

    RequestFall();
    // The passed chip now lies in _cell1 and may complete a match there.
    Core().MatchManager->NeedCheckMatchReasons.push_back(MatchReason_Manual(_cell1->Pos, IPoint::NaN));
}

MoveTargetLizard_LogicProcess::MoveTargetLizard_LogicProcess(Cell* cell1, Cell* cell2)
    : LogicProcessTimedBase(Timings::LizardMoveDurationSimple),
      _cell1(cell1),
      _lizard(*cell1->Chip),
      _target(*cell2->Chip) {}

void MoveTargetLizard_LogicProcess::DoOnEnter() {
    _lizard.States.Swaping.Add();
    _target.States.Swaping.Add();
    PlayBoardSound(SoundIds::RoadMove);
}

void MoveTargetLizard_LogicProcess::DoOnExit() {
    _lizard.States.Swaping.Remove();
    _target.States.Swaping.Remove();
    _cell1->AddState(CellState::LOCK_FROM_FALL_IN_ME);
    AddChildProcess(New<LizardOnTarget_LogicProcess>(_target));
}

LizardOnTarget_LogicProcess::LizardOnTarget_LogicProcess(const Chip& target)
    : LogicProcessTimedBase(Timings::LizardOnTargetDuration), _target(target) {}

void LizardOnTarget_LogicProcess::DoOnEnter() {
    Core().LevelTasksProgress->OnLizardCollected();
    // CheckNeedAnyGrow fails from here on, so the queued check stops even though it still holds
    // its own pointer to the chip.
    Core().RoadManager->OnLizardCollected();
    PlayBoardSound(SoundIds::RoadFinish);
}

}  // namespace Kavro::Match3

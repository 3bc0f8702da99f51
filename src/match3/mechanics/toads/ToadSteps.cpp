/*
 * Runs a toad's life as logic steps that change the grid when they start and release the chips
 * when they end. CheckMoveToads_LogicProcess gathers toads into vertical groups, and a check per
 * group then picks one of three steps: leave the board, change places with the chip above, or stay
 * put. After each round it queues itself again behind a wait for a stable board, until no toad has
 * a hop left. The state marks that a step adds on entry must come off on exit, or the chips would
 * stay locked.
 */
#include "match3/mechanics/toads/ToadSteps.h"

#include <algorithm>

#include "core/random/RandomUtils.h"
#include "core/sound/SoundIds.h"
#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/chips/LogicFactory.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/ElementCodes.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/grid/Walls.h"
#include "match3/engine/matching/MatchManager.h"
#include "match3/engine/setup/ChipGeneratorManager.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/mechanics/settle/OnGridStableManagers.h"
#include "match3/mechanics/toads/ChipModelToad.h"
#include "match3/mechanics/toads/ToadManager.h"

namespace Kavro::Match3 {

namespace {

// A toad counts as free only while its toad model is the topmost one, so a single covered toad
// holds back the whole group.
bool AreAllFreeToads(const ToadGroup& toads) {
    return std::ranges::all_of(toads, [](const Chip* toad) { return dynamic_cast<ChipModelToad*>(toad->TopModel()); });
}

// Moves every toad one row up, off the board if no cell is there, and returns the cell that this empties.
Cell* LiftGroup(const ToadGroup& toads) {
    // Looked up before the loop, since the loop changes the positions. Toads in rows 3 and 4 end
    // in rows 2 and 3, and row 4 is the cell returned.
    Cell* bottom = Core().Grid->GetCell(toads.back()->Pos);
    for (Chip* toad : toads) {
        toad->Pos = toad->Pos + IPoint::UP;
        toad->States.Swaping.Add();
        if (Cell* cell = Core().Grid->GetCellSafe(toad->Pos)) cell->Chip = toad;
    }
    bottom->Chip = nullptr;
    return bottom;
}

void EndHop(Chip* chip) {
    chip->States.Swaping.Remove();
    chip->OnChangedPosition(ChipChangePositionReason::ToadMove);
}

// A chip that is still on its way into its cell neither falls, swaps nor takes hits.
void BeginArrival(Chip& chip) {
    chip.States.Borning.Add();
    chip.States.Freezed.Add();
}

void EndArrival(Chip& chip) {
    chip.States.Borning.Remove();
    chip.States.Freezed.Remove();
}

class MoveCantSwapToadGroup_LogicProcess final : public ImmediateProcessBase {
public:
    explicit MoveCantSwapToadGroup_LogicProcess(ToadGroup toads) : _toads(std::move(toads)) {}

private:
    void DoOnEnter() override {
        for (Chip* toad : _toads) toad->States.Freezed.Add();
    }

    void DoOnExit() override {
        for (Chip* toad : _toads) toad->States.Freezed.Remove();
    }

    ToadGroup _toads;
};

// Decides what a group does with its hop, which is spent even if the way is barred.
class CheckMoveToadGroup_LogicProcess final : public ImmediateProcessBase {
public:
    explicit CheckMoveToadGroup_LogicProcess(ToadGroup toads) : _toads(std::move(toads)) {}

private:
    void DoOnEnter() override {
        ToadManager& manager = *Core().ToadManager;
        const IPoint pos = _toads.front()->Pos;
        Cell* above = Core().Grid->GetCellSafe(pos + IPoint::UP);

        // The goal is tested first, as a toad in a target cell leaves the board whatever is above
        // it.
        if (manager.IsTarget(pos)) {
            PlayBoardSound(_toads.size() > 1 ? SoundIds::ToadLastMove : SoundIds::ToadMove);
            AddChildProcess(New<MoveTargetToadGroup_LogicProcess>(_toads));
        } else if (above && above->Chip && above->Chip->IsValidForToadMoveSwap() &&
                   !Core().WallManager->HasWallBetweenCells(pos, above->Pos)) {
            const bool isLastMove = manager.IsTarget(above->Pos);
            PlayBoardSound(isLastMove ? SoundIds::ToadLastMove : SoundIds::ToadMove);
            AddChildProcess(New<MoveSwapToadGroup_LogicProcess>(_toads, above, isLastMove));
        } else {
            AddChildProcess(New<MoveCantSwapToadGroup_LogicProcess>(_toads));
        }

        // Reported in all three cases, so a group that can't move doesn't keep its hop and the
        // repeated check comes to an end.
        for (const Chip* toad : _toads) manager.ToadMoveCompleted(toad);
    }

    ToadGroup _toads;
};

}  // namespace

CreateToad_LogicProcess::CreateToad_LogicProcess(Cell* cell, bool immediate)
    : LogicProcessTimedBase(immediate ? 0 : Timings::ToadSwapDuration), _cell(cell), _immediate(immediate) {}

bool CreateToad_LogicProcess::CheckPreconditions() {
    return _cell->Chip && _cell->Chip->PriorityForCreateToadOnMe() != ToadAppearPriority::NotValid;
}

void CreateToad_LogicProcess::DoOnEnter() {
    // Kept because the cell will hold the toad from here on, while the visual still has to take
    // the old chip's view away.
    _replaceChip = _cell->Chip;
    auto color = static_cast<ChipColor>(_replaceChip->Properties.Color);

    // A violet piece passes on no colour of its own, so one of the level's colours is drawn. at(0)
    // throws if that list is empty.
    _isColorDrawn = Common::IsVioletType(_replaceChip->Properties.Color);
    if (_isColorDrawn) {
        std::vector<ChipColor> colors = GetLevelColors();
        RandomUtils::Shuffle(colors, *Core().Random);
        color = colors.at(0);
    }

    // The managers that count arrows and bombs must hear that the chip is gone.
    _replaceChip->RemoveAllModels();
    _toad = LogicFactory::CreateChipInCell<ChipModelToad>(_cell, color);
    BeginArrival(*_toad);
}

void CreateToad_LogicProcess::DoOnExit() {
    EndArrival(*_toad);

    // A new colour may have taken the board's only move, and the chain that looks for one is already over.
    if (_isColorDrawn && !Core().LevelTasksProgress->IsComplete())
        Core().OnGridStableManagers->IsWaitingForStable = true;
}

bool CheckMoveToads_LogicProcess::CheckPreconditions() {
    return Core().ToadManager->CheckNeedToadMove();
}

void CheckMoveToads_LogicProcess::DoOnEnter() {
    ToadManager& manager = *Core().ToadManager;

    std::vector<Chip*> waiting = manager.GetToadsWithMoves();
    // The list runs from the top row down, so a group starts at its highest waiting toad. The walk
    // down also takes in a toad directly below that has no hop banked. Waiting toads in rows 2, 3
    // and 5 of one column give the groups 2-3 and 5. Erasing each one keeps it out of a second
    // group and ends the loop.
    while (!waiting.empty()) {
        ToadGroup group;
        for (Chip* toad = waiting.front(); toad; toad = manager.ToadMoves.ToadAt(toad->Pos + IPoint::Down)) {
            group.push_back(toad);
            std::erase(waiting, toad);
        }
        AddChildProcess(New<CheckMoveToadGroup_LogicProcess>(std::move(group)));
    }

    // Each call puts its process directly after this one, so the wait, queued second, runs first.
    EnqueueAsNextSerialAfterThis(New<CheckMoveToads_LogicProcess>());
    EnqueueAsNextSerialAfterThis(New<WaitForFieldStable_LogicProcess>());
}

MoveSwapToadGroup_LogicProcess::MoveSwapToadGroup_LogicProcess(ToadGroup toads, Cell* targetCell, bool isLastMove)
    : LogicProcessTimedBase(Timings::ToadSwapDuration),
      _toads(std::move(toads)),
      _targetCell(targetCell),
      _isLastMove(isLastMove) {}

bool MoveSwapToadGroup_LogicProcess::CheckPreconditions() {
    return AreAllFreeToads(_toads) && (!_targetCell->Chip || _targetCell->Chip->IsValidForToadMoveSwap());
}

void MoveSwapToadGroup_LogicProcess::DoOnEnter() {
    // Must be read before LiftGroup, which puts the top toad into this cell. With the chip in row
    // 2 and toads in rows 3 and 4, the toads go to 2 and 3 and the chip to 4.
    _lastChip = _targetCell->Chip;
    Cell* bottom = LiftGroup(_toads);
    if (!_lastChip) return;

    bottom->Chip = _lastChip;
    _lastChip->Pos = bottom->Pos;
    _lastChip->States.Swaping.Add();
}

void MoveSwapToadGroup_LogicProcess::DoOnExit() {
    std::ranges::for_each(_toads, EndHop);
    if (_lastChip) EndHop(_lastChip);

    // The bottom cell may be empty now, and the pushed chip may complete a match where it landed.
    RequestFall();
    Core().MatchManager->NeedCheckMatchReasons.push_back(MatchReason_ToadSwap());
}

// _targetToad reads the member, since the parameter has been moved from by then. That needs _toads
// to be declared first.
MoveTargetToadGroup_LogicProcess::MoveTargetToadGroup_LogicProcess(ToadGroup toads)
    : LogicProcessTimedBase(Timings::ToadSwapDuration), _toads(std::move(toads)), _targetToad(_toads.front()) {}

bool MoveTargetToadGroup_LogicProcess::CheckPreconditions() {
    return AreAllFreeToads(_toads);
}

void MoveTargetToadGroup_LogicProcess::DoOnEnter() {
    _lastCell = LiftGroup(_toads);
    // Nothing may fall into the emptied cell until the hop is over.
    _lastCell->AddState(CellState::LOCK_FROM_FALL_IN_ME);

    // The first cogwheel goes to the emptied cell; the other two get null, which makes them pick a
    // target when they start. They set out from the toad's lifted position, one row above its last
    // cell.
    for (Cell* cell : std::array<Cell*, 3>{_lastCell, nullptr, nullptr}) {
        StartWithDelay<ToadGenerateCogwheel_LogicProcess>(Timings::ToadGenerateCogwheelDelay, _targetToad->Pos, cell);
    }
}

void MoveTargetToadGroup_LogicProcess::DoOnExit() {
    std::ranges::for_each(_toads, EndHop);
    _lastCell->RemoveState(CellState::LOCK_FROM_FALL_IN_ME);
    _targetToad->RemoveAllModels();
    PlayBoardSound(SoundIds::ToadExplode);
}

Cell* ToadGenerateCogwheel_LogicProcess::GetToadTargetPosition() {
    const Grid& grid = *Core().Grid;

    // A chip in the middle of another toad's hop is still being moved by that step.
    const auto isFree = [](const Chip& chip) {
        return chip.IsValidForCreateToadCogwheelOnMe() && !chip.States.Swaping.Exists();
    };

    std::vector<Chip*> chips = grid.GetChipsByFunc([&](const Chip& chip) {
        return (chip.Properties.IsSimpleColorChip || Common::IsVioletType(chip.Properties.Color)) && isFree(chip);
    });
    if (chips.empty())
        chips = grid.GetChipsByFunc([&](const Chip& chip) { return chip.Properties.HasColor() && isFree(chip); });

    return chips.empty() ? nullptr : grid.GetCell(RandomUtils::GetRandomElementFromList(*Core().Random, chips)->Pos);
}

// Picked at the start and not when queued, so the choice fits the board of that moment. Without a
// candidate this cogwheel does not start.
bool ToadGenerateCogwheel_LogicProcess::CheckPreconditions() {
    if (!_targetCell) _targetCell = GetToadTargetPosition();
    return _targetCell != nullptr;
}

void ToadGenerateCogwheel_LogicProcess::DoOnEnter() {
    _flyDuration =
        Timings::ToadCogwheelDurationByDistance.Evaluate(IPoint::Distance(_sourcePosition, _targetCell->Pos));
    SetTimer(_flyDuration + Timings::ToadGenerateCogwheelStep2Duration);

    if (_targetCell->Chip) {
        // The view is taken out before the chip is destroyed, so that it stays visible until the
        // cogwheel lands.
        _targetObject = std::exchange(_targetCell->Chip->SceneObject, {});
        Start<DestroyChip_LogicProcess>(_targetCell, 0.0f, 0.0f);
    }

    if (!Core().ChipGeneratorManager->GenerateChip(_targetCell, {.Type = Common::COGWHEEL_TYPE_1}))
        throw std::logic_error("A toad made no cogwheel");
    _cogwheel = _targetCell->Chip;
    BeginArrival(*_cogwheel);
}

void ToadGenerateCogwheel_LogicProcess::DoOnExit() {
    EndArrival(*_cogwheel);
    RequestSettle();
}

}  // namespace Kavro::Match3

/*
 * Carries out the changes to chips and cells as steps with a start and an end. DoOnEnter changes
 * the stack, level or cell at once and adds the states that hold the chip or cell for the
 * duration; DoOnExit removes the same states and then asks the board to settle or fall. States on
 * a chip are counters, so each Add needs its matching Remove. Destroying a model hands over to
 * destroying the chip when the stack is left empty.
 */
#include "match3/engine/chips/ChipSteps.h"

#include "core/events/GlobalEventManager.h"
#include "match3/engine/chips/LeveledModels.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3Events.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/engine/tuning/Timings.h"

namespace Kavro::Match3 {

void AddChipToCell_LogicProcess::DoOnEnter() {
    // Pos isn't written here, so the chip should already carry this cell's position:
    // DestroyChipModel_LogicProcess looks chips up by it.
    _cell->Chip = _chip;
}

void AddModelOnTop_LogicProcess::DoOnEnter() {
    _chip->AddModel(_model);
}

void AddModelOnTop_LogicProcess::DoOnExit() {
    RequestSettle();
}

DestroyChip_LogicProcess::DestroyChip_LogicProcess(Cell* rootCell, float duration, float destroyDelay)
    : LogicProcessTimedBase(duration), _rootCell(rootCell), _destroyDelay(destroyDelay) {}

bool DestroyChip_LogicProcess::CheckPreconditions() {
    return _rootCell->Chip != nullptr;
}

void DestroyChip_LogicProcess::DoOnEnter() {
    _chip = _rootCell->Chip;
    _chip->RemoveAllModels();

    _rootCell->Chip = nullptr;
    // The cell is empty from this moment, and the lock keeps other chips from falling in until the
    // step ends.
    _rootCell->AddState(CellState::LOCK_FROM_FALL_IN_ME);
    _rootCell->AddState(CellState::VALID_FOR_JAM_SPREAD);
}

void DestroyChip_LogicProcess::DoOnExit() {
    // The lock goes before the request, so the fall that is asked for finds the cell open.
    _rootCell->RemoveState(CellState::LOCK_FROM_FALL_IN_ME);
    _rootCell->RemoveState(CellState::VALID_FOR_JAM_SPREAD);
    RequestFall();
}

// Values missing from the options come from the model. The duration is kept a second time because
// DoOnEnter may pass it on to DestroyChip_LogicProcess.
DestroyChipModel_LogicProcess::DestroyChipModel_LogicProcess(ChipModelBase* model, DestroyOptions options)
    : LogicProcessTimedBase(options.Duration.value_or(model->GetDestroyDuration())),
      _model(model),
      _fxName(options.FxName),
      _duration(options.Duration.value_or(model->GetDestroyDuration())),
      _destroyDelay(options.DestroyDelay.value_or(model->GetDestroyDelay())) {}

// A step that waited its turn may find that something else has taken the chip meanwhile.
bool DestroyChipModel_LogicProcess::CheckPreconditions() {
    const Chip* chip = _model->RootChip;
    // DoOnEnter dereferences the top model, so an emptied chip must stop here. The grid comparison
    // catches a chip whose place was given to another.
    return chip->TopModel() && Core().Grid->GetChip(chip->Pos) == chip;
}

void DestroyChipModel_LogicProcess::DoOnEnter() {
    Chip& chip = *_model->RootChip;
    _model->ResetLevel();
    // The event and the goals must be told before RemoveTopModel; after it, TopModel would be the
    // next model down or null.
    GlobalEventManager::Publish(Match3OnChipModelDestroyedEvent{chip.TopModel()});
    _isCollected = Core().LevelTasksProgress->OnChipModelDestroyed(*chip.TopModel());

    _cell = Core().Grid->GetCell(chip.Pos);
    // Asked while the model is still in place, since its removal can change the answer.
    _canSpreadJam = chip.IsValidForSpreadJamToMe();
    chip.RemoveTopModel();

    // With A under B, B goes and A is shielded until the step ends, so the blow that took B can't
    // reach A meanwhile. With B alone, the chip goes too.
    _isChipProtected = chip.TopModel() != nullptr;
    if (_isChipProtected) {
        chip.States.ProtectedFromHit.Add();
    } else {
        Start<DestroyChip_LogicProcess>(_cell, _duration, _destroyDelay);
    }
    if (_canSpreadJam) _cell->AddState(CellState::VALID_FOR_JAM_SPREAD);
}

// Uses the answers and the cell stored on entry: the stack may have changed since, and asking
// again could unbalance the counters.
void DestroyChipModel_LogicProcess::DoOnExit() {
    if (_isChipProtected) _model->RootChip->States.ProtectedFromHit.Remove();
    if (_canSpreadJam) _cell->RemoveState(CellState::VALID_FOR_JAM_SPREAD);
    RequestSettle();
}

// The duration belongs to the level before the drop: going from 3 to 2 takes the time set for 3.
DecrementModelLevel_LogicProcess::DecrementModelLevel_LogicProcess(ChipModelBase* model, IMultiLevelChip* chipLevel,
                                                                   bool hitCooldown)
    : LogicProcessTimedBase(model->GetDecrementDurationOfLevel(chipLevel->Level)),
      _model(model),
      _chipLevel(chipLevel),
      _hitCooldown(hitCooldown) {}

void DecrementModelLevel_LogicProcess::DoOnEnter() {
    _oldLevel = _chipLevel->Level;
    _newLevel = _chipLevel->DecrementLevel();

    Chip& chip = *_model->RootChip;
    // Freezed stops swaps, falls and matches but not hits. If two steps overlap, the count is 2
    // and the chip stays frozen until both have ended.
    chip.States.Freezed.Add();
    chip.States.Hitted.Add();
    // Without the cooldown the chip can be hit again while this step is still running.
    if (_hitCooldown) chip.States.ProtectedFromHit.Add();

    Core().LevelTasksProgress->OnChipModelHitted(*chip.TopModel());
    GlobalEventManager::Publish(Match3OnChipModelHittedEvent{chip.TopModel()});
}

void DecrementModelLevel_LogicProcess::DoOnExit() {
    ChipStatesStruct& states = _model->RootChip->States;
    states.Freezed.Remove();
    states.Hitted.Remove();
    if (_hitCooldown) states.ProtectedFromHit.Remove();
    RequestSettle();
}

IncrementModelLevel_LogicProcess::IncrementModelLevel_LogicProcess(ChipModelBase* model, IMultiLevelChip* chipLevel)
    : LogicProcessTimedBase(model->GetIncrementDurationOfLevel(chipLevel->Level)),
      _model(model),
      _chipLevel(chipLevel) {}

bool IncrementModelLevel_LogicProcess::CheckPreconditions() {
    return _chipLevel->CanIncrementLevel();
}

void IncrementModelLevel_LogicProcess::DoOnEnter() {
    _newLevel = _chipLevel->IncrementLevel();
    // No protection from hits is added, so a growing element can still be hit.
    _model->RootChip->States.Freezed.Add();
}

void IncrementModelLevel_LogicProcess::DoOnExit() {
    _model->RootChip->States.Freezed.Remove();
    RequestSettle();
}

void ReplaceChipModel_LogicProcess::DoOnEnter() {
    _chip->ReplaceModel(_oldModel, _newModel);
}

void ReplaceChipModel_LogicProcess::DoOnExit() {
    RequestSettle();
}

void ReplaceChipProcess_LogicProcess::DoOnEnter() {
    // The old chip leaves the cell with its models still in it, and the pointer to it is kept. The
    // new one needs the cell's Pos for later lookups in the grid.
    _oldChip = std::exchange(_rootCell->Chip, _newChip);
    _newChip->Pos = _rootCell->Pos;
}

Blink_LogicProcess::Blink_LogicProcess() : LogicProcessTimedBase(Timings::BlinkDuration) {}

bool Blink_LogicProcess::CheckPreconditions() {
    // Chips are gathered when the step is about to start, not when it is created. Only the top
    // model is asked, so one covered by another doesn't make its chip blink.
    _chips =
        Core().Grid->GetChipsByFunc([](const Chip& chip) { return !chip.TopModel()->GetBlinkPrefabName().empty(); });
    return !_chips.empty();
}

AddMoveCount_LogicProcess::AddMoveCount_LogicProcess(IPoint startPos, int addValue,
                                                     const ICollecableInUI* collecableElement)
    : LogicProcessTimedBase(Timings::Timing_AddMoveFlightToUI),
      _startPos(startPos),
      _addValue(addValue),
      _collecableElement(collecableElement) {}

void AddMoveCount_LogicProcess::DoOnExit() {
    // The moves count only at the end of the flight, not when it starts.
    Core().TurnsManager->OnMoveAdded(_addValue);
}

}  // namespace Kavro::Match3

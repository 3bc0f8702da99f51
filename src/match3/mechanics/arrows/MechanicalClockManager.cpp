/*
 * Weighs the arrows on the field plus those promised against what the goal still needs, and opens
 * or shuts all clocks when the answer changes. The active flag records their last state, so
 * neither process is started twice in a row.
 */
#include "match3/mechanics/arrows/MechanicalClockManager.h"

#include "match3/engine/chips/Chip.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/arrows/ClockSteps.h"

namespace Kavro::Match3 {

void MechanicalClockManager::OnLevelLoaded() {
    // Until now the flag was false, so arrows added earlier were counted without shutting
    // anything. It must be true before the check below, which otherwise returns at once.
    _active = true;
    _task = Core().LevelTasksProgress->FindTask(LevelTaskType::REMOVE_ARROW);
    DeactivateClocksIfNeeded();
}

void MechanicalClockManager::OnArrowCreated() {
    ++_arrowsOnField;
    DeactivateClocksIfNeeded();
}

void MechanicalClockManager::OnArrowRemoved() {
    --_arrowsOnField;
    ActivateClocksIfNeeded();
}

bool MechanicalClockManager::CanCreateArrow() const {
    // With 5 still needed, 3 on the field and 1 promised, 4 < 5 allows one more; after that
    // promise, 5 < 5 doesn't.
    return !_task || _arrowsOnField + _pendingArrows < _task->CurrentAmount;
}

void MechanicalClockManager::WillCreateArrow() {
    if (!CanCreateArrow()) return;

    ++_pendingArrows;
    DeactivateClocksIfNeeded();
}

void MechanicalClockManager::DeactivateClocksIfNeeded() {
    if (!_active || CanCreateArrow()) return;

    _active = false;
    Start<DeactivateMechanicalClocks_LogicProcess>(_clocks);
}

void MechanicalClockManager::ActivateClocksIfNeeded() {
    if (!_task || _active || !CanCreateArrow()) return;

    _active = true;
    Start<ActivateMechanicalClocks_LogicProcess>(_clocks);
}

bool MechanicalClockManager::HasChipToGenerateArrow() {
    return Core().Grid->HasAnyChipByFunc(
        [](const Chip& chip) { return chip.Properties.IsSimpleColorChip && chip.CanBeMatchedNow(); });
}

LogicProcessBase* MechanicalClockManager::GetGenerateArrowsProcess() {
    auto* volley = New<EmptyProcess>();
    // The queue is emptied before the processes run, so a clock that fails again can queue itself
    // for a later round.
    for (Chip* clock : std::exchange(_arrowsQueue, {})) {
        volley->AddChildProcess(New<HitMechanicalClockAndGenerateArrow_LogicProcess>(*clock, true));
    }
    return volley;
}

}  // namespace Kavro::Match3

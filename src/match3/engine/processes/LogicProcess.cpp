/*
 * Gives board steps their timing, their completion and their order. A duration becomes a number of
 * logic frames, the timer starts once a step has entered, and the step is over when its end frame
 * is reached. Steps can have children, whose completion is checked recursively, and a linked chain
 * of followers. The steps at the end wait for a stable field or hold a state for a while.
 */
#include "match3/engine/processes/LogicProcess.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/log/GameLogger.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/processes/StateSteps.h"
#include "platform/base/TypeName.h"

namespace Kavro::Match3 {

int FrameManager::TimeToFrames(float seconds) {
    // Most steps are immediate, and the remainder below is slow.
    if (seconds == 0) return 0;

    // For 0.1 s the remainder is about 0.01, so 0.09 grows to 0.12 and gives 4 frames. A remainder
    // up to 0.0001 counts as rounding noise and adds no frame.
    const float remainder = std::fmod(seconds, FrameDuration);
    float rounded = seconds - remainder;
    if (std::abs(static_cast<double>(remainder)) > 0.0001) rounded += FrameDuration;
    // Rounded to the nearest, since a quotient such as 2.9999 would be cut to 2 by the cast.
    return static_cast<int>(std::nearbyint(static_cast<double>(rounded / FrameDuration)));
}

void ProcessTimer::OnStartProcess() {
    // Started in frame 100 with a duration of 4, it is complete from frame 104 on.
    _endFrame = CurrentFrame() + Duration;
}

bool ProcessTimer::IsComplete() const {
    return CurrentFrame() >= _endFrame;
}

void LogicProcessBase::AddChildProcess(LogicProcessTimedBase* child) {
    _children.push_back(child);
}

// Only reads the stored flags down the tree and does not advance the children. Without children it
// is true.
bool LogicProcessBase::AllChildrenComplete() const {
    return std::ranges::all_of(_children, [](const LogicProcessBase* child) {
        return child->_isCompleteSelf && child->AllChildrenComplete();
    });
}

void LogicProcessBase::EnqueueSerialProcessToTheEnd(LogicProcessBase* next) {
    FindLastNextProcess()->_nextProcess = next;
}

void LogicProcessBase::EnqueueAsNextSerialAfterThis(LogicProcessBase* next) {
    // The old follower is hung behind the new chain before the link is replaced, or it would be
    // lost. With A before B, inserting X and Y gives A, X, Y, B.
    next->EnqueueSerialProcessToTheEnd(_nextProcess);
    _nextProcess = next;
}

LogicProcessBase* LogicProcessBase::FindLastNextProcess() {
    LogicProcessBase* last = this;
    while (last->_nextProcess) last = last->_nextProcess;
    return last;
}

bool LogicProcessBase::CheckIsCompleteSelf() {
    if (_isCompleteSelf) {
        GameLogger::LogError("Invalid situation - checking if process complete for completed! " +
                             TypeName(typeid(*this)));
    } else {
        // Once true, the answer is kept and IsOver is not asked again.
        _isCompleteSelf = IsOver();
    }
    return _isCompleteSelf;
}

void LogicProcessTimedBase::SetTimer(float seconds) {
    // A second timer would replace a running one, so a step gets its timer either from its
    // constructor or later, but not twice.
    if (_timer) throw std::logic_error("Multiple creation of ProcessTimer! in " + TypeName(typeid(*this)));
    _timer.emplace(seconds);
}

void LogicProcessTimedBase::OnEnter() {
    // Runs before the timer check, so the entry may still set the timer, and the duration counts
    // from its end.
    DoOnEnter();
    // The entry may have ended the level.
    if (!M3Core::IsMatch3()) return;

    if (_timer) {
        _timer->OnStartProcess();
    } else {
        GameLogger::LogError("OnEnter process timer is not set! " + TypeName(typeid(*this)));
    }
}

bool LogicProcessTimedBase::IsOver() {
    if (_timer) return _timer->IsComplete();

    GameLogger::LogError("Invalid situation - checking for process timer, while it's not set! " +
                         TypeName(typeid(*this)));
    // Reported as over, so that a step without a timer does not hold up the board forever.
    return true;
}

bool WaitForFieldStable_LogicProcess::IsComplete() {
    return Core().ProcessManager->FieldIsStable();
}

SetCellStateProcess::SetCellStateProcess(std::vector<Cell*> cells, CellState cellState, float duration)
    : LogicProcessTimedBase(duration), _cells(std::move(cells)), _cellState(cellState) {}

void SetCellStateProcess::DoOnEnter() {
    for (Cell* cell : _cells) cell->AddState(_cellState);
}

void SetCellStateProcess::DoOnExit() {
    for (Cell* cell : _cells) cell->RemoveState(_cellState);
    // Asked for after the states are removed, so that the fall finds the cells released.
    RequestFall();
}

SetChipStateProcess::SetChipStateProcess(Chip* chip, ChipState chipState, float duration)
    : LogicProcessTimedBase(duration),
      _chipStateObject(chip ? &chip->States.GetStateObjectByType(chipState) : nullptr) {}

// The state object was looked up in the constructor, so entry and exit change the same one.
void SetChipStateProcess::DoOnEnter() {
    _chipStateObject->Add();
}

void SetChipStateProcess::DoOnExit() {
    _chipStateObject->Remove();
    RequestFall();
}

}  // namespace Kavro::Match3

/*
 * Runs logic steps from entry to exit and passes the turn on. A started step enters inside the
 * call and stays in the running list until the finishing pass finds it over; then its children
 * enter or, if it has none, its successor. A step with children is parked meanwhile, and its
 * successor enters from the last pass. Example: a step that exits in frame 10 with two immediate
 * children has its successor entered in frame 11.
 */
#include "match3/engine/processes/Match3ProcessManager.h"

#include <fmt/format.h>

#include "match3/engine/level/M3Core.h"
#include "match3/engine/matching/MatchManager.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/mechanics/falling/FallManager.h"
#include "platform/base/TypeName.h"

namespace Kavro::Match3 {

void Match3ProcessManager::StartLogicProcess(LogicProcessBase* process) {
    if (!M3Core::IsMatch3() || !process->CheckPreconditions()) {
        // A chain of refused steps is run through by recursion within one call. Once the level is
        // over, each step is refused here without being asked, so no further entry runs.
        process->_isCompleteSelf = true;
        OnProcessCompleteSelf(process);
        return;
    }

    // Listed before its entry, so ProcessExists and FieldIsStable already count the step while the
    // entry runs.
    _runningLogicProcesses.push_back(process);
    process->OnEnter();

    // The entry may have ended the level.
    if (!WithVisual() || !M3Core::IsMatch3()) return;
    // The entry may still set the timer, and the twin is made with DurationFrames, so the twin is
    // asked for only now.
    process->_visualProcess = process->GetVisualProcess();
    if (process->_visualProcess) process->_visualProcess->OnEnter();
}

void Match3ProcessManager::StartLogicProcessWithDelay(LogicProcessBase* process, float delayTime) {
    _pendingProcesses.push_back({CurrentFrame() + FrameManager::TimeToFrames(delayTime), process});
}

// Each pass walks its list backwards by index: whatever a step adds meanwhile goes to the end and waits for the next
// frame.
void Match3ProcessManager::UpdateLogic() {
    StartDueProcesses();
    // Comes after the due steps have started, so a step of zero length from the pending list can
    // enter and exit in one frame.
    FinishCompleteProcesses();
    ReleaseParkedProcesses();
}

void Match3ProcessManager::StartDueProcesses() {
    for (auto i = std::ssize(_pendingProcesses) - 1; i >= 0 && M3Core::IsMatch3(); --i) {
        if (CurrentFrame() < _pendingProcesses[i].StartFrame) continue;

        // Taken off first, so that an entry which throws is not tried again in every frame.
        LogicProcessBase* process = _pendingProcesses[i].Process;
        _pendingProcesses.erase(_pendingProcesses.begin() + i);
        StartLogicProcess(process);
    }
}

void Match3ProcessManager::FinishCompleteProcesses() {
    for (auto i = std::ssize(_runningLogicProcesses) - 1; i >= 0 && M3Core::IsMatch3(); --i) {
        LogicProcessBase* process = _runningLogicProcesses[i];
        if (!process->CheckIsCompleteSelf()) continue;

        process->DoOnExit();
        _runningLogicProcesses.erase(_runningLogicProcesses.begin() + i);
        if (process->_visualProcess) process->_visualProcess->OnExit();
        OnProcessCompleteSelf(process);
    }
}

void Match3ProcessManager::ReleaseParkedProcesses() {
    auto& parked = _completedProcessesWithRunningChildren;
    for (auto i = std::ssize(parked) - 1; i >= 0; --i) {
        LogicProcessBase* parent = parked[i];
        if (!parent->AllChildrenComplete()) continue;

        parked.erase(parked.begin() + i);
        if (parent->_nextProcess) StartLogicProcess(parent->_nextProcess);
    }
}

void Match3ProcessManager::OnProcessCompleteSelf(LogicProcessBase* process) {
    if (process->HasChildren()) {
        _completedProcessesWithRunningChildren.push_back(process);
        // The size is read anew each time because a child's entry may add children to this step;
        // an iterator would not survive that.
        for (size_t i = 0; i < process->_children.size(); ++i) StartLogicProcess(process->_children[i]);
    } else if (process->_nextProcess) {
        StartLogicProcess(process->_nextProcess);
    }
}

void Match3ProcessManager::UpdateVisualProcesses() {
    for (size_t i = 0; i < _runningLogicProcesses.size(); ++i) {
        if (VisualProcessBase* twin = _runningLogicProcesses[i]->_visualProcess) twin->OnUpdate();
    }
}

bool Match3ProcessManager::FieldIsStable() const {
    // Steps that wait for stability are left out, the asking one included; otherwise it would wait
    // for itself for ever.
    const auto onlyWaits = [](const LogicProcessBase* process) {
        return dynamic_cast<const WaitForFieldStable_LogicProcess*>(process) != nullptr;
    };

    if (Core().FallManager->FallFlag) return false;
    return _pendingProcesses.empty() && Core().MatchManager->NeedCheckMatchReasons.empty() &&
           std::ranges::all_of(_runningLogicProcesses, onlyWaits);
}

std::vector<std::string> Match3ProcessManager::OnGui() const {
    std::vector<std::string> lines;
    const auto list = [&](const char* title, const std::vector<LogicProcessBase*>& processes) {
        lines.push_back(fmt::format("{}{}", title, processes.size()));
        for (const LogicProcessBase* process : processes) lines.push_back(">>>: " + TypeName(typeid(*process)));
    };

    list("Logic Processes: ", _runningLogicProcesses);
    list("Complete Processes With Children Running: ", _completedProcessesWithRunningChildren);
    return lines;
}

}  // namespace Kavro::Match3

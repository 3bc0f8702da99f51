// The scheduler of logic steps. Of steps that are due in the same frame, the one added last acts first.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

struct ProcessDelayer {
    int StartFrame;
    LogicProcessBase* Process;
};

class Match3ProcessManager {
public:
    // The step's entry runs inside this call.
    void StartLogicProcess(LogicProcessBase* process);
    void StartLogicProcessWithDelay(LogicProcessBase* process, float delayTime);

    void UpdateLogic();
    void UpdateVisualProcesses();

    // Whether any step runs or waits for its start.
    bool ProcessExists() const { return !_runningLogicProcesses.empty() || !_pendingProcesses.empty(); }

    // The same for steps that `accepts`, which is given a `LogicProcessBase&`.
    bool ProcessExists(auto accepts) const {
        return std::ranges::any_of(_runningLogicProcesses, [&](LogicProcessBase* step) { return accepts(*step); }) ||
               std::ranges::any_of(_pendingProcesses,
                                   [&](const ProcessDelayer& late) { return accepts(*late.Process); });
    }

    template <class Process>
    bool ProcessExists() const {
        return ProcessExists(
            [](const LogicProcessBase& step) { return dynamic_cast<const Process*>(&step) != nullptr; });
    }

    // Nothing runs but steps that wait for this very answer, and nothing is about to fall or match.
    bool FieldIsStable() const;

    // The lines of the debug overlay.
    std::vector<std::string> OnGui() const;

private:
    void StartDueProcesses();
    void FinishCompleteProcesses();
    void ReleaseParkedProcesses();
    void OnProcessCompleteSelf(LogicProcessBase* process);

    std::vector<LogicProcessBase*> _runningLogicProcesses;
    std::vector<ProcessDelayer> _pendingProcesses;
    std::vector<LogicProcessBase*> _completedProcessesWithRunningChildren;
};

}  // namespace Kavro::Match3

// The budget of arrows. The clocks make no more than the goal still needs, and are switched off while that many exist.
#pragma once

#include <vector>

#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Chip;
class LevelTaskProgressBase;

class MechanicalClockManager {
public:
    void OnLevelLoaded();
    void OnClockAdded(Chip* clock) { _clocks.push_back(clock); }
    void OnArrowCreated();
    void OnArrowRemoved();

    // An arrow counts from the hit that promises it.
    bool CanCreateArrow() const;
    void WillCreateArrow();
    void OnArrowCreatedByClock() { --_pendingArrows; }

    // Clocks that found no piece to shoot at try again in the end-of-move chain.
    void CreateArrowOnGridStable(Chip* clock) { _arrowsQueue.push_back(clock); }
    bool CheckNeedGenerateArrows() const { return !_arrowsQueue.empty() && HasChipToGenerateArrow(); }
    LogicProcessBase* GetGenerateArrowsProcess();

private:
    static bool HasChipToGenerateArrow();
    void DeactivateClocksIfNeeded();
    void ActivateClocksIfNeeded();

    std::vector<Chip*> _arrowsQueue;
    std::vector<Chip*> _clocks;
    const LevelTaskProgressBase* _task = nullptr;  // Without an arrow goal the clocks always shoot.
    int _arrowsOnField = 0;
    int _pendingArrows = 0;
    bool _active = false;
};

}  // namespace Kavro::Match3

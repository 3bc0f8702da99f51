// Steps that hold a state on cells or on a chip for a time, and let chips fall again when they release it.
#pragma once

#include <vector>

#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Cell.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class SetCellStateProcess final : public LogicProcessTimedBase {
public:
    SetCellStateProcess(std::vector<Cell*> cells, CellState cellState, float duration);

private:
    void DoOnEnter() override;
    void DoOnExit() override;

    std::vector<Cell*> _cells;
    CellState _cellState;
};

// Skipped when there is no chip.
class SetChipStateProcess final : public LogicProcessTimedBase {
public:
    SetChipStateProcess(Chip* chip, ChipState chipState, float duration);

private:
    bool CheckPreconditions() override { return _chipStateObject != nullptr; }
    void DoOnEnter() override;
    void DoOnExit() override;

    ChipDynamicState* _chipStateObject;
};

}  // namespace Kavro::Match3

// The exchange of two chips. A player's swap counts as a move when it makes a run, and is taken back otherwise.
#pragma once

#include "match3/engine/level/LevelEnums.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Cell;
class Chip;

class SwapChip_LogicProcess final : public LogicProcessTimedBase {
public:
    SwapChip_LogicProcess(Cell* cell1, Cell* cell2, SwapReason swapReason);

private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    void SwapBackIfNeed();

    Cell* _cell1;
    Cell* _cell2;
    SwapReason _swapReason;

    // The chips that the entry has put into the first and the second cell.
    Chip* _chip1 = nullptr;
    Chip* _chip2 = nullptr;
};

}  // namespace Kavro::Match3

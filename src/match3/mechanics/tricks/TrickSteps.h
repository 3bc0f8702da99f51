// What the tricks do on the board. Each first shows its tool, and acts when that has landed.
#pragma once

#include <vector>

#include "gamedata/GameEnums.h"
#include "match3/engine/grid/Cell.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

// Holds the chips of some cells still. It releases those very chips, wherever they are by then.
class FreezingTrickStep : public LogicProcessTimedBase {
protected:
    FreezingTrickStep(float seconds, std::vector<CellState> locks)
        : LogicProcessTimedBase(seconds), _locks(std::move(locks)) {}

    void Hold(std::vector<Cell*> cells);
    void Release();

    std::vector<Cell*> _affectedCells;

private:
    std::vector<CellState> _locks;
    std::vector<Chip*> _frozenChips;
};

class UseTrickHummer_LogicProcess final : public LogicProcessTimedBase {
public:
    explicit UseTrickHummer_LogicProcess(Cell* cell);

private:
    void DoOnEnter() override;
    VisualProcessBase* GetVisualProcess() override;

    Cell* _cell;
};

class UseTrickBomb_LogicProcess final : public FreezingTrickStep {
public:
    explicit UseTrickBomb_LogicProcess(IPoint pos);

private:
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    IPoint _pos;
};

// Marks every free chip of the colour; its child strikes them.
class ActivateTrickColor_LogicProcess final : public FreezingTrickStep {
public:
    ActivateTrickColor_LogicProcess(Cell* cell, ChipColor color);

private:
    void DoOnEnter() override;
    void DoOnExit() override { Release(); }
    VisualProcessBase* GetVisualProcess() override;

    Cell* _cell;
    ChipColor _color;
};

class UseTrickGlove_LogicProcess final : public FreezingTrickStep {
public:
    UseTrickGlove_LogicProcess(Cell* cell1, Cell* cell2);

private:
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    Cell* _cell1;
    Cell* _cell2;
};

}  // namespace Kavro::Match3

// The life of a toad: it takes a piece's place, hops up its column, and at the top bursts into three cogwheels.
#pragma once

#include <vector>

#include "match3/engine/grid/IPoint.h"
#include "match3/engine/grid/VisualHolder.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Cell;
class Chip;

// Toads that stand directly above one another and hop as one, the top toad first.
using ToadGroup = std::vector<Chip*>;

class CreateToad_LogicProcess final : public LogicProcessTimedBase {
public:
    CreateToad_LogicProcess(Cell* cell, bool immediate);

private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    Cell* _cell;
    bool _immediate;
    Chip* _replaceChip = nullptr;
    Chip* _toad = nullptr;
    bool _isColorDrawn = false;
};

// One hop for every toad that has one banked. It repeats, each time on a settled board, until none has.
class CheckMoveToads_LogicProcess final : public ImmediateProcessBase {
    bool CheckPreconditions() override;
    void DoOnEnter() override;
};

// The chip above the group changes places with the whole of it.
class MoveSwapToadGroup_LogicProcess final : public LogicProcessTimedBase {
public:
    MoveSwapToadGroup_LogicProcess(ToadGroup toads, Cell* targetCell, bool isLastMove);

private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    ToadGroup _toads;
    Cell* _targetCell;
    bool _isLastMove;
    Chip* _lastChip = nullptr;  // The chip that is pushed down, if there is one.
};

// The top toad hops off the board, which no goal counts.
class MoveTargetToadGroup_LogicProcess final : public LogicProcessTimedBase {
public:
    explicit MoveTargetToadGroup_LogicProcess(ToadGroup toads);

private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    ToadGroup _toads;
    Chip* _targetToad;
    Cell* _lastCell = nullptr;  // Left empty at the bottom of the group.
};

// A cogwheel flies to a cell and replaces what is there. Without a cell it picks one as it starts.
class ToadGenerateCogwheel_LogicProcess final : public LogicProcessTimedBase {
public:
    ToadGenerateCogwheel_LogicProcess(IPoint sourcePosition, Cell* targetCell)
        : _sourcePosition(sourcePosition), _targetCell(targetCell) {}

private:
    static Cell* GetToadTargetPosition();

    bool CheckPreconditions() override;
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    IPoint _sourcePosition;
    Cell* _targetCell;
    float _flyDuration = 0;
    Chip* _cogwheel = nullptr;
    Handle<Node> _targetObject;  // The replaced chip's view, which stays until the cogwheel lands on it.
};

}  // namespace Kavro::Match3

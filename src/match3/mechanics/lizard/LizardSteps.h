// The lizard's walk: a token flies to it, it takes a step along the road, and at last it comes home.
#pragma once

#include <string>

#include "match3/engine/grid/IPoint.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Cell;
class Chip;
class ChipModelBase;
class TunerRoad;

// The step counts only when the token has arrived.
class CollectLizardMove_LogicProcess final : public LogicProcessTimedBase {
public:
    // `flyPrefab` is the picture that flies, the token's goal-flight picture.
    CollectLizardMove_LogicProcess(const ChipModelBase& lizardMove, const Chip& lizard, std::string flyPrefab);

private:
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    const ChipModelBase& _lizardMove;
    const Chip& _lizard;
    std::string _flyPrefab;
};

enum class LizardMoveType { SWAP, MERGE_TARGET };

// Spends one collected step, and repeats on the settled board. A barred road costs all of them.
class CheckMoveLizard_LogicProcess final : public ImmediateProcessBase {
public:
    explicit CheckMoveLizard_LogicProcess(Chip* lizard) : _lizard(lizard) {}

private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;

    Chip* _lizard;
    Cell* _cell1 = nullptr;
    Cell* _cell2 = nullptr;
    LizardMoveType _moveType = LizardMoveType::SWAP;
};

// The lizard changes places with whatever is in the next cell, and turns there if the road does.
class MoveSwapLizard_LogicProcess final : public LogicProcessTimedBase {
public:
    MoveSwapLizard_LogicProcess(Cell* cell1, Cell* cell2) : _cell1(cell1), _cell2(cell2) {}

private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    Cell* _cell1;
    Cell* _cell2;
    Chip* _lizard = nullptr;
    Chip* _passedChip = nullptr;  // Null when the next cell was empty.
    const TunerRoad* _roadFrom = nullptr;
    const TunerRoad* _roadTo = nullptr;
};

// Only the lizard's view goes in: its chip stays in the last cell of the road for good.
class MoveTargetLizard_LogicProcess final : public LogicProcessTimedBase {
public:
    MoveTargetLizard_LogicProcess(Cell* cell1, Cell* cell2);

private:
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    Cell* _cell1;
    Chip& _lizard;
    Chip& _target;
};

class LizardOnTarget_LogicProcess final : public LogicProcessTimedBase {
public:
    explicit LizardOnTarget_LogicProcess(const Chip& target);

private:
    void DoOnEnter() override;
    VisualProcessBase* GetVisualProcess() override;

    const Chip& _target;
};

}  // namespace Kavro::Match3

// How a bonus box opens: its sides break one by one, and then it turns up to three pieces into bonuses.
#pragma once

#include <vector>

#include "gamedata/GameEnums.h"
#include "match3/engine/grid/IPoint.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Chip;
class ChipModelBase;
class ChipModelBonusBox;

// Keeps the opened boxes that found no piece for their bonus until the end of a later move.
class BonusBoxManager {
public:
    void CreateBonusesOnGridStable(ChipModelBonusBox* box) { _waitingBonusBoxes.push_back(box); }

    bool CheckNeedGenerateBonuses() const { return !_waitingBonusBoxes.empty() && HasChipToGenerateBonus(); }
    bool HasChipToGenerateBonus() const;
    // Opens all waiting boxes again, then waits for the board to settle.
    LogicProcessBase* GetGenerateBonusesProcess();

private:
    std::vector<ChipModelBonusBox*> _waitingBonusBoxes;
};

class BonusBoxUnlockSide_LogicProcess final : public ImmediateProcessBase {
public:
    BonusBoxUnlockSide_LogicProcess(ChipModelBonusBox* model, Direction hitDir) : _model(model), _hitDir(hitDir) {}

private:
    void DoOnEnter() override;
    VisualProcessBase* GetVisualProcess() override;

    ChipModelBonusBox* _model;
    Direction _hitDir;
    bool _isUnlockSide = false;  // The side was still whole.
};

// Chooses the pieces, and reserves them for the one frame until their own steps start.
class DestroyBonusBox_LogicProcess final : public ImmediateProcessBase {
public:
    explicit DestroyBonusBox_LogicProcess(ChipModelBonusBox* bonusBox) : _bonusBox(bonusBox) {}

private:
    void DoOnEnter() override;
    void DoOnExit() override;

    ChipModelBonusBox* _bonusBox;
    std::vector<Chip*> _chips;
};

// Flies one bonus from the box to a piece. It takes the piece's place under whatever layers lie on it.
class BonusBoxGenerateBonus_LogicProcess final : public LogicProcessTimedBase {
public:
    BonusBoxGenerateBonus_LogicProcess(IPoint startPos, BonusType bonusType, Chip* chip);

private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    IPoint _startPos;
    BonusType _bonusType;
    Chip* _chip;
    ChipModelBase* _oldModel = nullptr;
    ChipModelBase* _newModel = nullptr;
};

}  // namespace Kavro::Match3

// The small steps that all elements are built from: destroy, change level, replace, add.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "match3/engine/grid/IPoint.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Cell;
class Chip;
class ChipModelBase;
class ICollecableInUI;
class IMultiLevelChip;

class AddChipToCell_LogicProcess final : public ImmediateProcessBase {
public:
    AddChipToCell_LogicProcess(Cell* cell, Chip* chip) : _cell(cell), _chip(chip) {}

private:
    void DoOnEnter() override;
    VisualProcessBase* GetVisualProcess() override;

    Cell* _cell;
    Chip* _chip;
};

class AddModelOnTop_LogicProcess final : public ImmediateProcessBase {
public:
    AddModelOnTop_LogicProcess(Chip* chip, ChipModelBase* model) : _chip(chip), _model(model) {}

private:
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    Chip* _chip;
    ChipModelBase* _model;
};

// Empties a cell without counting anything for the goals, and keeps it closed to falling chips meanwhile.
class DestroyChip_LogicProcess final : public LogicProcessTimedBase {
public:
    // The view stays for the share `destroyDelay` of the duration.
    DestroyChip_LogicProcess(Cell* rootCell, float duration, float destroyDelay);

private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    Cell* _rootCell;
    Chip* _chip = nullptr;
    float _destroyDelay;
};

// What a destroy step may do differently from the model's own habits.
struct DestroyOptions {
    const char* FxName = nullptr;  // The model's own effect when null.
    std::optional<float> Duration = {};
    std::optional<float> DestroyDelay = {};
};

// Takes the top model off the model's chip and counts it for the goals. A chip left empty goes with it.
class DestroyChipModel_LogicProcess final : public LogicProcessTimedBase {
public:
    explicit DestroyChipModel_LogicProcess(ChipModelBase* model, DestroyOptions options = {});

private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    ChipModelBase* _model;
    const char* _fxName;
    float _duration;
    float _destroyDelay;
    Cell* _cell = nullptr;
    bool _isCollected = false;  // A goal took the model, so its collect effect and sound replace the usual ones.
    bool _canSpreadJam = false;
    bool _isChipProtected = false;
};

class DecrementModelLevel_LogicProcess final : public LogicProcessTimedBase {
public:
    // With `hitCooldown` the chip takes no further hit until the step is over.
    DecrementModelLevel_LogicProcess(ChipModelBase* model, IMultiLevelChip* chipLevel, bool hitCooldown);

private:
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    ChipModelBase* _model;
    IMultiLevelChip* _chipLevel;
    bool _hitCooldown;
    int _oldLevel = 0;
    int _newLevel = 0;
};

class IncrementModelLevel_LogicProcess final : public LogicProcessTimedBase {
public:
    IncrementModelLevel_LogicProcess(ChipModelBase* model, IMultiLevelChip* chipLevel);

private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    ChipModelBase* _model;
    IMultiLevelChip* _chipLevel;
    int _newLevel = 0;
};

class ReplaceChipModel_LogicProcess final : public ImmediateProcessBase {
public:
    ReplaceChipModel_LogicProcess(Chip* chip, ChipModelBase* oldModel, ChipModelBase* newModel)
        : _chip(chip), _oldModel(oldModel), _newModel(newModel) {}

private:
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    Chip* _chip;
    ChipModelBase* _oldModel;
    ChipModelBase* _newModel;
};

class ReplaceChipProcess_LogicProcess final : public ImmediateProcessBase {
public:
    ReplaceChipProcess_LogicProcess(Cell* rootCell, Chip* newChip) : _rootCell(rootCell), _newChip(newChip) {}

private:
    void DoOnEnter() override;
    VisualProcessBase* GetVisualProcess() override;

    Cell* _rootCell;
    Chip* _newChip;
    Chip* _oldChip = nullptr;
};

// A sweep of light over the board before the win. Skipped when no chip can blink.
class Blink_LogicProcess final : public LogicProcessTimedBase {
public:
    Blink_LogicProcess();

private:
    bool CheckPreconditions() override;
    VisualProcessBase* GetVisualProcess() override;

    std::vector<Chip*> _chips;
};

// Flies an element to the move counter, where it adds its moves.
class AddMoveCount_LogicProcess final : public LogicProcessTimedBase {
public:
    AddMoveCount_LogicProcess(IPoint startPos, int addValue, const ICollecableInUI* collecableElement);

private:
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    IPoint _startPos;
    int _addValue;
    const ICollecableInUI* _collecableElement;
};

}  // namespace Kavro::Match3

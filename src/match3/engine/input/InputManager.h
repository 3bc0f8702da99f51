// Turns the player's touches into selections, swaps and tricks, through one of four input states.
#pragma once

#include <vector>

#include "gamedata/GameEnums.h"
#include "match3/engine/grid/IPoint.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class InputStateBase;
class TrickGlove;

// What the first finger or the left mouse button did in one frame.
struct BoardPointer {
    IPoint Cell = IPoint::NaN;
    bool WentDown = false;
    bool WentUp = false;
};

enum class SwapCheck { Allowed, SameCell, NotNeighbours, NoCell, NoChip, ChipCannotSwap, Wall };

// Whether the board lets the player swap the two cells now.
SwapCheck CheckSwap(IPoint pos1, IPoint pos2);

class InputManager {
public:
    InputManager();

    // With the real pointer.
    void Update();
    void Update(const BoardPointer& pointer);

    bool IsInputAllowed() const;
    bool IsInputAllowedAndNotBlockedByUi() const;

    IPoint SelectedChip() const { return _selectedChip; }
    void SetSelectedChip(IPoint pos);
    void SetIsSwapping(bool isSwapping) { _isSwapping = isSwapping; }

    // Each makes a fresh state, so a half-finished gesture is forgotten.
    void SetInputStateCommon();
    void SetInputStateTutorial(std::vector<IPoint> validMoves);
    void SetInputStateUseTrick(TrickId trickId);
    void SetInputStateUseTrickGlove(TrickGlove* trick);

    bool IsActive = false;  // Off while the end-of-move chain runs.

private:
    void SetState(InputStateBase* state);

    InputStateBase* _state;
    IPoint _selectedChip = IPoint::NaN;
    bool _isSwapping = false;
    bool _isInputAllowedOld = true;
};

// Selects a chip, or clears the selection when given no point.
class SetSelectedChip_LogicProcess final : public ImmediateProcessBase {
public:
    explicit SetSelectedChip_LogicProcess(IPoint pos) : _pos(pos) {}

private:
    void DoOnEnter() override;
    VisualProcessBase* GetVisualProcess() override;

    IPoint _pos;
};

}  // namespace Kavro::Match3

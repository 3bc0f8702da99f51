/*
 * Turns pointer frames into taps and swipes and decides what each does to the board.
 * InputStateBase::OnUpdate runs the tap detector and then the swipe detector, each with its own
 * remembered press, and they call the virtual OnSingleClick and OnSwap. The selection itself lives
 * in InputManager; the states read it there and change it by starting a process.
 */
#include "match3/engine/input/InputStates.h"

#include <algorithm>

#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/grid/Walls.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/settle/OnGridStableManagers.h"
#include "match3/mechanics/tricks/TrickManager.h"

namespace Kavro::Match3 {
namespace {

SwapCheck CheckCell(IPoint pos) {
    const Cell* cell = Core().Grid->GetCellSafe(pos);
    if (!cell) return SwapCheck::NoCell;
    if (!cell->Chip) return SwapCheck::NoChip;
    return cell->Chip->CanSwapNow() ? SwapCheck::Allowed : SwapCheck::ChipCannotSwap;
}

int StepsBetween(IPoint a, IPoint b) {
    return std::abs(a.X - b.X) + std::abs(a.Y - b.Y);
}

void SelectChip(IPoint pos) {
    Start<SetSelectedChip_LogicProcess>(pos);
}

void ClearSelection() {
    SelectChip(IPoint::NaN);
}

// Both cells must exist, which holds because the callers come here only after CheckSwap has
// answered Allowed.
void DoSwap(IPoint pos1, IPoint pos2) {
    Core().DoSwap(Core().Grid->GetCell(pos1), Core().Grid->GetCell(pos2), SwapReason::PLAYER);
}

}  // namespace

SwapCheck CheckSwap(IPoint pos1, IPoint pos2) {
    if (pos1 == pos2) return SwapCheck::SameCell;
    // Distance is counted along the axes, so (2,3) and (3,4) are 1 + 1 = 2 steps apart and a
    // diagonal is refused.
    if (StepsBetween(pos1, pos2) > 1) return SwapCheck::NotNeighbours;

    // The target pos2 is checked first, so when both cells fail the answer describes pos2.
    for (const IPoint pos : {pos2, pos1}) {
        if (const SwapCheck check = CheckCell(pos); check != SwapCheck::Allowed) return check;
    }
    return Core().WallManager->HasWallBetweenCells(pos1, pos2) ? SwapCheck::Wall : SwapCheck::Allowed;
}

void InputStateBase::OnUpdate(const BoardPointer& pointer) {
    DetectSingleClick(pointer);
    DetectSwap(pointer);
}

void InputStateBase::DetectSingleClick(const BoardPointer& pointer) {
    if (pointer.WentDown) {
        _clickStart = pointer.Cell;
    } else if (pointer.WentUp) {
        // A release always forgets the press. The NaN test stops a release without a known press
        // from passing as a tap when both cells are NaN.
        const IPoint pressed = std::exchange(_clickStart, IPoint::NaN);
        if (pressed == pointer.Cell && !pressed.IsNAN()) OnSingleClick(pressed);
    }
}

void InputStateBase::DetectSwap(const BoardPointer& pointer) {
    if (pointer.WentDown) _swipeStart = pointer.Cell;

    // The release is tested first, so a finger lifted in the same frame in which it reaches
    // another cell makes no swipe.
    if (pointer.WentUp) {
        _swipeStart = IPoint::NaN;
    } else if (_swipeStart.X >= 0 && pointer.Cell != _swipeStart) {
        OnSwap(std::exchange(_swipeStart, IPoint::NaN), pointer.Cell);
    }
}

void InputStateCommon::OnUpdate(const BoardPointer& pointer) {
    // The frame is dropped whole, so a press made before the start tasks are done is not
    // remembered, and its later release is no tap.
    if (!Core().OnGridStableManagers->IsStartTasksCompleted) return;
    InputStateBase::OnUpdate(pointer);
}

void InputStateCommon::OnExit() {
    ClearSelection();
}

void InputStateCommon::OnSingleClick(IPoint pos) {
    const IPoint selected = Core().InputManager->SelectedChip();
    if (selected.IsNAN()) {
        if (CanSelect(pos)) SelectChip(pos);
        return;
    }

    switch (CheckSwap(selected, pos)) {
        case SwapCheck::Allowed:
            DoSwap(selected, pos);
            ClearSelection();
            break;

        case SwapCheck::SameCell: ClearSelection(); break;

        case SwapCheck::NotNeighbours:
        case SwapCheck::Wall:
            // CheckSwap answers NotNeighbours before it looks at the tapped cell, so the cell is
            // checked here. If it can't be selected, the old selection stays.
            if (!CanSelect(pos)) break;
            ClearSelection();
            SelectChip(pos);
            break;

        case SwapCheck::NoCell:
        case SwapCheck::NoChip:
        case SwapCheck::ChipCannotSwap: break;
    }
}

void InputStateCommon::OnSwap(IPoint pos1, IPoint pos2) {
    if (CheckSwap(pos1, pos2) == SwapCheck::Allowed) DoSwap(pos1, pos2);
    ClearSelection();
}

bool InputStateCommon::CanSelect(IPoint pos) const {
    return CheckCell(pos) == SwapCheck::Allowed;
}

SwapCheck InputStateCommon::CheckSwap(IPoint pos1, IPoint pos2) const {
    // The qualifier picks the free function; without it the member would call itself without end.
    return Match3::CheckSwap(pos1, pos2);
}

bool InputStateTutorial::CanSelect(IPoint pos) const {
    return IsValid(pos) && InputStateCommon::CanSelect(pos);
}

SwapCheck InputStateTutorial::CheckSwap(IPoint pos1, IPoint pos2) const {
    // A cell outside the taught move answers ChipCannotSwap, which makes a tap there leave the
    // selection alone.
    return IsValid(pos1) && IsValid(pos2) ? InputStateCommon::CheckSwap(pos1, pos2) : SwapCheck::ChipCannotSwap;
}

bool InputStateTutorial::IsValid(IPoint pos) const {
    return std::ranges::count(_validMoves, pos) > 0;
}

void InputStateUseTrick::OnSingleClick(IPoint pos) {
    Core().TrickManager->UseTrick(_trickId, pos);
}

// With a chip selected, a tap one step away, such as (4,4) and then (4,5), uses the glove on the
// pair. A tap further off moves the selection, if the chip there can swap now.
void InputStateUseTrickGlove::OnSingleClick(IPoint pos) {
    const IPoint selected = Core().InputManager->SelectedChip();

    if (selected == pos) {
        ClearSelection();
    } else if (!selected.IsNAN() && StepsBetween(selected, pos) == 1) {
        Core().TrickManager->UseTrickGlove(_trick, selected, pos);
    } else if (CheckCell(pos) == SwapCheck::Allowed) {
        ClearSelection();
        SelectChip(pos);
    }
}

void InputStateUseTrickGlove::OnSwap(IPoint pos1, IPoint pos2) {
    if (CheckSwap(pos1, pos2) == SwapCheck::Allowed) Core().TrickManager->UseTrickGlove(_trick, pos1, pos2);
    ClearSelection();
}

}  // namespace Kavro::Match3

/*
 * Swaps the chips of two cells for a fixed time and decides the outcome when the time is up. The
 * entry exchanges the chips at once and marks them as swapping and protected from hits. The exit
 * lifts the marks, reports a possible match and, for a player's swap, either counts the move or
 * asks for the reverse swap.
 */
#include "match3/engine/input/SwapChip.h"

#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/input/InputManager.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/matching/MatchManager.h"
#include "match3/engine/tuning/Timings.h"

namespace Kavro::Match3 {

SwapChip_LogicProcess::SwapChip_LogicProcess(Cell* cell1, Cell* cell2, SwapReason swapReason)
    : LogicProcessTimedBase(Timings::SwapChipDuration), _cell1(cell1), _cell2(cell2), _swapReason(swapReason) {}

bool SwapChip_LogicProcess::CheckPreconditions() {
    return _cell1->Chip && _cell2->Chip;
}

void SwapChip_LogicProcess::DoOnEnter() {
    Match3Utils::SwapChips(*_cell1, *_cell2);
    // Read after the exchange and kept, so that the exit takes the marks off the same chips that
    // got them, whatever the cells hold by then.
    _chip1 = _cell1->Chip;
    _chip2 = _cell2->Chip;

    for (Chip* chip : {_chip1, _chip2}) {
        chip->States.Swaping.Add();
        chip->States.ProtectedFromHit.Add();
    }
    if (_swapReason != SwapReason::SWAP_BACK) Core().InputManager->SetIsSwapping(true);
}

void SwapChip_LogicProcess::DoOnExit() {
    Core().MatchManager->NeedCheckMatchReasons.push_back(MatchReason_Manual(_cell1->Pos, _cell2->Pos));
    for (Chip* chip : {_chip1, _chip2}) {
        chip->States.Swaping.Remove();
        chip->States.ProtectedFromHit.Remove();
    }

    // Only PLAYER gets this test: a SWAP_BACK would otherwise be taken back in turn without end,
    // and a GLOVE swap stands even without a run.
    if (_swapReason == SwapReason::PLAYER) SwapBackIfNeed();
    if (_swapReason != SwapReason::SWAP_BACK) Core().InputManager->SetIsSwapping(false);

    for (const Cell* cell : {_cell1, _cell2}) {
        if (cell->Chip) cell->Chip->OnChangedPosition(ChipChangePositionReason::Swap);
    }
    RequestSettle();
}

void SwapChip_LogicProcess::SwapBackIfNeed() {
    const bool makesRun = std::ranges::any_of(Core().MatchManager->FindMatchedLines(), [&](const MatchedLine& line) {
        return line.ContainsPoint(_cell1->Pos) || line.ContainsPoint(_cell2->Pos);
    });

    if (makesRun) {
        Core().OnMoveMade(_cell1->Pos, _cell2->Pos);
    } else {
        Core().DoSwap(_cell1, _cell2, SwapReason::SWAP_BACK);
    }
}

}  // namespace Kavro::Match3

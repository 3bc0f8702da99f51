// The one way that damage reaches the board: a hit on a cell, with its effects on tile, wax, jam and neighbours.
#pragma once

#include "match3/engine/hits/HitReason.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Cell;

class HitCell_LogicProcess final : public ImmediateProcessBase {
public:
    // Announces the hit on the bus at once, even if the step starts later. The reason must be one made by New<T>().
    HitCell_LogicProcess(Cell* cell, const HitReasonBase& hitReason);

    // Leaves jam in a cell that has none, if the hit carries it.
    static void CreateJam(const HitReasonBase& hitReason, IPoint pos);

private:
    void DoOnEnter() override;

    void HitEmptyCell();
    void HitChip(Chip& chip);
    void DestroyTopModel(Chip& chip);
    bool TryHitWax();
    void HitTile();
    void ReportDone(bool isChipDestroyed);

    Cell* _cell;
    const HitReasonBase& _hitReason;
};

// Passes a hit on to the side neighbours that accept it.
class HitNeighbourCells_LogicProcess final : public ImmediateProcessBase {
public:
    HitNeighbourCells_LogicProcess(Cell* cell, const HitReasonBase& hitReason) : _cell(cell), _hitReason(hitReason) {}

private:
    void DoOnEnter() override;

    Cell* _cell;
    const HitReasonBase& _hitReason;
};

}  // namespace Kavro::Match3

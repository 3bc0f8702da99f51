// What the three bonus chips do when they are destroyed.
#pragma once

#include <span>
#include <vector>

#include "match3/engine/hits/HitReason.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Cell;

// Nothing falls into or out of the cells of an explosion until it is over.
void LockAgainstFalls(std::span<Cell* const> cells);
void UnlockForFalls(std::span<Cell* const> cells);

// The bang and the fireball, which the blast shares with the bomb trick.
void ShowBlast(IPoint pos);

// Hits the rectangle around a cell.
class ExplodeBlast_LogicProcess final : public LogicProcessTimedBase {
public:
    ExplodeBlast_LogicProcess(IPoint pos, int xOffset, int yOffset);

private:
    void DoOnEnter() override;
    void DoOnExit() override { UnlockForFalls(_affectedCells); }
    VisualProcessBase* GetVisualProcess() override;

    IPoint _pos;
    const HitReasonBase& _hitReason;
    std::vector<Cell*> _affectedCells;
};

// Hits a cell's row, then its column.
class ExplodeStar_LogicProcess final : public LogicProcessTimedBase {
public:
    explicit ExplodeStar_LogicProcess(IPoint pos);

private:
    void DoOnEnter() override;
    void DoOnExit() override { UnlockForFalls(_affectedCells); }

    IPoint _pos;
    const HitReasonBase& _hitReason;
    std::vector<Cell*> _affectedCells;
};

// Hits a cell's neighbours, then every free chip of a colour, by a chain of beams.
class ExplodeLightning_ProcessLogic final : public LogicProcessTimedBase {
public:
    ExplodeLightning_ProcessLogic(IPoint pos, ChipColor color, const HitReasonBase* destroyHitReason);

private:
    void DoOnEnter() override;
    void DoOnExit() override;

    Cell* _main;
    const HitReasonBase* _destroyHitReason;
    const HitReasonBase& _hitReason;
};

class LightningBeam_LogicProcess final : public LogicProcessTimedBase {
public:
    LightningBeam_LogicProcess(IPoint startPoint, Cell* targetCell, const HitReasonBase& hitReason);

    // How long a chain of beams takes, until its last target has burst.
    static float ChainDuration(size_t targetCount);

    // Schedules the beam to the target at `index`, from the target before it or from where the chain starts.
    static void StartLink(IPoint start, std::span<Cell* const> targets, size_t index, const HitReasonBase& hitReason);

private:
    void DoOnEnter() override;
    VisualProcessBase* GetVisualProcess() override;

    IPoint _startPoint;
    Cell* _targetCell;
    const HitReasonBase& _hitReason;
};

}  // namespace Kavro::Match3

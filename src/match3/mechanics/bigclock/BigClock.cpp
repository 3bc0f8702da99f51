/*
 * Records the frame of each hit on the big clock, and on the last one delays its destruction until
 * the hand has had time to show them all. The explosion then starts from the root position, locks
 * falling on the board and hits the cells one after another by distance. When its time is up, it
 * undoes the locks and asks for a fall.
 */
#include "match3/mechanics/bigclock/BigClock.h"

#include <algorithm>

#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/hits/HitCell.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/processes/StateSteps.h"
#include "match3/engine/tuning/Timings.h"

namespace Kavro::Match3 {
namespace {

constexpr float WaveSecondsPerCell = 0.03f;

std::vector<Cell*> GetCellsUnderClock(IPoint root) {
    std::vector<Cell*> cells;
    // The root is the cell with the lowest coordinates of the block. Positions without a cell are
    // skipped.
    for (const IPoint offset : {IPoint{0, 0}, IPoint{1, 0}, IPoint{0, 1}, IPoint{1, 1}}) {
        if (Cell* cell = Core().Grid->GetCellSafe(root + offset)) cells.push_back(cell);
    }
    return cells;
}

}  // namespace

HitResultType ChipModelClockRoot::CheckHit(const HitReasonBase& hitReason) {
    // The wave of one big clock doesn't hit another.
    return hitReason.Type == HitReasonType::ClockExplosion ? HitResultType::None : Flagged::CheckHit(hitReason);
}

void ChipModelClockRoot::OnHit(const HitReasonBase& hitReason) {
    Flagged::OnHit(hitReason);
    _hitFrames.push_back(CurrentFrame());
}

void ChipModelClockRoot::OnDestroy(const HitReasonBase&) {
    // The destroying hit is recorded too, so that the wait below includes its tick.
    _hitFrames.push_back(CurrentFrame());
    const float duration = GetDestroyDuration() + GetTimeToShowAllHits();

    // Covers the tiles until the explosion starts, which then adds a protection of its own.
    Start<SetCellStateProcess>(GetCellsUnderClock(RootChip->Pos), CellState::PROTECT_FROM_HIT_TUNER_TILE, duration);
    for (ChipModelBase* model : _allModels) {
        Start<DestroyChipModel_LogicProcess>(model,
                                             DestroyOptions{.Duration = duration, .DestroyDelay = GetDestroyDelay()});
    }
    StartWithDelay<ExplodeClock_LogicProcess>(duration, RootChip->Pos);
}

// The hand ticks the hits off one at a time, and the clock does not ring before it has caught up.
float ChipModelClockRoot::GetTimeToShowAllHits() const {
    // Each hit needs one tick for itself and one for each hit after it, less the time since it
    // landed; the longest need wins. With one hit 0.1 s ago and one now, the first needs 0.5 - 0.1
    // = 0.4 s and the second 0.25 s, so the result is 0.4. Old hits go negative and leave it at 0
    // or above.
    float time = 0;
    for (size_t hit = 0; hit < _hitFrames.size(); ++hit) {
        const float ticking = static_cast<float>(_hitFrames.size() - hit) * TickDuration;
        time = std::max(time, ticking - FrameManager::FramesToTime(CurrentFrame() - _hitFrames[hit]));
    }
    return time;
}

ExplodeClock_LogicProcess::ExplodeClock_LogicProcess(IPoint pos)
    : LogicProcessTimedBase(Timings::Timing_MaxClockExplosionWaveDuration), _pos(pos) {}

void ExplodeClock_LogicProcess::DoOnEnter() {
    const auto* hitReason = New<HitReasonClockExplosion>(HitReasonBase::HitId(), _pos);
    for (Cell* cell : GetCellsUnderClock(_pos)) cell->AddState(CellState::PROTECT_FROM_HIT_TUNER_TILE);

    for (Cell* cell : Core().Grid->GetAllExistingCells()) {
        LockFalls(*cell);
        // A cell at distance 5 is hit after 5 * 0.03 = 0.15 s.
        StartWithDelay<HitCell_LogicProcess>(IPoint::Distance(cell->Pos, _pos) * WaveSecondsPerCell, cell, *hitReason);
    }
}

void ExplodeClock_LogicProcess::DoOnExit() {
    for (Cell* cell : GetCellsUnderClock(_pos)) cell->RemoveState(CellState::PROTECT_FROM_HIT_TUNER_TILE);
    for (Cell* cell : Core().Grid->GetAllExistingCells()) UnlockFalls(*cell);
    // Comes after the unlocking, so that the cells are free to fall when it is handled.
    RequestFall();
}

}  // namespace Kavro::Match3

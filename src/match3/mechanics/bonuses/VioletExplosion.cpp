/*
 * Turns a match into a list of cells and hits them in a wave that spreads outwards from the
 * matched gems. Entry picks the cells by the match's shape, locks them against falls, then freezes
 * each chip and schedules its hit with a delay that grows with the distance to the nearest gem.
 * The timer is set from the farthest cell, so the exit, which unlocks the same stored list, comes
 * after the last hit is due.
 */
#include "match3/mechanics/bonuses/VioletExplosion.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "match3/engine/grid/Grid.h"
#include "match3/engine/hits/HitCell.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/processes/StateSteps.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/mechanics/bonuses/BonusExplosions.h"

namespace Kavro::Match3 {

namespace {

// Compares only the first two points, so the match needs at least two and they must lie on one
// line.
bool IsVertical(const MatchInfo& line) {
    return line.Points[0].X == line.Points[1].X;
}

// Keeps the list free of nulls and duplicates, so the wave schedules one hit for a cell even where
// lines or bands overlap.
void AddNew(std::vector<Cell*>& cells, const std::vector<Cell*>& more) {
    for (Cell* cell : more) {
        if (cell && std::ranges::find(cells, cell) == cells.end()) cells.push_back(cell);
    }
}

// Takes each gem and its two side neighbours. Gems at (2,3), (2,4) and (2,5) are vertical, so the
// band is X 1 to 3 by Y 3 to 5, nine cells at most.
std::vector<Cell*> GetMatch3ExplosionAffectedCells(const Grid& grid, const MatchInfo& match) {
    const IPoint across = IsVertical(match) ? IPoint::RIGHT : IPoint::Down;

    std::vector<Cell*> cells;
    for (const IPoint pos : match.Points) {
        AddNew(cells, {grid.GetCellSafe(pos), grid.GetCellSafe(pos - across), grid.GetCellSafe(pos + across)});
    }
    return cells;
}

// Takes the lines that cross the match, not the one it lies on: a vertical match with Y 3 to 6
// takes those four rows.
std::vector<Cell*> GetMatch4ExplosionAffectedCells(const Grid& grid, const MatchInfo& match) {
    std::vector<Cell*> cells;
    for (const IPoint pos : match.Points)
        AddNew(cells, IsVertical(match) ? grid.GetCellsOfY(pos.Y) : grid.GetCellsOfX(pos.X));
    return cells;
}

std::vector<Cell*> GetMatchCrossExplosionAffectedCells(const Grid& grid, const MatchInfo& match) {
    std::vector<Cell*> cells;
    for (const IPoint pos : match.Points) AddNew(cells, grid.GetCellsOfX(pos.X));
    for (const IPoint pos : match.Points) AddNew(cells, grid.GetCellsOfY(pos.Y));
    return cells;
}

std::vector<Cell*> GetMatch5LineExplosionAffectedCells(const Grid& grid) {
    return grid.GetAllExistingCells();
}

float WaveDelay(int distance) {
    return static_cast<float>(distance) * Timings::Timing_VioletDestroyHitDelay + Timings::ExplodePrepaireTiming;
}

}  // namespace

// Each matched point must hold a chip, because the blocker test uses the chip without a null
// check. CheckPreconditions tests for this.
std::vector<Cell*> VioletExplode_LogicProcess::GetAffectedCellsByMatchInfo(const MatchInfo& match) {
    const Grid& grid = *Core().Grid;

    // Gems that are all under blockers only break those.
    if (std::ranges::all_of(match.Points, [&](IPoint pos) { return grid.GetChip(pos)->HasAnyBlocker(); })) {
        std::vector<Cell*> cells;
        for (const IPoint pos : match.Points) cells.push_back(grid.GetCell(pos));
        return cells;
    }

    switch (match.Type) {
        case MatchType::Match3: return GetMatch3ExplosionAffectedCells(grid, match);
        case MatchType::Match4: return GetMatch4ExplosionAffectedCells(grid, match);
        case MatchType::MatchCross: return GetMatchCrossExplosionAffectedCells(grid, match);
        case MatchType::Match5l: return GetMatch5LineExplosionAffectedCells(grid);
        case MatchType::None: break;
    }
    throw std::logic_error("Unknown Match type: None");
}

bool VioletExplode_LogicProcess::CheckPreconditions() {
    return !_matchInfo.Points.empty() &&
           std::ranges::all_of(_matchInfo.Points, [](IPoint pos) { return Core().Grid->GetChip(pos) != nullptr; });
}

// Counts steps along the grid to the nearest gem, zero on a gem itself. With gems at (2,3), (2,4)
// and (2,5), the cell (4,6) is 2 + 1 = 3 away.
int VioletExplode_LogicProcess::DistanceToMatch(IPoint pos) const {
    int distance = INT_MAX;
    for (const IPoint gem : _matchInfo.Points)
        distance = std::min(distance, std::abs(gem.X - pos.X) + std::abs(gem.Y - pos.Y));
    return distance;
}

void VioletExplode_LogicProcess::DoOnEnter() {
    // Both reasons carry one id, so code that compares ids sees the match and its wave as the same
    // hit.
    const int hitId = HitReasonBase::HitId();
    const HitReasonBase& matchReason = *New<HitReasonVioletMatch>(hitId, _matchInfo);
    const HitReasonBase& waveReason = *New<HitReasonVioletExplosion>(hitId, _matchInfo);

    _affectedCells = GetAffectedCellsByMatchInfo(_matchInfo);
    LockAgainstFalls(_affectedCells);

    int reach = 0;
    for (Cell* cell : _affectedCells) {
        const int distance = DistanceToMatch(cell->Pos);
        reach = std::max(reach, distance);

        Start<SetChipStateProcess>(cell->Chip, ChipState::FREEZED, WaveDelay(distance));
        StartWithDelay<HitCell_LogicProcess>(WaveDelay(distance), cell, distance == 0 ? matchReason : waveReason);
    }

    // With a farthest distance of 3 this is three hit delays plus the preparation time, then the
    // time for that last chip to burst and a margin before the unlock.
    SetTimer(WaveDelay(reach) + Timings::SimpleMatchDestroyingChip + Timings::Timing_VioletDestroyUnlockDelay);
}

void VioletExplode_LogicProcess::DoOnExit() {
    UnlockForFalls(_affectedCells);
}

}  // namespace Kavro::Match3

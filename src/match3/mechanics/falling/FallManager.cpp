/*
 * Runs gravity in passes over the cells from the bottom row up. A pass starts a one-cell move for
 * each chip that has somewhere to go, and a spawner's process in its cell when that can take a
 * chip. The move gives the chip its new cell on entry; on exit it requests a further fall and a
 * match check, so a long fall is a chain of steps. Chips that fall as one stream share a group id,
 * kept on chips and cells, where 0 means no group.
 */
#include "match3/mechanics/falling/FallManager.h"

#include <algorithm>
#include <stdexcept>

#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/grid/Walls.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/matching/MatchManager.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/mechanics/falling/BornManager.h"
#include "match3/mechanics/falling/FallTwins.h"
#include "match3/mechanics/falling/TeleportManager.h"
#include "match3/mechanics/settle/OnGridStableManagers.h"

namespace Kavro::Match3 {

namespace {

constexpr float TeleportSlowdown = 1.3f;

}  // namespace

FallManager::FallManager(bool diagonalAllowed) : _grid(*Core().Grid) {
    for (int y = _grid.Height - 1; y >= 0; --y) {
        for (Cell* cell : _grid.GetCellsOfY(y)) {
            const auto neighbour = [&](Direction direction) { return _grid.GetNeighbourCell(cell->Pos, direction); };
            // With diagonals off, both side slots stay null, and the search for a target skips
            // them.
            _cells.push_back({cell,
                              {neighbour(Direction::DOWN), diagonalAllowed ? neighbour(Direction::DOWNLEFT) : nullptr,
                               diagonalAllowed ? neighbour(Direction::DOWNRIGHT) : nullptr}});
        }
    }
}

void FallManager::Update() {
    if (!FallFlag) return;
    // Cleared before the pass, so that a request made while it runs is kept for the next one.
    FallFlag = false;

    // Going upwards, each chip finds the cell below it already vacated, so a whole column starts in one frame.
    const int groupId = CurrentFrame();
    for (const CellData& data : _cells) {
        Cell& cell = *data.Cell;
        // The chip is tested again after the teleport attempt, which may have emptied the cell.
        // The spawner comes last, so that a cell vacated in this pass can be refilled in the same
        // one.
        if (cell.Chip) StartTeleportFall(cell, groupId);
        if (cell.Chip) StartCommonFall(data, groupId);
        if (cell.CanFallInMeNow() && Core().BornManager->IsBorn(cell.Pos)) Start<BornChip_LogicProcess>(&cell, groupId);
    }

    // Must follow the moves: a chip that landed and falls on in this pass has joined its group
    // again by now, so the group lives on.
    RemoveLandedGroups();
}

void FallManager::StartTeleportFall(Cell& cell, int groupId) {
    const TunerTeleportBase* teleport = Core().TeleportManager->GetTeleportByInPoint(cell.Pos);
    if (!teleport || !cell.Chip->CanFallNow()) return;

    Cell* exit = _grid.GetCell(teleport->Out);
    // When the exit is occupied the chip stays in the entry, and StartCommonFall may still find it
    // another way in the same pass.
    if (exit->CanFallInMeNow()) Start<FallChip_LogicProcess>(&cell, exit, FallReason::TELEPORT, groupId);
}

void FallManager::StartCommonFall(const CellData& data, int groupId) {
    if (Cell* target = GetChildCellToFallFromCurrentNow(data)) {
        Start<FallChip_LogicProcess>(data.Cell, target, FallReason::COMMON, groupId);
        return;
    }

    Chip& chip = *data.Cell->Chip;
    // A chip that has come to rest loses its speed, so its next fall begins slowly. One that is
    // still inside a step keeps its count.
    if (!chip.States.Falling.Exists()) chip.ContiniousFallsCount = 0;
}

void FallManager::RemoveLandedGroups() {
    for (const FallGroup& group : _fallGroups) {
        if (!group.Chips.empty()) continue;

        for (const CellData& data : _cells) {
            Cell& cell = *data.Cell;
            if (cell.Properties.FallGroupId != group.Id) continue;
            cell.Properties.FallGroupId = 0;
            if (cell.Chip) cell.Chip->Properties.FallGroupId = 0;
        }
    }
    std::erase_if(_fallGroups, [](const FallGroup& group) { return group.Chips.empty(); });
}

Cell* FallManager::GetChildCellToFallFromCurrentNow(const CellData& data) const {
    for (const FallType type : {FallType::STRAIGHT, FallType::DIAGONAL_LEFT, FallType::DIAGONAL_RIGHT}) {
        Cell* target = data.ChildCells[static_cast<size_t>(type)];
        if (!target || !target->CanFallInMeNow() || !data.Cell->CanFallFromMeNow()) continue;
        // A side move gives way to the target's own column. Otherwise chips would slip in sideways
        // wherever a falling column leaves a short-lived empty cell.
        if (type != FallType::STRAIGHT && CanFallStraightToCurrent3(*target)) continue;
        // A teleport's exit is kept free for a chip that is ready at the entry.
        if (TeleportIsReadyToFillCell(*target) || HasWallBetweenCells(data.Cell->Pos, target->Pos, type)) continue;
        return target;
    }
    return nullptr;
}

// Whether the target's own column will fill it sooner or later. Only the wall directly above it is looked at.
bool FallManager::CanFallStraightToCurrent3(const Cell& target) const {
    IPoint pos = target.Pos + IPoint::UP;
    if (Core().WallManager->HasWallBetweenCells(pos, target.Pos)) return false;

    // The nearest chip above decides, even a stuck one, which shuts off whatever is higher. For a
    // target at Y 5, with Y 4 empty and a fallable chip at Y 3, the answer is true and side moves
    // wait. An empty cell with a spawner or a teleport exit is a source too. A hole or the top
    // edge ends the walk with false.
    for (; const Cell* cell = _grid.GetCellSafe(pos); --pos.Y) {
        if (cell->Chip) return cell->Chip->IsStaticFallable();
        if (Core().BornManager->IsBorn(pos) || Core().TeleportManager->GetTeleportByOutPoint(pos)) return true;
    }
    return false;
}

bool FallManager::TeleportIsReadyToFillCell(const Cell& target) const {
    const TunerTeleportBase* teleport = Core().TeleportManager->GetTeleportByOutPoint(target.Pos);
    const Chip* waiting = teleport ? _grid.GetChip(teleport->In) : nullptr;
    return waiting && waiting->CanFallNow();
}

bool FallManager::HasWallBetweenCells(IPoint start, IPoint end, FallType type) const {
    const WallManager& walls = *Core().WallManager;
    if (type == FallType::STRAIGHT) return walls.HasWallBetweenCells(start, end);

    // A diagonal fall can go round the corner either way.
    const auto isBlockedVia = [&](IPoint corner) {
        // From (2, 3) to (3, 4) the corners are (2, 4) and (3, 3), and walls stop the move only if
        // both ways are blocked. A corner that is not a cell does not block.
        return _grid.CellExists(corner) &&
               (walls.HasWallBetweenCells(start, corner) || walls.HasWallBetweenCells(corner, end));
    };
    return isBlockedVia(start + IPoint::Down) && isBlockedVia(end + IPoint::UP);
}

bool FallManager::HasFallingChipsInGroup(int groupId) const {
    const auto group = std::ranges::find(_fallGroups, groupId, &FallGroup::Id);
    // An emptied group stays in the list until a pass removes it, so finding the id is not enough.
    return group != _fallGroups.end() && !group->Chips.empty();
}

void FallManager::AddChipToFallGroup(int groupId, Chip* chip) {
    const auto group = std::ranges::find(_fallGroups, groupId, &FallGroup::Id);
    if (group == _fallGroups.end()) {
        _fallGroups.push_back({groupId, {chip}});
    } else {
        group->Chips.push_back(chip);
    }
}

void FallManager::RemoveChipFromFallGroup(int groupId, Chip* chip) {
    const auto group = std::ranges::find(_fallGroups, groupId, &FallGroup::Id);
    if (group != _fallGroups.end()) std::erase(group->Chips, chip);
}

FallChip_LogicProcess::FallChip_LogicProcess(Cell* fromCell, Cell* toCell, FallReason reason, int groupId)
    : _fromCell(fromCell), _toCell(toCell), _chip(fromCell->Chip), _fallReason(reason), _groupId(groupId) {
    // A chip keeps its group on the way down, and joins that of a chip which it follows.
    if (_chip->Properties.FallGroupId != 0) _groupId = _chip->Properties.FallGroupId;
    // The target cell has the last word: with 120 passed in, 100 on the chip and 90 on the cell,
    // the step runs under 90. The id then stays fixed for the step, so the exit takes the chip out
    // of the same group that the entry put it in.
    if (toCell->Properties.FallGroupId != 0) _groupId = toCell->Properties.FallGroupId;

    // Must come before the speed is chosen: a chip that rested goes from 0 to 1, which GetFallType
    // takes as the slow first cell.
    ++_chip->ContiniousFallsCount;
    _fallSpeedType = GetFallType(*_chip, *toCell);

    const float duration = _fallSpeedType == FallSpeedType::SLOW ? Timings::NewFallTiming : Timings::SecondFallTiming;
    SetTimer(reason == FallReason::TELEPORT ? duration * TeleportSlowdown : duration);
}

// The first cell of a fall is slow, and nothing may overtake a slow chip.
FallSpeedType FallChip_LogicProcess::GetFallType(const Chip& chip, const Cell& toCell) {
    const bool isSlow = chip.ContiniousFallsCount == 1 || toCell.Properties.HasSlowFallFromMeNow;
    return isSlow ? FallSpeedType::SLOW : FallSpeedType::NORMAL;
}

void FallChip_LogicProcess::DoOnEnter() {
    _toCell->Chip = _chip;
    // The old cell is free from the start of the step, which lets the chip above move into it
    // during the same pass.
    _fromCell->Chip = nullptr;
    _chip->Pos = _toCell->Pos;
    _chip->States.Falling.Add();
    // Read by the step that brings the next chip into this cell, which is then slow as well.
    _fromCell->Properties.HasSlowFallFromMeNow = _fallSpeedType == FallSpeedType::SLOW;

    // The vacated cell carries the id too; this is how a chip that follows into it joins the
    // group.
    _fromCell->Properties.FallGroupId = _groupId;
    _toCell->Properties.FallGroupId = _groupId;
    _chip->Properties.FallGroupId = _groupId;
    Core().FallManager->AddChipToFallGroup(_groupId, _chip);
}

void FallChip_LogicProcess::DoOnExit() {
    Core().FallManager->RemoveChipFromFallGroup(_groupId, _chip);
    _chip->States.Falling.Remove();
    _chip->OnChangedPosition(ChipChangePositionReason::Fall);
    _fromCell->Properties.HasSlowFallFromMeNow = false;

    // The step covered one cell only. Without this request the chip would not go on, nor would
    // those above it get their turn.
    RequestFall();
    Core().MatchManager->NeedCheckMatchReasons.push_back(
        MatchReason_AutoMatch(CheckMatchesCondition_ChipNotFalling(_chip)));
    Core().OnGridStableManagers->OnFallCompleted();
}

VisualProcessBase* FallChip_LogicProcess::GetVisualProcess() {
    switch (_fallReason) {
        case FallReason::TELEPORT:
            return New<FallChip_TeleportReason_VisualProcess>(_chip, _fromCell->Pos, _toCell->Pos, _fallSpeedType,
                                                              DurationFrames());
        case FallReason::COMMON:
            return New<FallChip_CommonReason_VisualProcess>(_chip, _fromCell->Pos, _toCell->Pos, _fallSpeedType,
                                                            DurationFrames());
    }
    throw std::logic_error("Uknown fall reason type");
}

}  // namespace Kavro::Match3

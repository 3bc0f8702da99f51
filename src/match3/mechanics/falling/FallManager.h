// The board's gravity: chips move one cell at a time, down, diagonally or through a teleport, and spawners refill.
#pragma once

#include <array>
#include <vector>

#include "match3/engine/grid/CellMap.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Cell;
class Chip;
class Grid;

enum class FallType { STRAIGHT, DIAGONAL_LEFT, DIAGONAL_RIGHT };
enum class FallReason { COMMON, TELEPORT };
enum class FallSpeedType { SLOW, NORMAL };

// A cell and the cells that its chip might fall into.
struct CellData {
    class Cell* Cell = nullptr;
    std::array<class Cell*, 3> ChildCells{};  // By FallType, which is also the order in which they are tried.
};

class FallManager {
public:
    explicit FallManager(bool diagonalAllowed);

    // One pass over the board, if FallFlag asks for it.
    void Update();

    // Chips that start to fall in one pass form a group, and none of them matches until all have landed.
    bool HasFallingChipsInGroup(int groupId) const;
    void AddChipToFallGroup(int groupId, Chip* chip);
    void RemoveChipFromFallGroup(int groupId, Chip* chip);

    bool FallFlag = true;

private:
    struct FallGroup {
        int Id;
        std::vector<Chip*> Chips;
    };

    void StartTeleportFall(Cell& cell, int groupId);
    void StartCommonFall(const CellData& data, int groupId);
    void RemoveLandedGroups();

    Cell* GetChildCellToFallFromCurrentNow(const CellData& data) const;
    bool CanFallStraightToCurrent3(const Cell& target) const;
    bool TeleportIsReadyToFillCell(const Cell& target) const;
    bool HasWallBetweenCells(IPoint start, IPoint end, FallType type) const;

    const Grid& _grid;
    std::vector<CellData> _cells;  // In the order of a pass: rows from the bottom, each from the left.
    std::vector<FallGroup> _fallGroups;
};

// Moves a chip by one cell. The chip belongs to its new cell from the start of the step.
class FallChip_LogicProcess final : public LogicProcessTimedBase {
public:
    FallChip_LogicProcess(Cell* fromCell, Cell* toCell, FallReason reason, int groupId);

private:
    static FallSpeedType GetFallType(const Chip& chip, const Cell& toCell);

    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    Cell* _fromCell;
    Cell* _toCell;
    Chip* _chip;
    FallReason _fallReason;
    FallSpeedType _fallSpeedType;
    int _groupId;
};

}  // namespace Kavro::Match3

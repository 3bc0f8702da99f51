// The steps that resolve a match: each cell is hit once, and a match of more than three merges into a bonus.
#pragma once

#include <vector>

#include "match3/engine/matching/MatchInfo.h"
#include "match3/engine/processes/LogicProcess.h"
#include "platform/base/Owner.h"

namespace Kavro {
class Node;
}

namespace Kavro::Match3 {

class Cell;
class HitReasonBase;

// Skipped when a cell of the match has lost its chip.
class HandleMatchBase_LogicProcess : public LogicProcessTimedBase {
protected:
    HandleMatchBase_LogicProcess(MatchInfo matchInfo, float duration)
        : LogicProcessTimedBase(duration), _matchInfo(std::move(matchInfo)) {}

    bool CheckPreconditions() override;

    // Marks the chips as matching and hits their cells.
    void HitCells(const HitReasonBase& hitReason);

    const MatchInfo _matchInfo;
    std::vector<Cell*> _cells;

    // The chips that were matched. By the exit a cell may hold another, which must be left alone.
    std::vector<Chip*> _chips;
};

class HandleMatch3_LogicProcess final : public HandleMatchBase_LogicProcess {
public:
    explicit HandleMatch3_LogicProcess(MatchInfo matchInfo) : HandleMatchBase_LogicProcess(std::move(matchInfo), 0) {}

private:
    void DoOnEnter() override;
    void DoOnExit() override;
};

// Four in line leave a blast, a crossing a star, five in line a lightning.
class HandleMatchMerge_LogicProcess final : public HandleMatchBase_LogicProcess {
public:
    explicit HandleMatchMerge_LogicProcess(MatchInfo matchInfo);

private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    void CreateBonus(Cell* cell);

    std::vector<Handle<Node>> _gos;  // The views of the chips whose copies fly into the bonus.
    Chip* _bonusChip = nullptr;      // Null when no cell could take one.
};

}  // namespace Kavro::Match3

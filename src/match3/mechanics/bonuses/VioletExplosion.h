// A match of violet gems sets off a wave whose reach depends on the match's shape.
#pragma once

#include <vector>

#include "match3/engine/matching/MatchInfo.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Cell;

class VioletExplode_LogicProcess final : public LogicProcessTimedBase {
public:
    explicit VioletExplode_LogicProcess(MatchInfo matchInfo) : _matchInfo(std::move(matchInfo)) {}

    // A band along three, the lines across four, all lines through a cross, and the whole board for five.
    static std::vector<Cell*> GetAffectedCellsByMatchInfo(const MatchInfo& match);

private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;
    void DoOnExit() override;

    int DistanceToMatch(IPoint pos) const;

    MatchInfo _matchInfo;
    std::vector<Cell*> _affectedCells;
};

}  // namespace Kavro::Match3

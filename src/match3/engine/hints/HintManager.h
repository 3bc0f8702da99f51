// The search for possible moves, and the hint that shows the best of them whenever the board rests.
#pragma once

#include <vector>

#include "match3/engine/grid/VisualHolder.h"
#include "match3/engine/matching/MatchInfo.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Hint : public VisualHolder {
public:
    Hint(Match3::Move move, Match3::MatchInfo matchInfo) : Move(move), MatchInfo(std::move(matchInfo)) {}

    const Match3::Move Move;
    const Match3::MatchInfo MatchInfo;  // The match that the move makes.
};

class HintManager {
public:
    void ShowHint();
    void HideHint();

    // Null when there is no move. The same board always gives the same hint, and the level's random source is left
    // alone.
    Hint* GetHint() const;

    // Each move once. With `oneIsEnough` the search stops at the first chip that gives any.
    std::vector<Move> GetAllPossibleMoves(bool oneIsEnough) const;

    // The matches that the board would hold after the move. The board is left as it was.
    std::vector<MatchInfo> GetMatchesAfterMove(Move move) const;

    bool Enabled = false;

private:
    Hint* _hint = nullptr;
};

// These two change nothing: they are there for their twins.

class ShowHint_LogicProcess final : public ImmediateProcessBase {
public:
    explicit ShowHint_LogicProcess(Hint* hint) : _hint(hint) {}

private:
    VisualProcessBase* GetVisualProcess() override;

    Hint* _hint;
};

class HideHint_LogicProcess final : public ImmediateProcessBase {
public:
    explicit HideHint_LogicProcess(Hint* hint) : _hint(hint) {}

private:
    VisualProcessBase* GetVisualProcess() override;

    Hint* _hint;
};

}  // namespace Kavro::Match3

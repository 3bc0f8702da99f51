// The search for possible moves, and the hint that shows the best of them whenever the board rests.
#pragma once

#include <span>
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

class Chip;

// A chip with a partner of its colour at `ShouldBeArranged` makes a line when a chip of that colour at one of the
// `PossibleMoves` moves one cell in its direction: pairs and gaps, in rows and in columns.
struct MovePattern {
    struct Completion {
        IPoint PossibleMove;
        IPoint MoveDirection;
    };
    IPoint ShouldBeArranged;
    std::span<const Completion> Completions;
};

class HintManager {
public:
    void ShowHint();
    void HideHint();

    // Null when there is no move. The same board always gives the same hint, and the level's random source is left
    // alone.
    Hint* GetHint() const;

    // Each move once. With `oneIsEnough` the search stops at the first chip that gives any, and the moves it found are
    // not sifted.
    std::vector<Move> GetAllPossibleMoves(bool oneIsEnough) const;
    // The moves that bring a chip of the chip's colour into line with it and its partner. Pos1 is the chip that moves.
    std::vector<Move> FindSwapPair(const Chip& chip, const MovePattern& pattern) const;
    // The first of moves that swap the same two cells.
    static std::vector<Move> RemoveDuplicateMoves(const std::vector<Move>& moves);
    bool CanBeMatchedWithType(int x, int y, int type) const;

    // The heaviest of the moves, tried in an order shuffled the same way for every list of a length; the first of
    // that order on a tie. `match` is the match it makes.
    Move GetBestMoveForHint(std::vector<Move> moves, MatchInfo& match) const;
    // 2 for a move that makes a match of four or more, 1 for three, 0 for none; `match` is the first match of that
    // weight. The board is left as it was.
    float CalculateMoveWeight(Move move, MatchInfo& match) const;
    // The matches that the board would hold after the move. The board is left as it was.
    std::vector<MatchInfo> GetMatchesAfterMove(Move move) const;
    // Exchanges the two chips in the board's model alone.
    static void Swap(IPoint pos1, IPoint pos2);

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

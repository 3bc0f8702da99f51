#include "match3/engine/hints/HintManager.h"

#include <algorithm>
#include <span>

#include "core/random/RandomUtils.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/input/InputManager.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/matching/MatchManager.h"

namespace Kavro::Match3 {
namespace {

// Where a third chip may stand, seen from the first of a pair, and the way it must go to complete the line.
struct Completion {
    IPoint From;
    IPoint Direction;
};

struct Pattern {
    IPoint Partner;
    std::span<const Completion> Completions;
};

constexpr IPoint Up = IPoint::UP;
constexpr IPoint Down = IPoint::Down;
constexpr IPoint Left = IPoint::LEFT;
constexpr IPoint Right = IPoint::RIGHT;

constexpr Completion PairInRow[] = {{{-2, 0}, Right}, {{-1, -1}, Down}, {{-1, 1}, Up},
                                    {{2, -1}, Down},  {{2, 1}, Up},     {{3, 0}, Left}};
constexpr Completion GapInRow[] = {{{1, -1}, Down}, {{1, 1}, Up}};
constexpr Completion PairInColumn[] = {{{0, -2}, Down},  {{-1, -1}, Right}, {{1, -1}, Left},
                                       {{-1, 2}, Right}, {{1, 2}, Left},    {{0, 3}, Up}};
constexpr Completion GapInColumn[] = {{{-1, 1}, Right}, {{1, 1}, Left}};

constexpr Pattern Patterns[] = {{{1, 0}, PairInRow}, {{2, 0}, GapInRow}, {{0, 1}, PairInColumn}, {{0, 2}, GapInColumn}};

bool CanBeMatchedWithType(const Grid& grid, IPoint pos, int color) {
    const Chip* chip = grid.GetChip(pos);
    return chip && chip->Properties.Color == color && chip->CanBeMatchedNow();
}

void FindSwapPairs(const Grid& grid, const Chip& chip, std::vector<Move>& moves) {
    const int color = chip.Properties.Color;

    for (const Pattern& pattern : Patterns) {
        if (!CanBeMatchedWithType(grid, chip.Pos + pattern.Partner, color)) continue;

        for (const Completion& completion : pattern.Completions) {
            const IPoint from = chip.Pos + completion.From;
            const Move move{from, from + completion.Direction};
            if (!CanBeMatchedWithType(grid, from, color) || CheckSwap(move.Pos1, move.Pos2) != SwapCheck::Allowed)
                continue;
            if (std::ranges::find(moves, move) == moves.end()) moves.push_back(move);
        }
    }
}

int WeightOf(const MatchInfo& match) {
    return match.Type == MatchType::Match3 ? 1 : 2;
}

}  // namespace

void HintManager::ShowHint() {
    if (!Enabled) return;

    HideHint();
    _hint = GetHint();
    if (_hint) Start<ShowHint_LogicProcess>(_hint);
}

void HintManager::HideHint() {
    if (_hint) Start<HideHint_LogicProcess>(std::exchange(_hint, nullptr));
}

Hint* HintManager::GetHint() const {
    std::vector<Move> moves = GetAllPossibleMoves(false);
    if (moves.empty()) return nullptr;

    Move bestMove = moves.front();
    MatchInfo bestMatch;
    int bestWeight = 0;

    // Shuffled, so that the hint does not always point at the top left corner.
    DotNetRandom random(0);
    RandomUtils::Shuffle(moves, random);

    for (const Move move : moves) {
        for (MatchInfo& match : GetMatchesAfterMove(move)) {
            if (WeightOf(match) <= bestWeight) continue;

            bestWeight = WeightOf(match);
            bestMove = move;
            bestMatch = std::move(match);
        }
    }
    return New<Hint>(bestMove, std::move(bestMatch));
}

std::vector<Move> HintManager::GetAllPossibleMoves(bool oneIsEnough) const {
    const Grid& grid = *Core().Grid;

    std::vector<Move> moves;
    for (const Cell* cell : grid.GetAllExistingCells()) {
        if (cell->Chip && cell->Chip->CanBeMatchedNow()) FindSwapPairs(grid, *cell->Chip, moves);
        if (oneIsEnough && !moves.empty()) break;
    }
    return moves;
}

std::vector<MatchInfo> HintManager::GetMatchesAfterMove(Move move) const {
    Cell& cell1 = *Core().Grid->GetCell(move.Pos1);
    Cell& cell2 = *Core().Grid->GetCell(move.Pos2);

    Match3Utils::SwapChips(cell1, cell2);
    std::vector<MatchInfo> matches = Core().MatchManager->GetAllMatchesOnGrid();
    Match3Utils::SwapChips(cell1, cell2);
    return matches;
}

}  // namespace Kavro::Match3

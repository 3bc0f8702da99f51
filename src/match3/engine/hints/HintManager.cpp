/*
 * Finds the swaps that would complete a line and picks one of them to show as a hint. Around each
 * chip that can be matched, four fixed patterns look for a partner of its colour and a third chip
 * one step from completing the line. The candidates are then played out on the board's own model
 * one after another, weighed by the matches that result, and taken back. Showing and hiding only
 * start processes; the hint now on show is the one piece of state kept between calls.
 */
#include "match3/engine/hints/HintManager.h"

#include <algorithm>
#include <iterator>

#include "core/random/RandomUtils.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/input/InputManager.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/matching/MatchManager.h"

namespace Kavro::Match3 {
namespace {

using Completion = MovePattern::Completion;

constexpr IPoint Up = IPoint::UP;
constexpr IPoint Down = IPoint::Down;
constexpr IPoint Left = IPoint::LEFT;
constexpr IPoint Right = IPoint::RIGHT;

// Offsets count from the first chip, with its partner at (1, 0), so the line lacks (-1, 0) or (2,
// 0). The first three entries end on the former and the last three on the latter: {2, -1} moving
// Down lands on (2, 0).
constexpr Completion PairInRow[] = {{{-2, 0}, Right}, {{-1, -1}, Down}, {{-1, 1}, Up},
                                    {{2, -1}, Down},  {{2, 1}, Up},     {{3, 0}, Left}};
constexpr Completion GapInRow[] = {{{1, -1}, Down}, {{1, 1}, Up}};
constexpr Completion PairInColumn[] = {{{0, -2}, Down},  {{-1, -1}, Right}, {{1, -1}, Left},
                                       {{-1, 2}, Right}, {{1, 2}, Left},    {{0, 3}, Up}};
// The partner is at (0, 2), and both entries step into the gap at (0, 1).
constexpr Completion GapInColumn[] = {{{-1, 1}, Right}, {{1, 1}, Left}};

// In the order the search tries them.
constexpr MovePattern Patterns[] = {
    {{1, 0}, PairInRow}, {{2, 0}, GapInRow}, {{0, 1}, PairInColumn}, {{0, 2}, GapInColumn}};

float WeightOf(const MatchInfo& match) {
    switch (match.Type) {
        case MatchType::Match4:
        case MatchType::MatchCross:
        case MatchType::Match5l: return 2;
        case MatchType::Match3: return 1;
        default: return 0;
    }
}

}  // namespace

void HintManager::ShowHint() {
    if (!Enabled) return;

    // Has to come before the search, because the next line overwrites _hint and the old hint would
    // then never get its hide process.
    HideHint();
    _hint = GetHint();
    if (_hint) Start<ShowHint_LogicProcess>(_hint);
}

void HintManager::HideHint() {
    // The field is emptied as the hint is handed over, so a second call starts nothing.
    if (_hint) Start<HideHint_LogicProcess>(std::exchange(_hint, nullptr));
}

Hint* HintManager::GetHint() const {
    std::vector<Move> moves = GetAllPossibleMoves(false);
    // GetBestMoveForHint takes the front of the list, so an empty one must not reach it.
    if (moves.empty()) return nullptr;

    MatchInfo match;
    const Move best = GetBestMoveForHint(std::move(moves), match);
    return New<Hint>(best, std::move(match));
}

std::vector<Move> HintManager::GetAllPossibleMoves(bool oneIsEnough) const {
    const Grid& grid = *Core().Grid;

    // Column by column, each from the top.
    std::vector<Move> moves;
    for (int x = 0; x < grid.Width; ++x) {
        for (int y = 0; y < grid.Height; ++y) {
            const Cell* cell = grid.GetCellSafe({x, y});
            if (!cell || !cell->Chip || !cell->Chip->CanBeMatchedNow()) continue;

            // The patterns look for partners only to the right and below, since a pair is met from
            // its left or top chip.
            for (const MovePattern& pattern : Patterns)
                std::ranges::copy(FindSwapPair(*cell->Chip, pattern), std::back_inserter(moves));
            // Tested after all four patterns of a chip, so the list may hold several moves, even
            // the same swap twice.
            if (oneIsEnough && !moves.empty()) return moves;
        }
    }
    return RemoveDuplicateMoves(moves);
}

std::vector<Move> HintManager::FindSwapPair(const Chip& chip, const MovePattern& pattern) const {
    const IPoint pos = chip.Pos;
    const int color = chip.Properties.Color;
    const IPoint partner = pos + pattern.ShouldBeArranged;
    // A partner place off the board or in a hole simply fails here, so callers need no bounds
    // check.
    if (!CanBeMatchedWithType(partner.X, partner.Y, color)) return {};

    std::vector<Move> moves;
    for (const Completion& completion : pattern.Completions) {
        const IPoint from = pos + completion.PossibleMove;
        if (!CanBeMatchedWithType(from.X, from.Y, color)) continue;
        // Both cells hold chips that may be swapped now, and no wall stands between them.
        const Move move{from, from + completion.MoveDirection};
        if (CheckSwap(move.Pos1, move.Pos2) == SwapCheck::Allowed) moves.push_back(move);
    }
    return moves;
}

std::vector<Move> HintManager::RemoveDuplicateMoves(const std::vector<Move>& moves) {
    std::vector<Move> kept;
    for (const Move move : moves) {
        // Move's equality ignores the order of its ends, so a swap found from either side counts
        // once. The copy that stays keeps its own Pos1.
        if (std::ranges::find(kept, move) == kept.end()) kept.push_back(move);
    }
    return kept;
}

bool HintManager::CanBeMatchedWithType(int x, int y, int type) const {
    const Cell* cell = Core().Grid->GetCellSafe({x, y});
    return cell && cell->Chip && cell->Chip->CanBeMatchedNow() && cell->Chip->Properties.Color == type;
}

Move HintManager::GetBestMoveForHint(std::vector<Move> moves, MatchInfo& match) const {
    // The fallback when no move weighs more than 0; `match` then stays empty.
    Move result = moves.front();
    match = {};
    float bestWeight = 0;

    // Shuffled, so that the hint does not always point at the top left corner.
    DotNetRandom random(0);
    RandomUtils::Shuffle(moves, random);

    for (const Move move : moves) {
        MatchInfo made;
        const float weight = CalculateMoveWeight(move, made);
        // Strictly greater, so the first move in shuffled order wins a tie: weights 1, 2, 2 choose
        // the second.
        if (weight <= bestWeight) continue;
        bestWeight = weight;
        result = move;
        match = std::move(made);
    }
    return result;
}

float HintManager::CalculateMoveWeight(Move move, MatchInfo& match) const {
    float weight = 0;
    // These are the matches of the whole board, not just those touching the swapped cells.
    for (MatchInfo& found : GetMatchesAfterMove(move)) {
        if (WeightOf(found) <= weight) continue;
        weight = WeightOf(found);
        match = std::move(found);
    }
    return weight;
}

std::vector<MatchInfo> HintManager::GetMatchesAfterMove(Move move) const {
    // The swap changes the live grid although the method is const. The second swap must always
    // follow, or the board would keep a move that nobody made.
    Swap(move.Pos1, move.Pos2);
    std::vector<MatchInfo> matches = Core().MatchManager->GetAllMatchesOnGrid();
    Swap(move.Pos1, move.Pos2);
    return matches;
}

void HintManager::Swap(IPoint pos1, IPoint pos2) {
    Match3Utils::SwapChips(*Core().Grid->GetCell(pos1), *Core().Grid->GetCell(pos2));
}

}  // namespace Kavro::Match3

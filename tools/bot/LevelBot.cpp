/*
 * Picks a move for the running level, and for the best style does so by trying each possible swap
 * on the live grid. ChooseBestMove takes one Survey of the open goals, gold and cover colours,
 * then for each move swaps the chips, lets a fresh MoveAppraisal add up the score, and swaps them
 * back. The appraisal follows matches into neighbours and explosions by recursion, with one shared
 * set of hit places to count each chip once. No logic frame runs meanwhile, so chips that would
 * fall in later are not foreseen.
 */
#include "bot/LevelBot.h"

#include <algorithm>
#include <bitset>

#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/hints/HintManager.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/matching/MatchManager.h"
#include "match3/mechanics/bonuses/VioletExplosion.h"
#include "match3/mechanics/jam/JamManager.h"
#include "match3/mechanics/tiles/TileManager.h"
#include "match3/mechanics/timebombs/ChipModelTimeBomb.h"
#include "match3/mechanics/wax/WaxManager.h"

namespace Kavro::Match3 {
namespace {

// What things are worth, in plain chips.
constexpr float GoalUnit = 10;
// The worth of clearing something that is in the way. With GoalUnit at 10, one unit of an open
// goal outweighs three obstacles.
constexpr float Obstacle = 3;
constexpr float LowerRow = 0.15f;  // A match further down stirs more of the board.
// Indexed by the numeric value of BonusType, so the entries must follow the order of that enum.
constexpr float NewBonus[] = {0, 9, 14, 18};

using Places = std::bitset<LevelSide * LevelSide>;

// Numbers the places column by column. Both coordinates must lie in 0 to LevelSide - 1: a larger Y
// would land in the next column, and an index past the end makes the bitset throw.
size_t IndexOf(IPoint pos) {
    return static_cast<size_t>(pos.X * LevelSide + pos.Y);
}

BonusType BonusOf(MatchType type) {
    switch (type) {
        case MatchType::Match4: return BonusType::BLAST;
        case MatchType::MatchCross: return BonusType::STAR;
        case MatchType::Match5l: return BonusType::LIGHTNING;
        default: return BonusType::NONE;
    }
}

// What the bot notes once for each turn.
struct Survey {
    // Keeps plain pointers to goals that the level owns, so a survey must not outlive the choice
    // it was made for. Completed goals are left out and thus add nothing to any score.
    Survey() {
        for (const auto& goal : Core().LevelTasksProgress->Tasks()) {
            if (!goal->IsComplete()) OpenGoals.push_back(goal.get());
        }

        for (const Cell* cell : Core().Grid->GetAllExistingCells()) {
            NoteGoldAt(cell->Pos);
            if (cell->Chip && cell->Chip->Properties.CoverColor != ChipColor::NONE) {
                CoverColors.set(static_cast<size_t>(cell->Chip->Properties.CoverColor));
            }
        }
    }

    // Expects the object's data at its corner cell and marks the whole rectangle from there: a
    // gold bar at (2, 3) that is 2 wide and 1 high marks (2, 3) and (3, 3).
    void NoteGoldAt(IPoint corner) {
        const auto object = Core().LevelStructure.GetChestUndertileObjectData(corner.X, corner.Y);
        if (!object || object->Type != UndertileObjectData::GoldbarType) return;

        for (int x = 0; x < object->Width; ++x) {
            for (int y = 0; y < object->Height; ++y) Gold.set(IndexOf(corner + IPoint{x, y}));
        }
    }

    std::vector<const LevelTaskProgressBase*> OpenGoals;
    Places Gold;
    std::bitset<32> CoverColors;
};

// Adds up what one move would hit, on a board where the move has been made.
class MoveAppraisal {
public:
    explicit MoveAppraisal(const Survey& survey) : _survey(survey), _grid(*Core().Grid) {}

    float Appraise(Move move) {
        for (const MatchInfo& match : Core().MatchManager->GetAllMatchesOnGrid()) AddMatch(match);

        // The chips have already changed places, so the one that left "from" is now at "to".
        // Taking the move both ways covers both chips. An hourglass that goes from row 4 to row 5
        // earns 10, and one that goes up a row costs 10, so a score can be negative.
        for (const auto& [from, to] : {move, Move{move.Pos2, move.Pos1}}) {
            if (_grid.GetChip(to)->Properties.HasHourglass) _score += GoalUnit * static_cast<float>(to.Y - from.Y);
        }
        return _score + LowerRow * static_cast<float>(move.Pos2.Y);
    }

private:
    void AddMatch(const MatchInfo& match) {
        const HitReasonMatch3 reason(0, match);
        for (const IPoint pos : match.Points) AddHit(pos, reason);

        // A violet match is scored by the cells its explosion reaches, and returns before the
        // bonus part, so it earns nothing for a new bonus or for a goal that counts matches.
        if (match.GetHandleStrategy() == MatchHandleStrategy::VIOLET_EXPLODE) {
            AddHits(VioletExplode_LogicProcess::GetAffectedCellsByMatchInfo(match), HitReasonVioletExplosion(0, match));
            return;
        }

        const BonusType bonus = BonusOf(match.Type);
        // A Match4 earns 9 for its BLAST, 40 more for each open goal that wants this bonus, and 30
        // for each that counts the match.
        _score += NewBonus[static_cast<size_t>(bonus)];
        for (const LevelTaskProgressBase* goal : _survey.OpenGoals) {
            if (bonus != BonusType::NONE && goal->GetBonusType() == bonus) _score += 4 * GoalUnit;
            if (goal->CountsMatch(match.Type)) _score += 3 * GoalUnit;
        }
    }

    void AddHits(const std::vector<Cell*>& cells, const HitReasonBase& reason) {
        for (const Cell* cell : cells) AddHit(cell->Pos, reason);
    }

    // Scores one hit and follows what it sets off. The first reason to reach a place decides its
    // worth, and later ones are ignored.
    void AddHit(IPoint pos, const HitReasonBase& reason) {
        const Chip* chip = _grid.GetChip(pos);
        if (!chip || chip->Properties.HasCover || _hit.test(IndexOf(pos))) return;

        // Must be set before the recursion below: two bonuses in each other's reach would
        // otherwise set each other off without end.
        _hit.set(IndexOf(pos));
        _score += WorthToAnyLevel(*chip);
        for (const LevelTaskProgressBase* goal : _survey.OpenGoals) _score += GoalUnit * UnitsFor(*goal, *chip, reason);

        // A layer on top takes the hit alone.
        if (chip->Models().size() > 1) return;
        // Neighbours are hit only from a matchable chip and only for reasons that allow it; the
        // neighbour then decides by itself whether it can be hit from this side.
        if (reason.CanHitNeighboursOfTarget() && chip->IsMatchable()) AddNeighbourHits(pos, reason);
        AddExplosion(*chip);
    }

    void AddNeighbourHits(IPoint pos, const HitReasonBase& reason) {
        for (const Chip* neighbour : _grid.GetAvailableNeigboursWithChip(pos)) {
            if (!neighbour->IsNeighbourHittable(pos, reason)) continue;
            AddHit(neighbour->Pos, HitReasonNeighbourHit(reason, Direction::TOP, pos));
        }
    }

    // Only bonuses already on the board go off here; one that the move creates is paid for in
    // AddMatch. STAR takes its row and column, LIGHTNING all chips of its own colour, and chips
    // caught on the way may explode in turn through AddHit.
    void AddExplosion(const Chip& chip) {
        const IPoint pos = chip.Pos;

        if (chip.Properties.BonusType == BonusType::BLAST) {
            AddHits(_grid.GetCellsInRectOfCenter(pos, 1, 1), HitReasonBlastExplosion(0, pos));
        } else if (chip.Properties.BonusType == BonusType::STAR) {
            const HitReasonStarExplosion reason(0, pos);
            AddHits(_grid.GetCellsOfY(pos.Y), reason);
            AddHits(_grid.GetCellsOfX(pos.X), reason);
        } else if (chip.Properties.BonusType == BonusType::LIGHTNING) {
            const HitReasonLightning reason(0, pos, static_cast<ChipColor>(chip.Properties.Color));
            _grid.ForeachExistingChip([&](const Chip& other) {
                if (other.Properties.Color == chip.Properties.Color) AddHit(other.Pos, reason);
            });
        }
    }

    // The first test that fits decides, so the urgent things stand on top. A time bomb is worth
    // 120 divided by its timer: 40 at 3 and 120 at 1, with lower timers counted as 1 to avoid
    // dividing by zero.
    float WorthToAnyLevel(const Chip& chip) const {
        const ChipProperties& has = chip.Properties;
        if (has.IsTimeBomb()) return 12 * GoalUnit / static_cast<float>(std::max(has.ModelTimeBomb->Timer, 1));
        if (has.HasAddMoves || has.HasPetard) return GoalUnit;
        if (has.HasSimpleSpiderWeb || has.HasMetalSpiderWeb || Core().WaxManager->TunerExists(chip.Pos))
            return 2 * Obstacle;
        if (chip.IsUndestroyable() || has.HasHourglass) return 0;
        // Chips without a colour have to leave here, because the next line uses the colour as an
        // index into 32 bits.
        if (chip.HasAnyBlocker() || !has.HasColor()) return Obstacle;
        return _survey.CoverColors.test(static_cast<size_t>(has.Color)) ? 2 * Obstacle : 1;
    }

    // How far a hit on the chip brings a goal: 1 for a common unit, more for one that is hard to come by.
    float UnitsFor(const LevelTaskProgressBase& goal, const Chip& chip, const HitReasonBase& reason) const {
        const ChipProperties& has = chip.Properties;
        const ChipModelBase& model = *chip.TopModel();
        const IPoint pos = chip.Pos;

        const auto tileUnits = [&] {
            if (!Core().TileManager->TunerTileExists(pos)) return 0.0f;
            return chip.DoHitTunerTileOnDestroy(reason) ? 1.0f : 0.5f;
        };

        switch (goal.Type()) {
            case LevelTaskType::REMOVE_PIECE: return model.IsValidForLevelTask_RemovePiece() ? 0.3f : 0;
            case LevelTaskType::REMOVE_COLOR:
                return model.IsValidForLevelTask_RemoveColorPiece(goal.GetColor()) ? 0.6f : 0;
            // A single chip brings nothing here; AddMatch credits whole matches through
            // CountsMatch.
            case LevelTaskType::REMOVE_LINE: return 0;
            case LevelTaskType::REMOVE_BONUS: return model.GetChipModelBonusType() == goal.GetBonusType() ? 5 : 0;
            case LevelTaskType::REMOVE_ICE: return has.HasIce;
            case LevelTaskType::REMOVE_ARROW: return has.HasArrow ? 2 : has.HasMechanicalClock;
            case LevelTaskType::REMOVE_TILE: return tileUnits();
            case LevelTaskType::REMOVE_GOLDBAR:
                // A chest counts 1.5 whatever lies under it. Otherwise a tile over gold that takes
                // the full hit gives 1.5, and the same tile elsewhere 0.1, so digging beside the
                // gold is worth little.
                return has.IsChest ? 1.5f : tileUnits() * (_survey.Gold.test(IndexOf(pos)) ? 1.5f : 0.1f);
            case LevelTaskType::REMOVE_HOURGLASS: return HourglassesAbove(pos);
            case LevelTaskType::REMOVE_SPIDERWEB: return has.HasSimpleSpiderWeb || has.HasMetalSpiderWeb;
            case LevelTaskType::REMOVE_WAX: return Core().WaxManager->TunerExists(pos);
            case LevelTaskType::SPREAD_JAM:
                return reason.NeedAddJam() && chip.IsValidForSpreadJamToMe() && !Core().JamManager->JamExists(pos);
            case LevelTaskType::REMOVE_OWL: return has.HasOwl ? 2 : 0;
            case LevelTaskType::REMOVE_BLACK_STONE: return has.IsBlackStone ? 3 : 0;
            case LevelTaskType::ROAD: return has.IsLizardMove ? 2 : IsOnRoad(pos) && !chip.IsValidForLizardMoveSwap();
            case LevelTaskType::REMOVE_TOAD: return has.IsToad ? 3 : 0;
            case LevelTaskType::BOOK_SHELF: return has.HasBookShelf ? 1.5f : 0;
            case LevelTaskType::DICE: return has.HasDice ? 2 : 0;
            case LevelTaskType::FLOWER: return has.HasFlower ? 1.5f : 0;
            case LevelTaskType::FISH: return has.HasFish ? 1.5f : has.HasFishBox ? 0.6f : 0;
        }
        return 0;
    }

    float HourglassesAbove(IPoint pos) const {
        float count = 0;
        // Compares before it decrements, so from row 3 it looks at rows 2, 1 and 0, and from row 0
        // at none. The position is a copy.
        while (pos.Y-- > 0) {
            const Chip* chip = _grid.GetChip(pos);
            if (chip && chip->Properties.HasHourglass) ++count;
        }
        return count;
    }

    static bool IsOnRoad(IPoint pos) { return Core().LevelStructure.GetTunerRoad(pos.X, pos.Y) != 0; }

    const Survey& _survey;
    const Grid& _grid;
    Places _hit;
    float _score = 0;
};

}  // namespace

std::optional<Move> LevelBot::ChooseMove() {
    switch (_style) {
        case BotStyle::best: return ChooseBestMove();
        case BotStyle::hint: {
            if (const Hint* hint = Core().HintManager->GetHint()) return hint->Move;
            return std::nullopt;
        }
        case BotStyle::random: {
            const std::vector<Move> moves = Core().HintManager->GetAllPossibleMoves(false);
            if (moves.empty()) return std::nullopt;
            // The product is cut down to an index, 0.5 of 7 moves giving 3. The remainder keeps it
            // in range even if the product should reach the size.
            return moves[static_cast<size_t>(_random.NextDouble() * static_cast<double>(moves.size())) % moves.size()];
        }
    }
    return std::nullopt;
}

std::optional<Move> LevelBot::ChooseBestMove() {
    const Survey survey;
    std::optional<Move> bestMove;
    float bestScore = 0;

    for (const Move move : Core().HintManager->GetAllPossibleMoves(false)) {
        Cell& cell1 = *Core().Grid->GetCell(move.Pos1);
        Cell& cell2 = *Core().Grid->GetCell(move.Pos2);

        // Changes the real grid, so nothing may leave the loop body before the second swap has put
        // the chips back.
        Match3Utils::SwapChips(cell1, cell2);
        // The random fraction also lets moves that score nearly the same trade places. One number
        // is drawn for each move, so the order of the moves affects what a seed leads to.
        const float score = MoveAppraisal(survey).Appraise(move) + static_cast<float>(_random.NextDouble());
        Match3Utils::SwapChips(cell1, cell2);

        // The first move is taken whatever its score, which matters when all scores are negative.
        if (bestMove && score <= bestScore) continue;
        bestMove = move;
        bestScore = score;
    }
    return bestMove;
}

}  // namespace Kavro::Match3

/*
 * Decides once, as the level loads, whether a prize piece drops and onto which chip, then follows
 * that chip until it is collected. The odds choose between three finders: the exact middle, a chip
 * of an easy match, or an obstacle. The chosen chip is kept as the target, checked again at game
 * start and handed to the screen, which queues the arrival. Collecting clears the target and sets
 * a flag in the game statistics, so the two together tell whether a piece has dropped. The two
 * logic processes time the flights and change the model at their start or end.
 */
#include "match3/mechanics/prize/PrizePieceManager.h"

#include <algorithm>

#include "core/random/RandomUtils.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/hints/HintManager.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/mechanics/common/Elements.h"
#include "match3/mechanics/pets/MatesManager.h"

namespace Kavro::Match3 {

namespace {

constexpr IPoint BoardCenter{4, 4};

// The chips of the move's best match, wherever they stand before it.
std::vector<Chip*> GetMatchedChipsForMove(Move move) {
    const std::vector<MatchInfo> matches = Core().HintManager->GetMatchesAfterMove(move);
    if (matches.empty()) return {};

    std::vector<Chip*> chips;
    // The best match is the one with the highest Type; among equals the first wins.
    for (const IPoint pos : std::ranges::max_element(matches, {}, &MatchInfo::Type)->Points) {
        // The points describe the board after the swap, but the grid still holds it before. For a
        // swap of (2, 3) and (3, 3), a match point at (3, 3) therefore reads the chip at (2, 3).
        chips.push_back(Core().Grid->GetChip(pos == move.Pos1 ? move.Pos2 : pos == move.Pos2 ? move.Pos1 : pos));
    }
    return chips;
}

}  // namespace

Chip* PrizePieceHelper::FindChipInitial() {
    const Grid& grid = *Core().Grid;
    const IRect& used = grid.Bounds;
    // Passes only when the used area lies evenly within the grid. With a width of 9, columns 1 to
    // 7 add up to 8 and pass, while 0 to 7 add up to 7 and fail.
    if (used.MinX + used.MaxX != grid.Width - 1 || used.MinY + used.MaxY != grid.Height - 1) return nullptr;

    Chip* chip = grid.GetChip(BoardCenter);
    return chip && chip->CanAddPrizePiece(PrizePieceFlow::EasyStrict) ? chip : nullptr;
}

Chip* PrizePieceHelper::FindChipEasy() {
    const auto canMatchFreely = [](const Chip* chip) { return chip->CanAddPrizePiece(PrizePieceFlow::Easy); };

    std::vector<Chip*> candidates;
    for (const Move move : Core().HintManager->GetAllPossibleMoves(false)) {
        const std::vector<Chip*> chips = GetMatchedChipsForMove(move);
        // One unsuitable chip rules out its whole match. A move without matches gives an empty
        // list, which passes the test but adds nothing. A chip may be added by several moves,
        // which does not affect the search for the nearest.
        if (std::ranges::all_of(chips, canMatchFreely)) candidates.insert(candidates.end(), chips.begin(), chips.end());
    }
    // The looser test above covers the whole match; the chip that carries the piece must also pass
    // the strict one.
    std::erase_if(candidates, [](const Chip* chip) { return !chip->CanAddPrizePiece(PrizePieceFlow::EasyStrict); });

    const auto nearest = std::ranges::min_element(
        candidates, {}, [](const Chip* chip) { return IPoint::Distance(chip->Pos, BoardCenter); });
    return nearest != candidates.end() ? *nearest : nullptr;
}

Chip* PrizePieceHelper::FindChipHard() {
    const auto chips =
        Core().Grid->GetChipsByFunc([](const Chip& chip) { return chip.CanAddPrizePiece(PrizePieceFlow::Hard); });
    HashRandom random(Core().Context->Seed);
    return chips.empty() ? nullptr : RandomUtils::GetRandomElementFromList(random, chips);
}

void PrizePieceManager::OnLevelLoaded() {
    if (IsFeatureAllowed() && IsLevelStructureAllowed() && !Core().MatesManager->AnyExists())
        _targetChip = GeneratePrizeChip();
}

bool PrizePieceManager::IsFeatureAllowed() const {
    return _odds.IsAllowed;
}

// A pet would take the panel's place, and a web could swallow the chip.
bool PrizePieceManager::IsLevelStructureAllowed() const {
    const ILevelStructure& level = Core().LevelStructure;
    return !level.GetChargingCatData() && level.GetSimpleSpiderWebCount() == 0 && level.GetMetalSpiderWebCount() == 0 &&
           level.GetSpiderCount() == 0;
}

// A finder that returns null means no piece in this level: there is no second try with another
// finder.
Chip* PrizePieceManager::GeneratePrizeChip() const {
    if (_odds.NeverDropped) return PrizePieceHelper::FindChipInitial();

    HashRandom random(Core().Context->Seed);
    // With a chance of 0.3, a draw of 0.25 goes on and a draw of 0.3 gives up.
    if (random.NextDouble() >= _odds.DropChance) return nullptr;

    const bool isHard = _odds.IsHardLevelCompleted && random.NextDouble() < _odds.ConvertBlockerChance;
    return isHard ? PrizePieceHelper::FindChipHard() : PrizePieceHelper::FindChipEasy();
}

void PrizePieceManager::OnGameStart() {
    // The forced first move may have replaced the chip since it was chosen.
    if (_targetChip && !_targetChip->TopModel()) _targetChip = nullptr;
    if (_targetChip) Core().Screen->EnqueueShowPrizePiece(_targetChip);
}

bool PrizePieceManager::PrizePieceDropped() const {
    // Collecting clears the target, so from then on the flag keeps this true.
    return _targetChip || Core().GameStatistics->PrizePieceCollected;
}

void PrizePieceManager::CollectPrizePiece() {
    // Clears and tests the target in one step, so a second call changes nothing, and a call
    // without a piece never sets the flag.
    if (std::exchange(_targetChip, nullptr)) Core().GameStatistics->PrizePieceCollected = true;
}

ActivatePrizePiece_LogicProcess::ActivatePrizePiece_LogicProcess(Chip* targetChip)
    : LogicProcessTimedBase(Timings::PrizePieceFlightShowDuration), _targetChip(targetChip) {}

void ActivatePrizePiece_LogicProcess::DoOnEnter() {
    // The same chip is unpinned on exit, so it has to outlive the flight.
    Pin(*_targetChip);
}

void ActivatePrizePiece_LogicProcess::DoOnExit() {
    Unpin(*_targetChip);
    RequestSettle();
}

CollectPrizePiece_LogicProcess::CollectPrizePiece_LogicProcess(Chip* chip)
    : LogicProcessTimedBase(Timings::PrizePieceFlightTotalDuration), _chip(chip) {}

void CollectPrizePiece_LogicProcess::DoOnEnter() {
    // Counted as the flight starts, so a level that ends before the landing still has the piece.
    Core().PrizePieceManager->CollectPrizePiece();
}

}  // namespace Kavro::Match3

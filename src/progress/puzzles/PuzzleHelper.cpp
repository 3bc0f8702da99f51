/*
 * Works out which puzzle comes next, how many pieces the player can still use, and what the
 * puzzles window shows. Puzzles never offered come first, in design order; after them the list is
 * cycled through, if the settings enable it, up to a limit per week. The piece counts and the hard
 * level reward build on that choice, since pieces are worth giving only while a puzzle can take
 * them. Everything is computed from the design data and the progress on each call, and only the
 * function that advances the cycle index changes the progress.
 */
#include "progress/puzzles/PuzzleHelper.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "core/utils/Parsing.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"

namespace Kavro::PuzzleHelper {

namespace {

constexpr int PiecesInPuzzle = PuzzlesState::GetMaxPuzzlePiecesCount();

bool IsCyclingEnabled(const GameData& gameData) {
    return CommonUtils::GetBool(gameData.Templates().GetGameSetting(GameSettingId::IsPuzzlesCyclingEnabled));
}

// The week is the seven days that follow the offer, not a calendar week.
bool WasOfferedThisWeek(const PuzzleState& puzzle) {
    return !TimeHelper::IsPeriodExpired(puzzle.OfferedTimestamp, 7 * TimeHelper::DAY_IN_S);
}

std::optional<std::string> GetNextPuzzleId(const GameData& gameData, const PlayerProgress& progress) {
    const std::optional<std::string> incomplete = GetNextIncompletePuzzleId(gameData, progress);
    return incomplete ? incomplete : GetNextCycledPuzzleId(gameData, progress);
}

}  // namespace

std::vector<const PuzzleTemplate*> GetPuzzlesSortedByOrder(const GameData& gameData) {
    std::vector<const PuzzleTemplate*> puzzles;
    for (const PuzzleTemplate& puzzle : gameData.Templates().GetAllPuzzleTemplates()) puzzles.push_back(&puzzle);
    // A stable sort keeps puzzles of equal Order as the design data lists them. The cycle index is
    // a position in this list, so changing the order also changes which puzzle it points to.
    std::ranges::stable_sort(puzzles, {}, &PuzzleTemplate::Order);
    return puzzles;
}

int GetHeldPiecesCount(const PlayerProgress& progress) {
    return progress.Items.GetItemCount(Constants::PuzzlePieceItemId);
}

bool HasActivePuzzle(const PlayerProgress& progress) {
    return progress.PuzzlesState.ActivePuzzleId.has_value();
}

// Also true when there is no active puzzle, in the sense that no place is waiting for a piece.
// Callers that need a real puzzle must ask HasActivePuzzle as well.
bool IsActivePuzzleFullyAssembled(const PlayerProgress& progress) {
    return !HasActivePuzzle(progress) || progress.PuzzlesState.ActivePuzzleAssembledPiecesCount >= PiecesInPuzzle;
}

// Counts pieces in hand as if they were placed: in a puzzle of 9, 6 placed and 3 held are enough.
bool CanActivePuzzleBeComplete(const PlayerProgress& progress) {
    return HasActivePuzzle(progress) &&
           GetHeldPiecesCount(progress) + progress.PuzzlesState.ActivePuzzleAssembledPiecesCount >= PiecesInPuzzle;
}

std::optional<std::string> GetNextIncompletePuzzleId(const GameData& gameData, const PlayerProgress& progress) {
    for (const PuzzleTemplate* puzzle : GetPuzzlesSortedByOrder(gameData)) {
        const PuzzleState* state = progress.PuzzlesState.GetPuzzleState(puzzle->Id);
        // What counts is the offer, not completion: a puzzle that was offered once is passed over
        // here even if it was never finished.
        if (!state || state->OfferedTimes == 0) return puzzle->Id;
    }
    return std::nullopt;
}

std::optional<std::string> GetNextCycledPuzzleId(const GameData& gameData, const PlayerProgress& progress) {
    const std::vector<const PuzzleTemplate*> puzzles = GetPuzzlesSortedByOrder(gameData);
    // The test for an empty list also protects the remainder below from a division by zero.
    if (puzzles.empty() || !IsCyclingEnabled(gameData) || !CanNextCycledPuzzleBeOfferedNow(gameData, progress))
        return std::nullopt;
    // The remainder keeps a saved index valid when the design data has shrunk: index 7 with 5
    // puzzles gives position 2.
    return puzzles[static_cast<std::size_t>(progress.PuzzlesState.NextCycledPuzzleIndex) % puzzles.size()]->Id;
}

void IncrementNextCyledPuzzleIndex(const GameData& gameData, PlayerProgress& progress) {
    const int count = static_cast<int>(gameData.Templates().GetAllPuzzleTemplates().size());
    int& index = progress.PuzzlesState.NextCycledPuzzleIndex;
    // Wraps round at the end: with 5 puzzles, 4 goes to 0. A saved index of 7 goes to 3, the
    // position after the 2 that GetNextCycledPuzzleId reads from it.
    if (count > 0) index = (index + 1) % count;
}

bool CanNextCycledPuzzleBeOfferedNow(const GameData& gameData, const PlayerProgress& progress) {
    const int limit =
        CommonUtils::GetInt(gameData.Templates().GetGameSetting(GameSettingId::MaxPuzzlesCyclingActivatedInWeek));
    // Counts every puzzle offered within the week, first offers included. With a limit of 2, one
    // recent offer leaves room for another and two do not.
    return std::ranges::count_if(progress.PuzzlesState.GetPuzzlesStates(), WasOfferedThisWeek) < limit;
}

bool AnyCycledPuzzlesOfferedThisWeek(const PlayerProgress& progress) {
    return std::ranges::any_of(progress.PuzzlesState.GetPuzzlesStates(), [](const PuzzleState& puzzle) {
        // The first offer is the fresh one, so a count of 2 or more means that the puzzle has come
        // round again.
        return puzzle.OfferedTimes >= 2 && WasOfferedThisWeek(puzzle);
    });
}

// Stays false until a repeated puzzle has been offered within the week, however many fresh ones
// there were, so the first run through the puzzles is not held back by the limit.
bool MaxPuzzlesCountWasOfferedThisWeek(const GameData& gameData, const PlayerProgress& progress) {
    return IsCyclingEnabled(gameData) && AnyCycledPuzzlesOfferedThisWeek(progress) &&
           !CanNextCycledPuzzleBeOfferedNow(gameData, progress);
}

bool ArePuzzlesInLockdown(const GameData& gameData, const PlayerProgress& progress) {
    // Lockdown means that pieces have nowhere to go: no open place now and no puzzle to follow. A
    // fully assembled puzzle with a successor is not in lockdown.
    return IsActivePuzzleFullyAssembled(progress) && !GetNextPuzzleId(gameData, progress);
}

bool ArePuzzlesActiveAndCanBeCollected(const GameData& gameData, const PlayerProgress& progress) {
    return progress.PuzzlesState.GetIsUnlocked() && !ArePuzzlesInLockdown(gameData, progress);
}

int MaxRequiredPiecesCount(const GameData& gameData, const PlayerProgress& progress) {
    if (!ArePuzzlesActiveAndCanBeCollected(gameData, progress)) return 0;

    // With no active puzzle there are no places to fill, so the result is 0 even when a next
    // puzzle is available.
    const int emptyPlaces =
        HasActivePuzzle(progress) ? PiecesInPuzzle - progress.PuzzlesState.ActivePuzzleAssembledPiecesCount : 0;
    // Pieces in hand already have a place waiting: with 9 places, 5 filled and 1 held, 3 more are
    // wanted. Holding 3 for 2 open places gives -1, which is logged and returned as 0.
    const int wanted = emptyPlaces - GetHeldPiecesCount(progress);
    if (wanted < 0) GameLogger::LogWarning(fmt::format("MaxRequiredPiecesCount less than 0: {}", wanted));
    return std::max(wanted, 0);
}

Reward GetRewardForHardLevel(const GameData& gameData, const PlayerProgress& progress) {
    const TemplatesData& templates = gameData.Templates();
    const int wanted =
        progress.PuzzlesState.GetIsUnlocked() ? MaxRequiredPiecesCount(gameData, progress) : PiecesInPuzzle;
    if (wanted < 1)
        return CommonUtils::GetReward(templates.GetGameSetting(GameSettingId::HardLevelRewardPuzzlesLockdown));

    Reward pieces = CommonUtils::GetReward(templates.GetGameSetting(GameSettingId::HardLevelRewardPuzzles));
    // Cuts the reward to what can be used: a setting of 5 with 3 wanted gives 3.
    pieces.Count = std::min(pieces.Count, wanted);
    return pieces;
}

OrderedMap<std::string, PuzzleVisibleState> GetPuzzlesInWindowVisibleStates(const GameData& gameData,
                                                                            const PlayerProgress& progress,
                                                                            int maxVisibleCount) {
    OrderedMap<std::string, PuzzleVisibleState> visible;
    if (const auto& active = progress.PuzzlesState.ActivePuzzleId) visible.emplace(*active, PuzzleVisibleState::Active);
    // When the cycle has come round to the active puzzle, that entry stays and there is no next one.
    if (const auto next = GetNextPuzzleId(gameData, progress)) visible.emplace(*next, PuzzleVisibleState::Next);

    // A copy, so filtering and sorting leave the saved states as they are. The active and next
    // puzzles are dropped because they already have their entries.
    std::vector<PuzzleState> old = progress.PuzzlesState.GetPuzzlesStates();
    std::erase_if(old, [&](const PuzzleState& puzzle) { return visible.contains(puzzle.Id); });
    std::ranges::stable_sort(old, {}, &PuzzleState::OfferedTimestamp);

    // Only the active puzzle takes up room; the next one is shown on top of the maximum.
    const int room = maxVisibleCount - (HasActivePuzzle(progress) ? 1 : 0);
    // The list is sorted oldest first, so skipping from the front keeps the latest offers. With a
    // maximum of 5, an active puzzle and 6 old ones, room is 4 and hidden is 2, so positions 2 to
    // 5 are shown. With no room at all, the loop does not run.
    const auto hidden = std::max<std::ptrdiff_t>(std::ssize(old) - room, 0);
    for (std::ptrdiff_t i = hidden; i < std::ssize(old); ++i) {
        // The oldest puzzle shown is greyed only when others were left out before it; in the
        // example above that is position 2. When all fit, none is greyed.
        visible.emplace(old[i].Id, hidden > 0 && i == hidden ? PuzzleVisibleState::OldGreyed : PuzzleVisibleState::Old);
    }
    return visible;
}

}  // namespace Kavro::PuzzleHelper

/*
 * Moves the puzzles feature through its steps: unlock, activate, assemble, complete. Each command
 * states its preconditions apart from the change itself, and Execute relies on them having been
 * met. Assembling moves pieces from the player's items into the active puzzle, and completing pays
 * the reward and frees the place for the next activation. The choice of the next puzzle is left to
 * PuzzleHelper.
 */
#include "progress/puzzles/PuzzleCommands.h"

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/TownChecks.h"
#include "progress/items/RewardHelper.h"
#include "progress/puzzles/PuzzleHelper.h"

namespace Kavro {

Preconditions UnlockPuzzlesCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::PuzzlesLocked, context.Progress)};
}

void UnlockPuzzlesCommand::Execute(const CommandContext& context) const {
    context.Progress.PuzzlesState.SetIsUnlocked(true);
}

Preconditions ActivateNextPuzzleCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::PuzzlesUnlocked, context.Progress),
            Require(RequirementChecks::NoActivePuzzle, context.Progress)};
}

void ActivateNextPuzzleCommand::Execute(const CommandContext& context) const {
    const auto& [managers, gameData, progress] = context;
    // GetNextCycledPuzzleId checks the weekly limit by itself, so this line matters for puzzles
    // never offered before: without it, one newly added to the design data would be activated even
    // after the week's limit was reached.
    if (PuzzleHelper::MaxPuzzlesCountWasOfferedThisWeek(gameData, progress)) return;

    if (const auto fresh = PuzzleHelper::GetNextIncompletePuzzleId(gameData, progress)) {
        progress.PuzzlesState.ActivatePuzzle(fresh);
    } else if (const auto cycled = PuzzleHelper::GetNextCycledPuzzleId(gameData, progress)) {
        // The id is already held in `cycled`, so moving the index on does not change which puzzle
        // is activated. The index moves only for cycled puzzles; a fresh one leaves it alone.
        PuzzleHelper::IncrementNextCyledPuzzleIndex(gameData, progress);
        progress.PuzzlesState.ActivatePuzzle(cycled);
    }
}

Preconditions AssemblePiecesToActivePuzzleCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::PuzzlesUnlocked, context.Progress),
            Require(RequirementChecks::HasActivePuzzle, context.Progress),
            Require(RequirementChecks::ActivePuzzleIsNotFullyAssembled, context.Progress)};
}

void AssemblePiecesToActivePuzzleCommand::Execute(const CommandContext& context) const {
    PuzzlesState& puzzles = context.Progress.PuzzlesState;

    if (const int held = PuzzleHelper::GetHeldPiecesCount(context.Progress); held > 0) {
        const int used = puzzles.AssemblePiecesToActivePuzzle(held);
        // Takes away only what the puzzle state reports as used: with 5 held and 3 used, the delta
        // is -3 and 2 stay with the player.
        context.Progress.Items.SetDelta(Constants::PuzzlePieceItemId, -used, ItemChangeReasonType::AssemblePuzzle);
    }

    // Read after the pieces have gone in, so the check sees the new count. The loop number starts
    // at 0: a puzzle offered for the first time reports 0, for the third time 2.
    const PuzzleState* puzzle = puzzles.GetActivePuzzleState();
    if (puzzle && puzzles.IsActivePuzzleCanBeAssembled()) {
        Analytics().SendEvent({"puzzleAssemble", {{"puzzle", puzzle->Id}, {"loop", puzzle->OfferedTimes - 1}}},
                              AnalyticsApiTypes::Standard);
    }
}

Preconditions CompleteActivePuzzleCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::PuzzlesUnlocked, context.Progress),
            Require(RequirementChecks::HasActivePuzzle, context.Progress),
            Require(RequirementChecks::ActivePuzzleIsFullyAssembled, context.Progress)};
}

void CompleteActivePuzzleCommand::Execute(const CommandContext& context) const {
    const auto& [managers, gameData, progress] = context;

    // A puzzle that has left the design data pays nothing, but still makes way for the next.
    if (const PuzzleTemplate* puzzle = gameData.Templates().GetPuzzleTemplate(*progress.PuzzlesState.ActivePuzzleId)) {
        RewardHelper::ApplyRewards(progress, gameData, puzzle->Rewards,
                                   ItemChangeReason::WithSource(ItemChangeReasonType::Puzzle, puzzle->Id));
    }
    // Has to come after the reward, which is looked up by the id of the puzzle that is still
    // active.
    progress.PuzzlesState.CompleteActivePuzzle();
}

}  // namespace Kavro

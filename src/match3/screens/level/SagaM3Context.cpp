/*
 * Settles what a saga level's win pays and where the player goes after any result. A win is paid
 * and applied in OnLevelWon, while the board is still up; a loss or an exit is applied in
 * OnLevelFinished, as the level is left. Popups that belong to the level go into its action queue,
 * while briefings for later are queued for the town. The building where the level was started is
 * the fallback when the caller names none.
 */
#include "match3/screens/level/SagaM3Context.h"

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/level/LevelResult.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/mechanics/prize/PrizePieceManager.h"
#include "match3/screens/briefing/BriefingPopupAction.h"
#include "match3/screens/level/LevelActions.h"
#include "match3/screens/level/Match3State.h"
#include "match3/screens/level/PrizePieceRewards.h"
#include "progress/PlayerProgress.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/items/BoosterHelper.h"
#include "progress/levels/LevelCommands.h"
#include "progress/puzzles/PuzzleCommands.h"
#include "progress/puzzles/PuzzleHelper.h"
#include "progress/town/BuildingsHelper.h"
#include "progress/town/NextAfterWin.h"
#include "session/GameSession.h"
#include "town/levels/FinishMatch3Command.h"
#include "ui/windows/UiManager.h"

namespace Kavro::Match3 {
namespace {

// The one way in which a level's result reaches the progress, for a win and for a loss alike.
void ApplyResult(GameSession& session, const LevelResult& result, std::vector<Reward> rewards) {
    session.CommandProcessor().Execute(FinishMatch3Command(result, std::move(rewards)));
}

std::vector<Reward> DrawWinRewards(const GameData& gameData, PlayerProgress& progress, const std::string& buildingId) {
    std::vector<Reward> rewards = BuildingsHelper::GetCurrentRewardInBuilding(gameData, progress, buildingId);

    const float chance = CollectionHelper::GetBuildingCollectionItemRewardProbability(gameData, progress, buildingId);
    // A draw below the chance brings an item: at 0.25, a draw of 0.2 does and 0.3 does not. The
    // number is drawn even when the chance is 0, so the progress's generator advances on every
    // win.
    if (progress.Random->NextDouble() < chance) {
        if (const auto element = CollectionHelper::GetBuildingCollectionItemReward(gameData, progress, buildingId))
            rewards.push_back(*element);
    }
    return rewards;
}

// Returns the level's own rewards, without those that the prize repeats.
std::vector<Reward> PayPrizePiece(GameSession& session, const std::string& buildingId,
                                  std::span<const Reward> rewards) {
    PrizePieceManager& prizePiece = *Core().PrizePieceManager;
    const std::vector<Reward> prize =
        PrizePieceHelper::GenerateRewards(session.GameData, session.PlayerProgress(), prizePiece, buildingId, rewards);
    std::vector<Reward> replaced =
        PrizePieceHelper::ReplaceWinRewards(session.GameData, prizePiece, buildingId, rewards);

    // The prize is paid by its own command and before its popup is queued, so the payment does not
    // hang on the popup being shown. Only the level's own rewards are returned, which keeps the
    // caller from applying the prize a second time.
    session.CommandProcessor().Execute(ApplyPrizePieceRewardCommand(prize));
    EnqueueLevelAction<PrizePieceGetRewardPopupAction>(session, prize);
    return replaced;
}

void AnnouncePuzzlePiece(GameSession& session) {
    const PlayerProgress& progress = session.PlayerProgress();
    // Unlocking comes before activating, and a puzzle is activated only if none is active yet. The
    // popup's reward is looked up after both, so it reflects the puzzle they leave active.
    session.CommandProcessor().TryExecute(UnlockPuzzlesCommand());
    if (!PuzzleHelper::HasActivePuzzle(progress)) session.CommandProcessor().TryExecute(ActivateNextPuzzleCommand());

    EnqueueLevelAction<Match3WinPuzzlePopupAction>(session,
                                                   PuzzleHelper::GetRewardForHardLevel(session.GameData, progress));
}

}  // namespace

// The very first level has its tutorial instead.
bool SagaM3Context::ShowStartTaskPanelOnStart() const {
    // One difference is enough to show the panel: level 0 of the saga group without a cycle goes
    // without it, but the same level with a cycle set has it.
    return LevelInfo.LevelId != 0 || LevelInfo.LevelGroup != Constants::SAGA_GROUP_ID || LevelInfo.Cycle.has_value();
}

bool SagaM3Context::IsTrickUnlocked(const PlayerProgress& progress, const GameData& gameData, TrickId trickId) const {
    return TrickHelper::IsSagaTrickUnlocked(progress, gameData, LevelInfo.LevelId, trickId);
}

// The attempt is counted on the level that the building holds, so that it is saved.
std::unique_ptr<BaseCommand> SagaM3Context::CreateStartCommand(GameSession& session) const {
    auto heldLevel = session.PlayerProgress().Buildings.GetMatch3Level(_startedFromBuildingId);
    // If the building holds no level, the command gets a copy of the context's own, so it is never
    // given a null level.
    return std::make_unique<StartMatch3Command>(heldLevel ? heldLevel : std::make_shared<Kavro::LevelInfo>(LevelInfo),
                                                SelectedBoosters);
}

WinUIBase& SagaM3Context::GetWinUI(GameSession& session) const {
    return UiManager::GetOrCreateUi<SagaWinUI>(session);
}

void SagaM3Context::OnLevelWon(GameSession& session, const LevelResult& result) {
    const BuildingState& building = BuildingsHelper::GetBuildingOfLevel(session.PlayerProgress(), LevelInfo);

    // Drawn before the result is applied at the end, so the building's reward is the one for the
    // level just won and not for whatever follows it.
    std::vector<Reward> rewards = DrawWinRewards(session.GameData, session.PlayerProgress(), building.Id);
    // The popup and the result below both use the list that comes back, so the player is shown the
    // same level rewards that are paid.
    if (result.Statistics->PrizePieceCollected) rewards = PayPrizePiece(session, building.Id, rewards);
    if (Core().LevelStructure.IsHardLevel()) AnnouncePuzzlePiece(session);

    // The popup gets the building's address, not a copy, so that entry of the progress has to stay
    // in place until the popup is done with it.
    EnqueueLevelAction<Match3WinPopupAction>(session, GetWinUI(session), &building, rewards);
    // Has to come after the popup is queued, because the rewards are moved out here.
    ApplyResult(session, result, std::move(rewards));
}

void SagaM3Context::OnLevelFinished(GameSession& session, const LevelResult& result,
                                    std::optional<std::string> buildingId, bool playNextLevelAfterExit) {
    // A loss or an exit always goes through the choice of what is next; a win does so only when
    // the player wants to play on. Otherwise a won level queues no briefing and leads to the
    // building that was passed in.
    if (!result.IsWon() || playNextLevelAfterExit)
        buildingId = HandleLevelFinished(session, result, buildingId.value_or(_startedFromBuildingId));
    // A win was already applied in OnLevelWon. Coming after the choice above, this also means that
    // the lives were counted there before the loss was applied.
    if (!result.IsWon()) ApplyResult(session, result, {});

    // An empty id keeps the player on the level's screen, as when the briefing has opened over it.
    // If that briefing closes without a start, Match3State takes the player back to the building.
    if (buildingId) ReturnToBuilding(session, *buildingId);
}

std::optional<std::string> SagaM3Context::HandleLevelFinished(GameSession& session, const LevelResult& result,
                                                              const std::string& currentBuildingId) {
    const PlayerProgress& progress = session.PlayerProgress();

    switch (result.Result) {
        case Match3GameResult::GameOn: return std::nullopt;

        case Match3GameResult::PlayerExit: return currentBuildingId;

        case Match3GameResult::PlayerLose:
            // With a life left and the intro tutorial done, the next try is offered right here.
            // Otherwise the briefing is queued for the town, and the returned id sends the player
            // there.
            if (progress.LivesState.GetCurrentLives() > 0 && progress.TutorialsState.IntroTutorialLevelCompleted) {
                Analytics().SetVar(AnalyticsVar::BriefingPopupSource, AnalyticsVar::SourceM3);
                BriefingUI::Open(session, currentBuildingId);
                return std::nullopt;
            }
            QueueInTown<BriefingImmediatePopupAction>(session, currentBuildingId);
            return currentBuildingId;

        case Match3GameResult::PlayerWin: break;
    }

    // OnLevelWon has applied the win by now, so the choice is made on progress that includes it.
    // With no next briefing, the town shows the current building.
    const auto next = DecideNextAfterWin(session.GameData, progress, currentBuildingId).BriefingBuildingId;
    if (next) QueueInTown<BriefingPopupAction>(session, *next);
    return next.value_or(currentBuildingId);
}

}  // namespace Kavro::Match3

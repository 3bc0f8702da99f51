#include "town/levels/FinishMatch3Command.h"

#include "core/Constants.h"
#include "core/events/GlobalEventManager.h"
#include "gamedata/GameData.h"
#include "gamedata/levels/ILevelStructure.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "platform/base/Reset.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/items/RewardHelper.h"
#include "progress/puzzles/PuzzleHelper.h"
#include "progress/town/BuildingsHelper.h"
#include "progress/town/TownEvents.h"

namespace Kavro {

namespace {

const ResetRegistration reset(ResetPhase::Game, [] { LevelWinHooks::Instance() = {}; });

}  // namespace

LevelWinHooks& LevelWinHooks::Instance() {
    static LevelWinHooks hooks;
    return hooks;
}

void FinishMatch3Command::Execute(const CommandContext& context) const {
    PlayerProgress& progress = context.Progress;
    const Match3GameResult result = _gameStatistics.GameResultState;
    const bool isWin = result == Match3GameResult::PlayerWin;

    const LevelWinHooks& hooks = LevelWinHooks::Instance();
    const WonLevel won{_levelInfo, _gameStatistics, _context};

    ++progress.Match3Levels.FinishLevelsCount;
    if (isWin) {
        ApplyWin(context);
        hooks.Tournaments(context, won);
        hooks.BattlePass(context, won);
        ApplyHardLevelReward(context);
    } else {
        ApplyLoss(progress);
    }

    if (result != Match3GameResult::PlayerExit && !progress.PrizePieceState.NeverDropped() && !_isPrizePieceOnBoard) {
        ++progress.PrizePieceState.Attempts;
    }

    if (isWin) {
        hooks.CasketOffers(context, won);
        hooks.MedalTournaments(context, won);
    }
    GlobalEventManager::Publish(
        OnMatch3GameResultEvent{std::make_shared<LevelInfo>(_levelInfo), &_gameStatistics, result});
}

void FinishMatch3Command::ApplyWin(const CommandContext& context) const {
    const auto& [managers, gameData, progress] = context;
    ++progress.Match3Levels.WinInRowCount;
    progress.Match3Levels.LoseInRowCount = 0;

    // The life that the start took comes back.
    RewardHelper::ApplyReward(progress, gameData, {RewardType::Life, "0", 1}, ItemChangeReasonType::InternalLogic);
    progress.OrangesState.ReturnOnePaidLife();
    if (!Match3LevelsHelper::IsSagaGroup(_levelInfo.LevelGroup)) return;

    BuildingState& building =
        *progress.Buildings.FindBuildingState(BuildingsHelper::GetBuildingOfLevel(progress, _levelInfo).Id);
    GlobalEventManager::Publish(BuildingLevelCompletedEvent{building.Id, building.Match3LevelInfo()});
    RewardHelper::ApplyRewards(progress, gameData, _rewards, ItemChangeReasonType::LevelReward);

    building.SetMatch3LevelInfo(nullptr);
    ++building.LevelNumber;
}

void FinishMatch3Command::ApplyLoss(PlayerProgress& progress) const {
    progress.Match3Levels.WinInRowCount = 0;
    ++progress.Match3Levels.LoseInRowCount;

    if (progress.OrangesState.HasPendingPaidLife() && !progress.LivesState.IsInfiniteLives())
        AnalyticsHelper::OnPaidLifeSpent();
}

void FinishMatch3Command::ApplyHardLevelReward(const CommandContext& context) const {
    const auto& [managers, gameData, progress] = context;
    if (!Match3LevelsHelper::IsSagaGroup(_levelInfo.LevelGroup)) return;

    const ILevelStructure* level = gameData.Match3Levels().GetLevelStructure(_levelInfo.LevelId, true);
    if (!level || !level->IsHardLevel()) return;

    // Taken before the unlock, since the first hard level pays although no puzzle is active yet.
    const Reward reward = PuzzleHelper::GetRewardForHardLevel(gameData, progress);
    progress.PuzzlesState.SetIsUnlocked(true);
    RewardHelper::ApplyReward(progress, gameData, reward, ItemChangeReasonType::HardLevel);
}

}  // namespace Kavro

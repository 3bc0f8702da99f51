#include "town/levels/FinishMatch3Command.h"

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "gamedata/GameData.h"
#include "gamedata/levels/ILevelStructure.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/items/RewardHelper.h"
#include "progress/levels/LevelEvents.h"
#include "progress/puzzles/PuzzleHelper.h"
#include "progress/town/BuildingsHelper.h"
#include "progress/town/TownEvents.h"

namespace Kavro {

void FinishMatch3Command::Execute(const CommandContext& context) const {
    for (const LevelResultStage stage : EnumValues<LevelResultStage>()) {
        if (RunsOnlyAfterWin(stage) && !_result.IsWon()) continue;
        ApplyOwnStep(stage, context);
        for (const LevelResultStep* step : LevelResultSteps::Of(stage)) step->Apply(context, _result);
    }
    GlobalEventManager::Publish(
        OnMatch3GameResultEvent{std::make_shared<LevelInfo>(_result.LevelInfo), _result.Statistics, _result.Result});
}

void FinishMatch3Command::ApplyOwnStep(LevelResultStage stage, const CommandContext& context) const {
    switch (stage) {
        case LevelResultStage::Counters: ApplyCounters(context.Progress); break;
        case LevelResultStage::WinRewards: ApplyWinRewards(context); break;
        case LevelResultStage::Puzzles: ApplyHardLevelReward(context); break;
        case LevelResultStage::PrizePiece: CountPrizePieceAttempt(context.Progress); break;
        default: break;
    }
}

void FinishMatch3Command::ApplyCounters(PlayerProgress& progress) const {
    Match3LevelsState& levels = progress.Match3Levels;
    ++levels.FinishLevelsCount;
    if (_result.IsWon()) {
        ++levels.WinInRowCount;
        levels.LoseInRowCount = 0;
        return;
    }
    levels.WinInRowCount = 0;
    ++levels.LoseInRowCount;
    if (progress.OrangesState.HasPendingPaidLife() && !progress.LivesState.IsInfiniteLives())
        AnalyticsHelper::OnPaidLifeSpent();
}

void FinishMatch3Command::ApplyWinRewards(const CommandContext& context) const {
    const auto& [managers, gameData, progress] = context;
    // The life that the start took comes back.
    RewardHelper::ApplyReward(progress, gameData, {RewardType::Life, "0", 1}, ItemChangeReasonType::InternalLogic);
    progress.OrangesState.ReturnOnePaidLife();
    if (!Match3LevelsHelper::IsSagaGroup(_result.LevelInfo.LevelGroup)) return;

    BuildingState& building =
        *progress.Buildings.FindBuildingState(BuildingsHelper::GetBuildingOfLevel(progress, _result.LevelInfo).Id);
    GlobalEventManager::Publish(
        BuildingLevelCompletedEvent{building.Id, std::make_shared<LevelInfo>(_result.LevelInfo)});
    RewardHelper::ApplyRewards(progress, gameData, _rewards, ItemChangeReasonType::LevelReward);

    building.SetMatch3LevelInfo(nullptr);
    ++building.LevelNumber;
}

void FinishMatch3Command::ApplyHardLevelReward(const CommandContext& context) const {
    const auto& [managers, gameData, progress] = context;
    if (!Match3LevelsHelper::IsSagaGroup(_result.LevelInfo.LevelGroup)) return;

    // A level that the main set lacks cannot be read as hard. The failure is told, and the win goes on to its later
    // steps (the tournaments, the pass) and to its save rather than stopping half applied.
    const int levelId = _result.LevelInfo.LevelId;
    const Match3LevelsData& levels = gameData.Match3Levels();
    const ILevelStructure* level = levels.GetLevelStructure(levelId, true);
    if (!level && !levels.Levels.contains(levelId))
        GameLogger::LogError(fmt::format("There Is no level structure with id: {}", levelId));
    if (!level || !level->IsHardLevel()) return;

    // Taken before the unlock, since the first hard level pays although no puzzle is active yet.
    const Reward reward = PuzzleHelper::GetRewardForHardLevel(gameData, progress);
    progress.PuzzlesState.SetIsUnlocked(true);
    RewardHelper::ApplyReward(progress, gameData, reward, ItemChangeReasonType::HardLevel);
}

// The prize piece's drop chance grows with the levels played since its last drop. An abandoned level does not count,
// nor one that leaves the piece on the board.
void FinishMatch3Command::CountPrizePieceAttempt(PlayerProgress& progress) const {
    if (_result.IsGivenUp() || progress.PrizePieceState.NeverDropped() || _result.IsPrizePieceOnBoard) return;
    ++progress.PrizePieceState.Attempts;
}

}  // namespace Kavro

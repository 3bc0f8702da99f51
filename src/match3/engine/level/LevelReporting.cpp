/*
 * Copies the running level's counters, goals and created chips into one report value, reading them
 * from the managers that M3Core holds.
 */
#include "match3/engine/level/LevelReporting.h"

#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/mechanics/prize/PrizePieceManager.h"

namespace Kavro::Match3 {

// Statistics, moves and goals are read without a null test, so the level must already have all of
// them. The prize piece manager may be absent, which reads as not dropped.
LevelReport MakeLevelReport(const M3Core& core) {
    const Match3GameStatistics& statistics = *core.GameStatistics;
    const GameElementStatistics& elements = statistics.GameElementStatistics;

    // The context goes in as a plain pointer, so the report must not use it after the context is
    // gone. IsWon and IsLost are both false when the result is neither a win nor a loss, as in a
    // level that is still running.
    LevelReport report{.Context = core.Context.get(),
                       .IsWon = statistics.GameResultState == Match3GameResult::PlayerWin,
                       .IsLost = statistics.GameResultState == Match3GameResult::PlayerLose,
                       .PrizePieceDropped = core.PrizePieceManager && core.PrizePieceManager->PrizePieceDropped(),
                       .TurnsMade = statistics.TurnsMade,
                       .TurnsLeft = statistics.TurnsLeft,
                       .ExtraTurnPurchases = core.TurnsManager->ContinuedTimes,
                       .BonusesCreated = {elements.GetBonusCreatedCount(BonusType::BLAST),
                                          elements.GetBonusCreatedCount(BonusType::STAR),
                                          elements.GetBonusCreatedCount(BonusType::LIGHTNING)},
                       .ManualMatchCount = statistics.ManualMatchCount,
                       .AutoMatchCount = statistics.AutoMatchCount,
                       .ChipsInAutoMatchCount = statistics.ChipsInAutoMatchCount,
                       .BlockersDestroyed = elements.GetBlockersDestroyedCount()};

    for (const auto& task : core.LevelTasksProgress->Tasks())
        report.Goals.push_back({task->TaskData.RawType, task->InitialAmount, task->CurrentAmount});
    // The index is the numeric value of ChipColor, so slot 0 counts the colour whose value is 0.
    // The length of the report's array sets how many colours are asked for.
    for (std::size_t color = 0; color < report.ChipsCreated.size(); ++color) {
        report.ChipsCreated[color] = elements.GetColorCreatedCount(static_cast<ChipColor>(color));
    }
    return report;
}

}  // namespace Kavro::Match3

/*
 * Gathers a level's outcome, goals and counters into the report that analytics takes, from a
 * finished result or, through a result made on the spot, from the core as it stands.
 */
#include "match3/screens/level/LevelReporting.h"

#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"

namespace Kavro::Match3 {

LevelReport MakeLevelReport(const LevelResult& result) {
    const Match3GameStatistics& statistics = *result.Statistics;
    const GameElementStatistics& elements = statistics.GameElementStatistics;

    // The context alone comes from the running core, not from the result, and is null when no
    // match-3 core is there. It is a plain pointer that keeps nothing alive, so the report should
    // be used while the level still exists.
    LevelReport report{.Context = M3Core::IsMatch3() ? Core().Context.get() : nullptr,
                       .IsWon = result.IsWon(),
                       .IsLost = result.Result == Match3GameResult::PlayerLose,
                       .PrizePieceDropped = result.PrizePieceDropped,
                       .TurnsMade = result.TurnsMade,
                       .TurnsLeft = result.TurnsLeft,
                       .ExtraTurnPurchases = result.ExtraTurnPurchases,
                       .BonusesCreated = {elements.GetBonusCreatedCount(BonusType::BLAST),
                                          elements.GetBonusCreatedCount(BonusType::STAR),
                                          elements.GetBonusCreatedCount(BonusType::LIGHTNING)},
                       .ManualMatchCount = statistics.ManualMatchCount,
                       .AutoMatchCount = statistics.AutoMatchCount,
                       .ChipsInAutoMatchCount = statistics.ChipsInAutoMatchCount,
                       .BlockersDestroyed = elements.GetBlockersDestroyedCount()};

    for (const LevelResult::Goal& goal : result.Goals)
        report.Goals.push_back({goal.Type, goal.InitialAmount, goal.CurrentAmount});
    // The index doubles as the enum value: slot 2 holds the count for the colour whose ChipColor
    // value is 2. The size of the report's array decides how many colours are counted.
    for (std::size_t color = 0; color < report.ChipsCreated.size(); ++color) {
        report.ChipsCreated[color] = elements.GetColorCreatedCount(static_cast<ChipColor>(color));
    }
    return report;
}

LevelReport MakeLevelReport(const M3Core& core) {
    return MakeLevelReport(MakeLevelResult(core));
}

}  // namespace Kavro::Match3

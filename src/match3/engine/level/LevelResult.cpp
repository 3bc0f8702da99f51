/*
 * Gathers the level's settings, outcome and goal counts from M3Core and its managers into one
 * LevelResult.
 */
#include "match3/engine/level/LevelResult.h"

#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/mechanics/prize/PrizePieceManager.h"

namespace Kavro::Match3 {

// Works without some of the managers: with no moves manager the purchases are 0, with no goals
// manager the list stays empty, and with no prize piece manager both flags are false. The context
// and the statistics must exist.
LevelResult MakeLevelResult(const M3Core& core) {
    const BaseM3Context& context = *core.Context;
    const Match3GameStatistics& statistics = *core.GameStatistics;
    const PrizePieceManager* prizePiece = core.PrizePieceManager;

    // Mate shares ownership of the pet's data, while Statistics only points at the board's own
    // object.
    LevelResult result{.LevelInfo = context.LevelInfo,
                       .GameReason = context.GameReason(),
                       .BuildingId = context.GetLevelBuildingId(),
                       .Mate = context.Mate,
                       .Result = statistics.GameResultState,
                       .TurnsMade = statistics.TurnsMade,
                       .TurnsLeft = statistics.TurnsLeft,
                       .ExtraTurnPurchases = core.TurnsManager ? core.TurnsManager->ContinuedTimes : 0,
                       .PrizePieceDropped = prizePiece && prizePiece->PrizePieceDropped(),
                       .IsPrizePieceOnBoard = prizePiece && prizePiece->IsDroppedInGame(),
                       .Statistics = &statistics};
    if (core.LevelTasksProgress) {
        for (const auto& task : core.LevelTasksProgress->Tasks())
            result.Goals.push_back({task->TaskData.RawType, task->InitialAmount, task->CurrentAmount});
    }
    return result;
}

}  // namespace Kavro::Match3

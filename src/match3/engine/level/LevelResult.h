// How a level ended, as one value that the board makes when it ends: what the level's screens, the progress and the
// live features all read from then on, long after the board is gone.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/levels/LevelInfo.h"
#include "gamedata/levels/LevelOutcome.h"
#include "match3/engine/level/LevelEnums.h"

namespace Kavro::Match3 {

class M3Core;
class MateData;
class Match3GameStatistics;

struct LevelResult {
    struct Goal {
        // As the level file spells it.
        std::string Type;
        int InitialAmount = 0;
        int CurrentAmount = 0;
    };

    bool IsWon() const { return Result == Match3GameResult::PlayerWin; }
    bool IsGivenUp() const { return Result == Match3GameResult::PlayerExit; }

    // From the level context.
    Kavro::LevelInfo LevelInfo;
    Match3GameReason GameReason = Match3GameReason::Saga;
    std::optional<std::string> BuildingId;
    std::shared_ptr<const MateData> Mate;  // Null without a pet.

    Match3GameResult Result = Match3GameResult::GameOn;
    std::vector<Goal> Goals;
    int TurnsMade = 0;
    int TurnsLeft = 0;
    int ExtraTurnPurchases = 0;

    // The piece is on the board or was collected; only the first says that it is still there.
    bool PrizePieceDropped = false;
    bool IsPrizePieceOnBoard = false;

    // Counted by the board; it stays readable until the end of the frame in which the level is disposed, which is
    // as long as anything that is given this result runs.
    const Match3GameStatistics* Statistics = nullptr;
};

// The running level as it stands.
LevelResult MakeLevelResult(const M3Core& core);

// The board has ended the level: won, lost or given up. Published once a level; the level's state takes it from here.
struct Match3LevelEndedEvent {
    LevelResult Result;
};

}  // namespace Kavro::Match3

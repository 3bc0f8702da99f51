// The ordered share of a finished level that the live features take. The command that finishes a level runs the steps
// at their stage, inside its own run, so that what they change is saved with the level's result. A feature adds its
// step from its registration in app:
//
//     LevelResultSteps::Add(LevelResultStage::BattlePass, "battlepass", [](const CommandContext& c, const auto& r) {
//         ...
//     });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Enum.h"

namespace Kavro {

struct CommandContext;

namespace Match3 {
struct LevelResult;
}

// In the order in which the finish runs them. The stages that the finish fills itself hold its own work, and a step
// added there runs after it.
KAVRO_ENUM(LevelResultStage,
           Counters,          // the finished-level count and the streaks
           WinRewards,        // the life back and the level's own rewards; only after a win
           Tournaments,       // only after a win
           BattlePass,        // only after a win
           Puzzles,           // the hard-level puzzle reward; only after a win
           PrizePiece,        // the prize piece's attempt count
           CasketOffers,      // only after a win
           MedalTournaments)  // only after a win

// Whether a stage's steps are skipped for a lost or abandoned level.
bool RunsOnlyAfterWin(LevelResultStage stage);

struct LevelResultStep {
    using Run = std::function<void(const CommandContext&, const Match3::LevelResult&)>;

    LevelResultStage Stage;
    std::string Name;
    Run Apply;
};

namespace LevelResultSteps {

// For every level finished from now until the game is reset. Steps of one stage run in the order they were added.
void Add(LevelResultStage stage, std::string name, LevelResultStep::Run apply);

// Of one stage, in order.
std::vector<const LevelResultStep*> Of(LevelResultStage stage);

}  // namespace LevelResultSteps

}  // namespace Kavro

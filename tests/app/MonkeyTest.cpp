#include "playtest/Monkey.h"

#include "app/GameTest.h"
#include "app/ResetGameState.h"
#include "match3/engine/level/M3Core.h"
#include "platform/templates/Template.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"

namespace Kavro {
namespace {

using Rough = GameTest;

TEST_F(Rough, AMonkeyCannotBreakANewGame) {
    const MonkeyTotals totals = RunMonkey(game, 1, 5);
    // Its sensible spells take a new player onto the board, past windows of the town.
    EXPECT_GT(totals.LevelsStarted, 0);
    EXPECT_GE(totals.LevelsStarted, totals.LevelsWon);
    EXPECT_GT(totals.WindowsOpened, 0);
}

TEST_F(Rough, AMonkeyCannotBreakAGameHalfWayThrough) {
    game.Boot(RestoredUpTo("14"));
    game.Quit();
    RunMonkey(game, 2, 5);
}

TEST_F(Rough, TheMonkeyNoticesDeadInput) {
    Template::Parse("<Canvas order='1000000'><HitArea anchor='fill'/></Canvas>").Instantiate().KeepAcrossScenes();
    EXPECT_THROW(RunMonkey(game, 1, 5), std::runtime_error);
}

TEST_F(Rough, AResetInTheMiddleOfACascadeLeavesAGameThatPlaysOn) {
    game.Boot(RestoredUpTo("10"));
    for (int round = 0; round < 20; ++round) {
        game.Skip(std::chrono::hours(1));
        LevelDriver::StartLevel(game, 20 + round);
        LevelDriver::MakeMove(game);

        game.Session().FSM.SetState(std::make_shared<ResetGameState>(game.Session()));
        game.WaitForState("TownState");
        ASSERT_FALSE(Match3::M3Core::IsMatch3());
    }
}

}  // namespace
}  // namespace Kavro

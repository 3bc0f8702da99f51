/*
 * Three ways of ending a level, each written as a name, a function that plays it and the result it
 * must give, run one after another in a single booted game. Two steps registered with the result
 * stages write into local variables: one keeps the results it receives, the other counts its own
 * runs. Each round clears those variables, plays one move, ends the level and compares what the
 * steps saw with the progress and the level's id. Every round has to finish in the town, since the
 * next one starts from there.
 */
#include <functional>

#include "match3/engine/level/LevelResult.h"
#include "match3/screens/ScreensTest.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/BaseCommand.h"
#include "town/levels/LevelResultSteps.h"

namespace Kavro {
namespace {

using namespace LevelDriver;

struct Ending {
    const char* Name;
    std::function<void(GameDriver&)> Play;
    Match3GameResult Result;
};

// Each way out of a level reaches the level-result steps exactly once, with what the board counted, and the steps that
// a win alone pays for run only after a win.
TEST_F(ScreensTest, EveryEndingReachesTheResultStepsOnceWithTheBoardsCount) {
    const Ending endings[] = {
        {"win", [](GameDriver& game) { WinAtOnce(game); }, Match3GameResult::PlayerWin},
        {"loss",
         [](GameDriver& game) {
             RunOutOfMoves(game);
             game.Tap("PreDefeatUI/closeButton");
         },
         Match3GameResult::PlayerLose},
        {"give up",
         [](GameDriver& game) {
             game.Tap("settingsButton");
             game.Tap("exitButton");
             game.Tap("DontGiveUpUI/closeButton");
         },
         Match3GameResult::PlayerExit},
    };
    Boot();
    SetLives(5);

    std::vector<Match3::LevelResult> heard;
    // Minus one can't be a count of finished levels, so a step that never ran can't pass for one
    // that did.
    int finishedBefore = -1;
    int passSteps = 0;
    // Registered once, before the loop, and called for all three endings. The finished count is
    // copied inside the step because the test wants its value at that moment, not after the level
    // is over.
    LevelResultSteps::Add(LevelResultStage::Counters, "heard",
                          [&](const CommandContext& context, const Match3::LevelResult& result) {
                              heard.push_back(result);
                              finishedBefore = context.Progress.Match3Levels.FinishLevelsCount;
                          });
    LevelResultSteps::Add(LevelResultStage::BattlePass, "pass",
                          [&](const CommandContext&, const Match3::LevelResult&) { ++passSteps; });

    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.Name);
        // Left uncleared, the result of the previous ending would satisfy the wait below at once,
        // and the round would check the wrong level.
        heard.clear();
        passSteps = 0;
        const int finished = Progress().Match3Levels.FinishLevelsCount;

        Start(Endless);
        // One real move before the ending gives TurnsMade something to count, even for the win at
        // once and for giving up.
        MakeMove(game);
        WaitForBoard(game);
        ending.Play(game);
        game.WaitUntil([&] { return !heard.empty(); }, "the result");
        // The wait above ends with the first result. This further wait gives a second, unwanted
        // one time to arrive, so that the size check can catch it.
        game.Wait(2);

        ASSERT_EQ(heard.size(), 1u);
        const Match3::LevelResult& result = heard.front();
        EXPECT_EQ(result.Result, ending.Result);
        EXPECT_EQ(result.BuildingId, building);
        // The enum counts up from Short = 40, so Endless is level 41.
        EXPECT_EQ(result.LevelInfo.LevelId, static_cast<int>(Endless));
        EXPECT_GE(result.TurnsMade, 1);
        ASSERT_FALSE(result.Goals.empty());
        EXPECT_GT(result.Goals.front().InitialAmount, 0);
        EXPECT_EQ(finishedBefore, finished + 1) << "the step runs after the count it follows";
        EXPECT_EQ(passSteps, ending.Result == Match3GameResult::PlayerWin ? 1 : 0);

        // Which window is left depends on the ending, so each is closed only if it is open.
        if (game.IsOpen("SagaWinUI")) game.Tap("SagaWinUI/closeButton");
        if (game.IsOpen("BriefingUI")) game.Tap("BriefingUI/closeButton");
        game.WaitForState("TownState");
    }
}

}  // namespace
}  // namespace Kavro

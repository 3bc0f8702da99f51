#include "playtest/Monkey.h"

#include "app/GameTest.h"
#include "app/ResetGameState.h"
#include "match3/engine/level/M3Core.h"
#include "platform/device/SystemSheet.h"
#include "platform/templates/Template.h"
#include "playtest/CampaignBot.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"
#include "social/lives/LivesUI.h"
#include "ui/messages/MessageWindows.h"
#include "ui/texts/SocialTextIds.h"
#include "ui/windows/UiManager.h"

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

// The store's note on a purchase left pending lies over the whole game, outside its windows: the bot that the monkey's
// sensible turns follow acknowledges it before it turns to the town beneath, whose houses it could not reach.
TEST_F(Rough, TheBotAcknowledgesTheStoresNoteBeforeTheTown) {
    game.Boot(RestoredUpTo("14"));
    SystemSheet note;
    note.Open("Platform/PendingSheet", {}, [](const std::string&) {});
    ASSERT_TRUE(game.FindControl("PendingSheet/okButton"));
    CampaignBot bot(game, 1);
    EXPECT_TRUE(bot.TakeTurn());
    EXPECT_FALSE(game.FindControl("PendingSheet/okButton"));
}

// A message that came while a window was being built is drawn over it, and so the bot answers it first.
TEST_F(Rough, TheWindowsAreToldAsTheyLie) {
    game.Boot();
    UiManager::GetOrCreateUi<CommonMessageUI>(game.Session())
        .Initialize(UILocalizedTextData(TextId::LivesViralFullLives));
    UiManager::CreateUi<LivesUI>(game.Session()).Initialize();
    game.Wait(1);

    const std::vector<std::string> windows = game.Windows();
    ASSERT_GE(windows.size(), 3u) << game.DescribeScreen();
    EXPECT_EQ(windows.end()[-2], "LivesUI");
    EXPECT_EQ(windows.back(), "CommonMessageUI");
    EXPECT_FALSE(game.FindControl("LivesUI/closeButton"));
    game.Tap("CommonMessageUI/mainButton");
    game.Wait(1);
    EXPECT_EQ(game.Windows().back(), "LivesUI");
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

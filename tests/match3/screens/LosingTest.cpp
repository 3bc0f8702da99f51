/*
 * Levels are lost, nearly lost or given up through the real windows, and the tests then compare
 * the button texts, the moves left and the saved counters. RunOutOfMoves leads to the near-defeat
 * offer, from which a test either buys more moves or closes the window and takes the defeat. Most
 * of the levels ask for 900 red pieces, so they don't end in a win by accident. The counters tell
 * a near defeat from a real one: FinishLevelsCount moves only when the level is given up or lost
 * for good.
 */
#include "gamedata/levels/LevelInfo.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/screens/ScreensTest.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "match3/screens/defeat/PreDefeatUI.h"

namespace Kavro {
namespace {

using Match3::Core;
using namespace LevelDriver;

// SetUp has already booted the game and chosen the orientation, so there is no Boot here as in the
// other tests.
TEST_P(TurnedScreensTest, EachContinueCostsHalfAsMuchAgainAndGivingUpCountsOnce) {
    SetCount("ruby", 1000);
    Start(Endless);

    // The prices fit 10 times 1.5 for each earlier continue, with the fraction dropped: 22.5 shows
    // as 22, 33.75 as 33 and 50.625 as 50. Together they cost 130 rubies, well within the 1000
    // granted.
    for (const int price : {10, 15, 22, 33, 50}) {
        RunOutOfMoves(game);
        EXPECT_EQ(TextOf(Part<PreDefeatUI>("buyButton")), "Play on for " + std::to_string(price));

        const int rubies = Count("ruby");
        game.Tap("PreDefeatUI/buyButton");
        WaitForBoard(game);
        EXPECT_EQ(Count("ruby"), rubies - price);
        // The moves had run down to zero, so the ten bought are all there is.
        EXPECT_EQ(Core().TurnsManager->Turns, 10);
    }

    RunOutOfMoves(game);
    EXPECT_EQ(TextOf(Part<PreDefeatUI>("losses").ById("slots").Child(0).ById("required")), "900");
    game.Tap("PreDefeatUI/closeButton");
    game.Tap("BriefingUI/closeButton");
    game.WaitForState("TownState");
    // Six times out of moves, five of them bought off, still make one finished level and one loss.
    EXPECT_EQ(Progress().Match3Levels.FinishLevelsCount, 1);
    EXPECT_EQ(Progress().Match3Levels.LoseInRowCount, 1);
}

TEST_F(ScreensTest, ALostLevelIsRetriedOnTheSpotUntilTheLivesRunOut) {
    Boot();
    // Starting a level takes a life. With two, the first loss leaves one for a retry and the
    // second leaves none.
    SetLives(2);
    Start(Endless);

    RunOutOfMoves(game);
    game.Tap("PreDefeatUI/closeButton");
    game.WaitForWindow("BriefingUI");
    // The briefing opens over the level itself while a life is left. After the second loss the
    // same window opens in the town instead, so the state name is what tells the two apart.
    EXPECT_EQ(game.StateName(), "Match3State");
    game.Tap("playButton");
    WaitForBoard(game);
    EXPECT_EQ(Progress().Buildings.GetMatch3Level(building)->Attempts, 2);

    RunOutOfMoves(game);
    game.Tap("PreDefeatUI/closeButton");
    game.WaitForWindow("BriefingUI");
    EXPECT_EQ(game.StateName(), "TownState");
}

TEST_F(ScreensTest, WithoutRubiesTheOfferWaitsForAPurchaseInTheBank) {
    Boot();
    SetCount("ruby", 0);
    Start(Endless);
    RunOutOfMoves(game);

    // With no rubies this tap leads to the bank. Closing the bank must bring the offer back with
    // its price unchanged and no moves granted.
    game.Tap("PreDefeatUI/buyButton");
    game.Tap("BankUI/closeButton");
    game.Tap("hideButton");
    game.Tap("unhideButton");
    game.WaitUntil([&] { return game.FindControl("PreDefeatUI/buyButton"); }, "the offer");
    EXPECT_EQ(TextOf(Part<PreDefeatUI>("buyButton")), "Play on for 10");
    EXPECT_EQ(Core().TurnsManager->Turns, 0);

    // The buy button is tapped once, at the start of the chain. Once the purchase completes, the
    // level continues by itself, without a second tap on the offer.
    for (const char* control :
         {"PreDefeatUI/buyButton", "BankUI/buyButton", "StoreSheet/payButton", "PurchaseCompleteUI/continueButton"}) {
        game.Tap(control);
    }
    WaitForBoard(game);
    EXPECT_EQ(Core().TurnsManager->Turns, 10);
}

TEST_F(ScreensTest, AnExplodedBombIsWoundBackWithMoreMoves) {
    Boot();
    Start(Bombed);
    // Autoplay returns false when the level is not won, which here means that the bomb went off
    // first.
    ASSERT_FALSE(Autoplay(game));
    EXPECT_TRUE(game.IsOpen("TimeBombExplodeUI"));

    // A bomb can explode with moves still left, so the ten bought are checked on top of this
    // number, not against zero as after running out.
    const int moves = Core().TurnsManager->Turns;
    game.Tap("PreDefeatUI/buyButton");
    WaitForBoard(game);
    game.Wait(1);
    EXPECT_EQ(Core().TurnsManager->Turns, moves + 10);
    EXPECT_FALSE(game.IsOpen("TimeBombExplodeUI"));

    // One more move shows that the board takes input again after the explosion was wound back.
    MakeMove(game);
    WaitForBoard(game);
}

TEST_F(ScreensTest, TheConfirmationBubbleStandsBetweenTheCloseButtonAndTheDefeat) {
    Boot();
    Start(Endless);
    RunOutOfMoves(game);
    // The flag is set on the open window, so this has to follow RunOutOfMoves.
    UiManager::GetUI<PreDefeatUI>()->SetShouldConfirmDefeat(true);

    game.Tap("PreDefeatUI/closeButton");
    game.Wait(1);
    EXPECT_FALSE(game.FindControl("buyButton"));
    // The back key dismisses only the bubble. The close button then has to be tapped again, and
    // until the answer is yes no defeat is counted.
    game.PressKey(Key::Back);
    game.Tap("PreDefeatUI/closeButton");
    EXPECT_EQ(Progress().Match3Levels.FinishLevelsCount, 0);

    game.Tap("yesButton");
    game.WaitForWindow("BriefingUI");
    EXPECT_EQ(Progress().Match3Levels.FinishLevelsCount, 1);
}

// Put aside to look at the board, the popup still answers the back key as its close button does.
TEST_F(ScreensTest, TheBackKeyGivesUpAlsoWhileThePopupIsPutAside) {
    Boot();
    Start(Endless);
    RunOutOfMoves(game);
    game.Tap("hideButton");
    // The key must arrive while the popup is already aside, otherwise the test would only repeat
    // the plain case.
    game.WaitUntil([&] { return game.FindControl("unhideButton"); }, "the popup to be put aside");

    game.PressKey(Key::Back);
    game.WaitForWindow("BriefingUI");
    EXPECT_EQ(Progress().Match3Levels.FinishLevelsCount, 1);
}

// A goal still open shows what was collected and what was asked for, each in its own place.
TEST_F(ScreensTest, AnOpenGoalAtStakeShowsCollectedBesideRequired) {
    Boot();
    Start(Endless);
    // The goal counts down from 900, so 888 still to go means 12 collected.
    Core().LevelTasksProgress->Tasks().front()->CurrentAmount = 888;
    game.PressKey(Key::Back);
    game.Wait(1);

    const Node& slot = Part<DontGiveUpUI>("losses").ById("slots").Child(0);
    EXPECT_EQ(TextOf(slot.ById("collected")), "12");
    EXPECT_EQ(TextOf(slot.ById("required")), "900");
}

TEST_F(ScreensTest, OnlyTheCloseButtonGivesUp) {
    Boot();
    Start(Endless);

    // The first press opens the question and the second dismisses it, after which the board plays
    // on.
    game.PressKey(Key::Back);
    game.Wait(1);
    game.PressKey(Key::Back);
    WaitForBoard(game);

    game.Tap("settingsButton");
    game.Tap("exitButton");
    game.Tap("DontGiveUpUI/closeButton");
    game.WaitForState("TownState");
    EXPECT_EQ(Progress().Match3Levels.FinishLevelsCount, 1);
}

// Neither the settings nor the question whether to give up step aside for a near defeat, and nothing opens twice.
TEST_F(ScreensTest, ANearDefeatLeavesTheSettingsAndTheDontGiveUpPopup) {
    Boot();
    Start(Endless);
    game.PressKey(Key::Back);
    game.Wait(1);
    // Two reports in a row, as the second must not open another window on top.
    Core().OnPreDefeat(Match3::DefeatReason::NO_AVAILABLE_MOVES);
    Core().OnPreDefeat(Match3::DefeatReason::NO_AVAILABLE_MOVES);
    game.Wait(1);
    EXPECT_TRUE(game.IsOpen("DontGiveUpUI"));
    EXPECT_FALSE(game.FindControl("buyButton"));

    // Playing on, the player meets the near defeat's window.
    game.Tap("DontGiveUpUI/continueButton");
    // Tapping this takes the defeat, and the play button after it belongs to the briefing, which
    // starts the level again. That accounts for the one finished level below.
    game.Tap("outOfMovesButton");
    game.Tap("playButton");
    WaitForBoard(game);
    EXPECT_EQ(Progress().Match3Levels.FinishLevelsCount, 1);

    game.Tap("settingsButton");
    game.WaitForWindow("Match3SettingsUI");
    Core().OnPreDefeat(Match3::DefeatReason::NO_AVAILABLE_MOVES);
    game.Wait(1);
    EXPECT_TRUE(game.IsOpen("Match3SettingsUI"));
    // Closed, the settings leave the near defeat's window to the player.
    game.Tap("Match3SettingsUI/closeButton");
    game.WaitUntil([&] { return !game.IsOpen("Match3SettingsUI"); }, "the settings to close", 5);
    EXPECT_TRUE(game.IsOpen("PreDefeatUI"));
}

TEST_F(ScreensTest, TheGameCanBeClosedOverALostLevel) {
    Boot();
    Start(Endless);
    RunOutOfMoves(game);
    game.Tap("PreDefeatUI/closeButton");
    game.WaitForWindow("BriefingUI");

    // The defeat was already counted when the briefing opened, so after a restart the loss has to
    // be there still, and only once.
    game.Quit();
    game.Boot();
    EXPECT_EQ(Progress().Match3Levels.LoseInRowCount, 1);
}

}  // namespace
}  // namespace Kavro

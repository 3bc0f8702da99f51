/*
 * Examines the chain of checks that runs once the board has come to rest, which ends in input
 * handed back, a reshuffle, a win or a defeat. A test starts the chain with a real move or by
 * calling OnTrickUsed, then counts frames or reads the event logs. The logs live as long as the
 * test, so events from several levels add up in them.
 */
#include <algorithm>

#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/input/InputManager.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/engine/matching/MatchManager.h"
#include "match3/engine/view/BoardSpace.h"
#include "match3/mechanics/reshuffle/Reshuffle.h"
#include "match3/mechanics/settle/OnGridStableManagers.h"
#include "match3/screens/board/PlayerBoardTest.h"
#include "platform/scene/Node.h"

namespace Kavro::Match3 {
namespace {

class SettleTest : public PlayerBoardTest {
protected:
    // Gives a running level a board without a move, which the set-up would never leave.
    static void Recolor(const std::vector<std::string>& rows) {
        // A letter's place in the string is its colour number, so B becomes 2. The rows must cover
        // the whole board and use these seven letters only, as an unknown one has no place to be
        // found.
        Core().Grid->ForeachExistingChip([&](Chip& chip) {
            chip.Properties.Color = static_cast<int>(std::string_view("RGBYOEP").find(rows[chip.Pos.Y][chip.Pos.X]));
        });
        ASSERT_TRUE(ReshuffleHelper::NeedReshuffle());
        Core().OnGridStableManagers->OnTrickUsed();
    }

    EventLog<Match3PredefeatedEvent> defeats;
    EventLog<Match3FieldStableEvent> chains;
};

TEST_F(SettleTest, AnIdleChainGivesInputBackAfterTwoFrames) {
    Play("");
    // Drops whatever the level's start has logged, so the count at the end covers this chain
    // alone.
    chains.Events.clear();
    Core().OnGridStableManagers->OnTrickUsed();

    Step(2);
    EXPECT_FALSE(Core().InputManager->IsActive);
    Step();
    EXPECT_TRUE(Core().InputManager->IsActive);
    Step(50);
    EXPECT_EQ(chains.Events.size(), 1u);
}

TEST_F(SettleTest, TheLastMoveWinsWhenItMeetsTheGoalAndAsksForMoreOtherwise) {
    const std::string board = "moves 1\nboard\nRRGR\n....\n....\n....\n";
    Play("goal red 3\n" + board);
    // Brings the third red next to the other two: three reds meet the first goal on the only move,
    // while the second goal of 99 stays out of reach.
    Swap({3, 0}, {2, 0});
    EXPECT_TRUE(IsWon());
    EXPECT_TRUE(defeats.Events.empty());

    Play("goal red 99\n" + board);
    Swap({3, 0}, {2, 0});
    ASSERT_EQ(defeats.Events.size(), 1u);
    EXPECT_EQ(defeats.Events[0].Reason, DefeatReason::NO_TURNS);

    Core().TurnsManager->OnBuyExtraTurns(10);
    // Bought moves change nothing on the board, so the chain is run again by hand. It must now
    // find moves left and not report a second defeat.
    Core().OnGridStableManagers->OnGridStable();
    Settle();
    EXPECT_EQ(defeats.Events.size(), 1u);
    EXPECT_TRUE(Core().InputManager->IsInputAllowed());
}

TEST_F(SettleTest, ABoardWithoutAMoveIsReshuffledIn67Frames) {
    withViews = true;
    Play("board\n....\n....\n....\n");
    Recolor({"RGBY", "BYRG", "RGBY"});

    Step(2);
    int frames = 0;
    // The chip at (0, 0) stays frozen while the shuffle runs. The opening Step enters its first
    // frame, which is counted too, so 67 is the full length of the freeze.
    for (Step(); ChipAt({0, 0})->States.Freezed.Exists(); Step()) {
        if (++frames == 15) Screenshot("reshuffle");
    }
    EXPECT_EQ(frames, 67);

    Settle();
    EXPECT_FALSE(ReshuffleHelper::NeedReshuffle());
    EXPECT_TRUE(defeats.Events.empty());
}

TEST_F(SettleTest, AHopelessBoardKeepsTheLastShuffleShownAndEndsTheLevel) {
    withViews = true;
    Play("board\n...\n...\n");
    // Six chips of six colours can never form a line of three, whatever their order.
    Recolor({"RGB", "YOE"});
    Settle();

    // Every try shuffles the one before it, so after the last of them the chips stand elsewhere.
    std::string picture = Picture();
    EXPECT_NE(picture, "RGB\nYOE\n");
    // Sorting forgets the positions: the two line ends come first, then the letters. The same six
    // chips must still be there, only moved.
    std::ranges::sort(picture);
    EXPECT_EQ(picture, "\n\nBEGORY");
    // The views must have caught up with the grid, with no chip left where an earlier try had put
    // it.
    for (const Chip* chip : Core().Grid->GetAllExistingChips()) {
        EXPECT_EQ(chip->SceneObject->WorldPosition(), Match3Utils::GridToWorld(chip->Pos));
    }
    ASSERT_EQ(defeats.Events.size(), 1u);
    EXPECT_EQ(defeats.Events[0].Reason, DefeatReason::NO_AVAILABLE_MOVES);
}

TEST_F(SettleTest, GoalsMetDuringTheChainNeedNoFurtherMove) {
    Play("board\n...\n...\n");
    Recolor({"RGB", "YOE"});
    Step();
    // The chain is already under way on a hopeless board when the goals are met; the win has to
    // take precedence over the defeat for lack of moves.
    Core().LevelTasksProgress->SetAllTasksCount(0);
    Settle();

    EXPECT_TRUE(IsWon());
    EXPECT_TRUE(defeats.Events.empty());
}

TEST_F(SettleTest, GoalsMetDuringTheChainStillHaveTheBoardReshuffledBeforeTheWin) {
    Play("board\n....\n....\n....\n");
    Recolor({"RGBY", "BYRG", "RGBY"});
    Step();
    Core().LevelTasksProgress->SetAllTasksCount(0);

    bool reshuffled = false;
    // Allows the shuffle up to ten frames to begin; that it has begun while the level is not yet
    // won fixes the order of the two.
    for (int frame = 0; frame < 10 && !reshuffled; ++frame, Step()) {
        reshuffled = ChipAt({0, 0})->States.Freezed.Exists();
    }
    EXPECT_TRUE(reshuffled);
    EXPECT_FALSE(IsWon());

    Settle();
    EXPECT_TRUE(IsWon());
    EXPECT_TRUE(defeats.Events.empty());
}

TEST_F(SettleTest, ALevelThatNoShuffleHelpsGetsOneMoveByRecolouring) {
    for (const bool views : {false, true}) {
        withViews = views;
        // The same hopeless board as above, but present from loading, where the set-up may change
        // colours. It has to leave a possible move without leaving a finished line.
        Load("board\nRGB\nYOE\n");
        EXPECT_FALSE(ReshuffleHelper::NeedReshuffle()) << Picture();
        EXPECT_TRUE(Core().MatchManager->FindMatchedLines().empty()) << Picture();
    }
}

TEST_F(SettleTest, SpecialChipsAreShuffledOnlyWhenTheLevelSaysSo) {
    const std::string board = "key b = blue blast\nboard\nRRGR\nc1bY\n";
    Play(board);
    // Of the eight cells, the four in the top row and the Y are plain chips, which makes 5. The
    // blast is the sixth once specials are allowed; c and 1 are left out both times.
    EXPECT_EQ(ReshuffleHelper::GetChipsToShuffle().size(), 5u);
    Play("shuffle-specials\n" + board);
    EXPECT_EQ(ReshuffleHelper::GetChipsToShuffle().size(), 6u);
}

}  // namespace
}  // namespace Kavro::Match3

/*
 * Checks how a level's goals count down, when they win or lose the level, and what the panel, the
 * hammer hint and the statistics read from them. Most tests load a small drawn board, make one
 * swap or a few direct hits, and compare the amounts left. The logic's amount and the one shown
 * are separate: the first changes with the match, the second once the board has settled.
 */
#include "core/text/UILocalizedTextData.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/support/BoardTest.h"

namespace Kavro::Match3 {
namespace {

class GoalsTest : public BoardTest {
protected:
    static LevelTasksProgress& Goals() { return *Core().LevelTasksProgress; }
    // The index follows the order of the goal lines in the level's text.
    static LevelTaskProgressBase& Goal(size_t index = 0) { return *Goals().Tasks().at(index); }
};

TEST_F(GoalsTest, LogicCountsAtOnceAndThePanelWhenTheFlightLands) {
    Play("goal red 2\n goal pieces 3\n board\n RRGR");

    // The swap turns RRGR into RRRG. Three reds against a goal of 2 must stop at 0, not at -1.
    BeginSwap({2, 0}, {3, 0});
    Step(7);
    EXPECT_TRUE(Goals().IsComplete()) << "both goals count the same chips, and neither goes below nothing";
    EXPECT_EQ(Goal().CurrentVisualAmount, 2);
    EXPECT_FALSE(IsWon());

    Settle();
    EXPECT_EQ(Goal().CurrentVisualAmount, 0);
    EXPECT_TRUE(IsWon());
}

TEST_F(GoalsTest, LastMoveWithGoalsLeftLosesTheLevel) {
    Play("moves 1\n goal red 50\n board\n RRGR\n GBBY\n BYGB");
    const EventLog<Match3PredefeatedEvent> defeats;

    Swap({2, 0}, {3, 0});

    EXPECT_EQ(Result(), Match3GameResult::PlayerLose);
    EXPECT_EQ(defeats.Events.at(0).Reason, DefeatReason::NO_TURNS);
}

// Swapping 2,0 with 2,1 brings the red chip down into row 1. The third board makes a cross of five
// chips whose straight runs are only three long: it takes one from the goal for 4 but none from
// the goal for 5, which needs the full row of the last board.
TEST_F(GoalsTest, LineGoalCountsMatchesOfAtLeastItsLength) {
    const std::pair<const char*, std::array<int, 3>> cases[] = {
        {"KKRKK\n KRGRK\n KKKKK\n KKKKK", {8, 9, 9}},
        {"KKRKK\n KRGRR\n KKKKK\n KKKKK", {8, 8, 9}},
        {"KKRKK\n KKGRR\n KKRKK\n KKRKK", {8, 8, 9}},
        {"KKRKK\n RRGRR\n KKKKK\n KKKKK", {8, 8, 8}},
    };

    for (const auto& [rows, left] : cases) {
        Play(std::string("goal line 3 9\n goal line 4 9\n goal line 5 9\n board\n") + rows);
        BeginSwap({2, 0}, {2, 1});
        Step(7);
        EXPECT_EQ((std::array{GoalLeft(0), GoalLeft(1), GoalLeft(2)}), left) << rows;
    }
}

TEST_F(GoalsTest, BonusGoalCountsOnlyItsOwnBonus) {
    Play("goal star 1\n key b = red blast\n key s = blue star\n board\n bKKKs\n KKKKK\n GGYGK");

    Hit({0, 0});
    EXPECT_EQ(GoalLeft(), 1);
    Hit({4, 0});
    EXPECT_TRUE(IsWon());
    EXPECT_EQ(Goal().GetTaskIconName(), "task_bonus_star");
}

TEST_F(GoalsTest, JamGoalCountsOnlyCellsThatCanTakeJam) {
    Load(R"(
        goal jam
        at 0,0 = jam
        at 4,0 = wall:below
        key C = cannon:ice
        board
        RRGR#
        SC...
    )");

    // Ten cells less the # leave 9; S and C take out 2 and the cell that starts with jam 1, so 6
    // are left.
    EXPECT_EQ(GoalLeft(), 9 - 2 - 1);
}

TEST_F(GoalsTest, ProgressIsToldInWholePercentAndAlmostDoneAboveNinety) {
    Play("goal ice 100");

    // With 10 of 100 left the level is 90 percent done, which is not enough; 9 left make 91, so
    // the limit itself is excluded.
    Goals().SetAllTasksCount(10);
    EXPECT_FALSE(Goals().IaAlmostCompleted());
    Goals().SetAllTasksCount(9);
    EXPECT_TRUE(Goals().IaAlmostCompleted());
    EXPECT_EQ(Goal().GetTaskProgressTextOnDefeat().ReplaceData.at(0).GetNewValue(), "91");
}

TEST_F(GoalsTest, HammerHintIsOnlyForTheLastUnitAndPointsWhereItWouldCount) {
    Play("goal tiles\n goal ice 1\n at 1,0 = tile\n board\n RRGR");
    EXPECT_FALSE(Goals().CanShowTrickHint(TrickId::trickHummer));

    // This finishes the ice goal and leaves the single tile as the last unit of all goals
    // together; before it, one unit of each was open.
    Goal(1).AmountChanged(-1);
    const int draws = Draws();
    EXPECT_TRUE(Goals().CanShowTrickHint(TrickId::trickHummer));
    EXPECT_FALSE(Goals().CanShowTrickHint(TrickId::trickBomb));
    EXPECT_EQ(Goals().GetTrickHintTargetChip(TrickId::trickHummer), ChipAt({1, 0}));
    EXPECT_EQ(Draws(), draws);
}

// A mark stays on its chip while the layers over the piece go, and each model destroyed under it counts.
TEST_F(GoalsTest, StatisticsCountLayersColoursAndEveryModelUnderAMark) {
    Play("key i = red ice:2\nkey j = blue ice:1\n board\n KKKi\n GGYj\n RRBR");
    Match3GameStatistics& statistics = *Core().GameStatistics;
    const GameElementStatistics& elements = statistics.GameElementStatistics;
    ChipAt({3, 0})->Properties.HasTicket = true;
    ChipAt({3, 1})->Properties.HasPropeller = true;

    Hit({3, 0});
    EXPECT_EQ(elements.GetBlockersDestroyedCount(), 1);
    EXPECT_EQ(elements.TicketDestroyed(), 0);
    Hit({3, 0});
    EXPECT_EQ(elements.GetBlockersDestroyedCount(), 2);
    EXPECT_EQ(elements.TicketDestroyed(), 1);

    // Marks destroyed from here on also count as after the defeat. One ticket went before this
    // line, so the totals end at 2 and 1, while both propellers come later and give 2 and 2.
    statistics.TurnsContinued = 1;
    Hit({3, 0});
    Hit({3, 1});
    Hit({3, 1});
    EXPECT_EQ(elements.GetColorDestroyedCount(ChipColor::RED, true), 1);
    EXPECT_EQ(elements.TicketDestroyed(), 2);
    EXPECT_EQ(elements.TicketDestroyedAfterPreDefeat(), 1);
    EXPECT_EQ(elements.GetDestroyedPropellersCount(), 2);
    EXPECT_EQ(elements.GetDestroyedPropellersCount(true), 2);
}

}  // namespace
}  // namespace Kavro::Match3

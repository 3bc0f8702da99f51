/*
 * Tests elements that depend on moves or on the board coming to rest: clockworks that shoot
 * arrows, bombs that tick down, and hourglasses that fall to the bottom row. Boards come from
 * text, and the tests act through hits and matches or call a manager directly where the wanted
 * state is hard to reach by play. Results are read from the goal, from chip flags and models, and
 * from logged defeat events.
 */
#include <stdexcept>
#include <string>
#include <tuple>

#include "match3/engine/level/TurnsManager.h"
#include "match3/mechanics/arrows/MechanicalClockManager.h"
#include "match3/mechanics/hourglasses/HourglassManager.h"
#include "match3/mechanics/settle/OnGridStableManagers.h"
#include "match3/mechanics/timebombs/ChipModelTimeBomb.h"
#include "match3/mechanics/timebombs/TimeBombManager.h"
#include "match3/support/ElementTest.h"

namespace Kavro::Match3 {
namespace {

class TimedElementTest : public ElementTest {
protected:
    // Takes a pointer to a flag, so one helper serves arrows and hourglasses alike. It returns
    // null when no chip has the flag; callers assert the count before they first use the result.
    static Chip* FirstChip(bool ChipProperties::*flag) {
        const auto chips = Core().Grid->GetChipsByFunc([flag](const Chip& chip) { return chip.Properties.*flag; });
        return chips.empty() ? nullptr : chips.front();
    }
};

TEST_F(TimedElementTest, ClocksShootNoMoreArrowsThanTheGoalNeeds) {
    // The match touches both clocks, but the goal wants one arrow, so only one is shot.
    PlayStage("goal arrows 1\nat 0,1 = clockwork\nat 1,1 = clockwork");
    MatchRed();
    ASSERT_EQ(CountChips(&ChipProperties::HasArrow), 1);
    EXPECT_FALSE(ChipAt({0, 1})->CanBeHittedNow());

    Hit(FirstChip(&ChipProperties::HasArrow)->Pos);
    EXPECT_TRUE(IsWon());
}

TEST_F(TimedElementTest, AClockWithNoPieceToShootAtWaitsForTheBoardToSettle) {
    PlayStage("goal arrows 5\nat 0,1 = clockwork");
    const auto pieces = Core().Grid->GetChipsByFunc([](const Chip& chip) { return chip.Properties.IsSimpleColorChip; });

    // With each simple chip held, the clock finds no target. It must keep its arrow for later, and
    // it takes no further hits while it waits.
    for (Chip* piece : pieces) Hold(*piece);
    BeginHit({0, 1});
    Step(100);
    EXPECT_FALSE(ChipAt({0, 1})->CanBeHittedNow());
    EXPECT_EQ(CountChips(&ChipProperties::HasArrow), 0);

    // The same list is released, so no piece stays held. The managers are then told of a used
    // trick, and the waiting arrow is shot as the board settles.
    for (Chip* piece : pieces) Release(*piece);
    Core().OnGridStableManagers->OnTrickUsed();
    Settle();
    EXPECT_EQ(CountChips(&ChipProperties::HasArrow), 1);
    EXPECT_TRUE(ChipAt({0, 1})->CanBeHittedNow());
}

TEST_F(TimedElementTest, ABombAtZeroLosesTheLevelUntilTicksAreBought) {
    // The log is made before the level starts, so that it is listening when the defeat is
    // published.
    EventLog<Match3PredefeatedEvent> defeats;
    // One match takes the open bomb from 1 to 0. The pink cover asks for 99 chips, so it stays
    // shut and its bomb neither ticks nor gains from the purchase.
    PlayStage("ticks 1\ncovers pink=99\nat 5,8 = blue bomb\nat 0,8 = blue bomb cover:pink");
    TimeBombManager& bombs = *Core().TimeBombManager;

    MatchRed();
    ASSERT_EQ(defeats.Events.size(), 1u);
    EXPECT_EQ(defeats.Events[0].Reason, DefeatReason::BOMB_EXPLODE);
    EXPECT_TRUE(bombs.HasExplodedCached);

    bombs.OnBuyExtraBombTicks(10);
    EXPECT_FALSE(bombs.HasExplodedCached);
    EXPECT_EQ(ModelAt<ChipModelTimeBomb>({5, 8})->Timer, 10);
    EXPECT_EQ(ModelAt<ChipModelTimeBomb>({0, 8})->Timer, 1) << "a covered bomb is left alone";
}

TEST_F(TimedElementTest, AMoveThatMeetsTheGoalsBeatsTheBomb) {
    // The same match brings the goal to zero and the bomb to zero, and the win must come first.
    PlayStage("goal red 3\nticks 1\nat 5,8 = blue bomb");
    MatchRed();
    EXPECT_TRUE(IsWon());
}

TEST_F(TimedElementTest, BombsAreOrderedByTheirTimersAndNothingElseCompares) {
    Play("ticks 5\nkey b = blue bomb\nboard\nbbRYRR\nGGBYGB");
    Chip* x = ChipAt({0, 0});
    Chip* y = ChipAt({1, 0});
    // The smaller timer sorts first: 3 against 5 gives -1, 5 against 3 gives 1, and equal timers
    // give 0.
    for (const auto& [timerX, timerY, expected] : {std::tuple{3, 5, -1}, {5, 3, 1}, {4, 4, 0}}) {
        ModelAt<ChipModelTimeBomb>({0, 0})->Timer = timerX;
        ModelAt<ChipModelTimeBomb>({1, 0})->Timer = timerY;
        EXPECT_EQ(ChipModelTimebombComparer::Compare(x, y), expected) << timerX << " against " << timerY;
    }

    // Turns the exception into its message. A comparison that does not throw returns a text that
    // matches none of the expected ones, so it fails too.
    const auto failure = [](const Chip* a, const Chip* b) {
        try {
            ChipModelTimebombComparer::Compare(a, b);
        } catch (const std::invalid_argument& error) {
            return std::string(error.what());
        }
        return std::string("no failure");
    };
    const Chip* plain = ChipAt({2, 0});
    EXPECT_EQ(failure(nullptr, y), "ChipModelTimebombComparer x is null");
    EXPECT_EQ(failure(plain, y), "ChipModelTimebombComparer x doesn't have ChipModelTimeBomb");
    EXPECT_EQ(failure(x, plain), "ChipModelTimebombComparer y doesn't have ChipModelTimeBomb");
}

TEST_F(TimedElementTest, AnHourglassLeavesAtTheBottomAndAnotherFollows) {
    Play("colors 7\ngoal hourglasses 2\nat 5,7 = hourglass");
    // A hit on the hourglass itself does not collect it. Only the next hit, which clears the cell
    // below, drops it to row 8, where it leaves and the goal falls to 1.
    Hit({5, 7});
    EXPECT_EQ(GoalLeft(), 2);

    Hit({5, 8});
    EXPECT_EQ(GoalLeft(), 1);

    Hit({4, 3});
    ASSERT_EQ(CountChips(&ChipProperties::HasHourglass), 1);

    // Each hit clears the bottom cell of the hourglass's column and lowers it by a row, so nine
    // hits are enough for nine rows. The column is looked up again each time, and the loop stops
    // at the win before it would look for a chip that is gone.
    for (int hit = 0; hit < 9 && !IsWon(); ++hit) Hit({FirstChip(&ChipProperties::HasHourglass)->Pos.X, 8});
    EXPECT_TRUE(IsWon());
    EXPECT_EQ(CountChips(&ChipProperties::HasHourglass), 0);
}

TEST_F(TimedElementTest, EachMarkOfTheMovesPlansOneHourglassOnce) {
    PlayStage("moves 100\ngoal hourglasses 9\nat 5,4 = hourglass");
    HourglassManager& hourglasses = *Core().HourglassManager;

    // The steps run in order on one manager. Two marks lie between 71 and 35 moves, and one more
    // between 35 and 10. Going back up to 90 and down to 35 again adds nothing, because a passed
    // mark is not counted twice.
    for (const auto& [movesLeft, planned] : {std::pair{71, 0}, {35, 2}, {90, 2}, {35, 2}, {10, 3}}) {
        Core().TurnsManager->CheatSetTurnCount(movesLeft);
        hourglasses.UpdateIngredientsToGenerateOnTurn();
        EXPECT_EQ(hourglasses.HourglassToGenerate, planned) << movesLeft;
    }
}

}  // namespace
}  // namespace Kavro::Match3

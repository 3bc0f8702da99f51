/*
 * Checks which chip a petard is sent at and what happens once it is set off. Several tests build a
 * small board, ask the goal's target selector through Target without launching anything, and
 * compare the cell; some also listen to the log, which names the filter that was used. The others
 * hit or match a petard and look at the goal afterwards. Cells are (x, y), with y counted from the
 * top row.
 */
#include <gmock/gmock.h>

#include "core/log/GameLogger.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/mechanics/jam/JamManager.h"
#include "match3/mechanics/timebombs/ChipModelTimeBomb.h"
#include "match3/support/BoardTest.h"
#include "match3/targeting/PetardTargetSelector.h"
#include "platform/base/Log.h"

namespace Kavro::Match3 {
namespace {

class PetardTest : public BoardTest {
protected:
    // The level's first goal chooses the selector. NaN as the start stands for a petard without a
    // cell of its own, and NaN as the answer means that no chip was found.
    static IPoint Target(IPoint from = IPoint::NaN) {
        const Chip* chip = GetPetardTargetSelector(*Core().LevelTasksProgress->Tasks().front()).GetPetardTarget(from);
        return chip ? chip->Pos : IPoint::NaN;
    }
};

TEST_F(PetardTest, GoesForTheBombWithTheFewestMovesLeft) {
    Play("goal pieces 500\nticks 5\nkey b = blue bomb\nboard\n.....\n.....\nb...b\n.....");
    ModelAt<ChipModelTimeBomb>({4, 2})->Timer = 1;

    GameLogger::Init(false);
    std::vector<std::string> lines;
    // Registered after Play and Init, so the list holds just what Target logs, and ElementsAre
    // then demands one line for the one call.
    const Log::Listener listener([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(Target(), IPoint(4, 2));
    EXPECT_THAT(lines, testing::ElementsAre(testing::EndsWith("Petard filter used: 11 of 30")));
}

// A petard that starts on jam carries it, so it looks for a free piece without jam; any other petard clears first.
TEST_F(PetardTest, OnAJamGoalThePetardsOwnCellChoosesTheList) {
    Play("goal jam\nat 2,2 = red jam\nat 4,4 = blue chain");

    GameLogger::Init(false);
    std::vector<std::string> lines;
    const Log::Listener listener([&](LogLevel, std::string_view line) { lines.emplace_back(line); });

    const IPoint onJam = Target({2, 2});
    EXPECT_NE(onJam, IPoint(4, 4));
    EXPECT_FALSE(Core().JamManager->JamExists(onJam));
    EXPECT_EQ(Target({0, 5}), IPoint(4, 4));
    EXPECT_EQ(Target(), IPoint(4, 4));
    EXPECT_THAT(lines, testing::ElementsAre(testing::EndsWith("Petard filter used: 10 of 46"),
                                            testing::EndsWith("Petard filter used: 15 of 46"),
                                            testing::EndsWith("Petard filter used: 15 of 46")));
}

// Where a chest stands, what covers a gold bar comes before the bombs; elsewhere after them.
TEST_F(PetardTest, AChestOnTheBoardPutsTheGoldBarsBeforeTheBombs) {
    const std::string goldAndBomb = "goal gold\nticks 5\nat 3,5 = blue chain tile gold:1x1\nat 6,6 = red bomb\n";
    Play(goldAndBomb);
    EXPECT_EQ(Target(), IPoint(6, 6));

    Play(goldAndBomb + R"(
        key X = chest
        board
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X . . . . . . .
        X X . . . . . . .
    )");
    // Goal, bomb and gold are those of the first level; the 2x2 chest at the lower left turns the
    // choice from (6, 6) to (3, 5).
    EXPECT_EQ(Target(), IPoint(3, 5));
}

TEST_F(PetardTest, PrefersWhatServesTheGoal) {
    const struct {
        const char *what, *level;
        IPoint target;
    } cases[] = {
        {"a stone that blocks the spawner", "goal pieces 500\nboard\n..1..\n.....\n5....\n.....", {2, 0}},
        {"the strongest stone", "goal pieces 500\nboard\n.....\n.....\n1.3.2\n.....", {2, 2}},
        {"a tile before a stone", "goal tiles\nboard\n.....\n.....\n3....\n.....\n\nfloor\n.....\n...1.", {3, 1}},
        {"the chip under an hourglass", "goal hourglasses 1\nboard\n.....\n.H...\n.....\n....3", {1, 2}},
    };
    // The boards hold rivals for the target. In the first, strength 1 at (2, 0) beats strength 5
    // at (0, 2) because of where it stands; in the last, the hourglass at (1, 1) draws the petard
    // to (1, 2) below it, past the stone at (4, 3).
    for (const auto& [what, level, target] : cases) {
        Play(level);
        EXPECT_EQ(Target(), target) << what;
    }
}

TEST_F(PetardTest, NeverPicksItselfOrAFrozenChipAndThenDrawsNothing) {
    Play("goal pieces 500\nboard\n....\n....\n....");
    Core().Grid->ForeachExistingChip([](Chip& chip) {
        if (chip.Pos != IPoint(1, 1)) chip.States.Freezed.Add();
    });

    // With a single free chip the first call has no choice to make, and in the second that chip
    // stands on the petard's own cell. The counter is read around both calls, so neither may draw
    // a random number.
    const int draws = Draws();
    EXPECT_EQ(Target(), IPoint(1, 1));
    EXPECT_EQ(Target({1, 1}), IPoint::NaN);
    EXPECT_EQ(Draws(), draws);
}

TEST_F(PetardTest, TwoMatchedPetardsFlyAtDifferentChipsAndWinTheLevel) {
    withViews = true;
    Play(R"(
        goal blackstones
        key p = red petard
        key s = blackstone
        board
        p p G R . . .
        G B Y B . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        s . . . . . s
    )");
    // The red chip joins the two red petards in a row of three. There are two blackstones, so the
    // win needs both of them hit.
    Swap({2, 0}, {3, 0});
    EXPECT_TRUE(IsWon()) << Picture();
}

constexpr const char* PetardAndBlackStone = "goal blackstones\nat 4,4 = red petard\nat 0,8 = blackstone";

TEST_F(PetardTest, AFallGroupThatHasLandedHoldsNoPetardBack) {
    Play(PetardAndBlackStone);
    ChipAt({4, 4})->Properties.FallGroupId = 1;

    Hit({4, 4});
    EXPECT_TRUE(IsWon());
}

TEST_F(PetardTest, ALampRemovesItWithoutAFlight) {
    Play(PetardAndBlackStone);
    const IPoint pos{4, 4};
    const Chip* petard = ChipAt(pos);

    Start<HitCell_LogicProcess>(Core().Grid->GetCell(pos), *New<HitReasonLampExplosion>(HitReasonBase::HitId(), pos));
    Settle();
    EXPECT_FALSE(petard->Properties.HasPetard);
    // The one blackstone is still to be removed, which shows that no petard reached it.
    EXPECT_EQ(GoalLeft(), 1);
}

// A time bomb comes right after the obstacles that lock the drop, before anything of the goal; only the bookshelf
// goal sends the petard at the shelf itself first.
TEST_F(PetardTest, ATimeBombWaitsOnlyForTheBookshelf) {
    const std::string bomb = "ticks 5\nkey b = blue bomb\nkey X = shelf\n";
    const struct {
        std::string level;
        std::string rule;
    } cases[] = {
        {"goal books\n" + bomb + "board\n........\n...XX...\n...XX...\n........\nb.......", "27 of 47"},
        {"goal red 50\n" + bomb + "board\n........\n........\nb.......", "11 of 37"},
        {"goal owls\nat 4,2 = owl glass:2\n" + bomb + "board\n........\n........\nb.......", "11 of 31"},
        {"goal toads 2\ntoads 3\n" + bomb + "board\n........\n........\nb.......", "6 of 32"},
    };
    GameLogger::Init(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Play(c.level);
        std::vector<std::string> lines;
        const Log::Listener listener([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
        const IPoint target = Target();
        EXPECT_THAT(lines, testing::ElementsAre(testing::EndsWith("Petard filter used: " + c.rule)));
        // The bomb is at (0, 4) on the five-row shelf board and at (0, 2) on the three-row ones.
        // Rule 27 must choose another cell, the other rules the bomb.
        EXPECT_EQ(target == IPoint(0, 4) || target == IPoint(0, 2), c.rule != "27 of 47");
    }
}

}  // namespace
}  // namespace Kavro::Match3

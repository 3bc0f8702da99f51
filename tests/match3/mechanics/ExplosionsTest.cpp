/*
 * Measures what bonus explosions do to the board: which cells they empty, how long they hold them
 * and which hits they send out. A hammer blow, a foreign hit reason or a swap sets off the bonus.
 * The tests then count frames exactly, so an extra Step before a check changes its result. Hits
 * are gathered in the fixture's log, and empty cells are counted in the text picture of the board.
 */
#include "match3/mechanics/bonuses/BonusExplosions.h"
#include "match3/mechanics/bonuses/VioletExplosion.h"
#include "match3/mechanics/magicball/MagicBallSteps.h"
#include "match3/support/BoardTest.h"

namespace Kavro::Match3 {
namespace {

class ExplosionsTest : public BoardTest {
protected:
    // Only starts the hit, under a fresh hit id, and steps no frame. The caller decides when time
    // begins to run.
    static void Strike(IPoint pos) {
        Start<HitCell_LogicProcess>(Core().Grid->GetCell(pos), *New<HitReasonTrickHammer>(HitReasonBase::HitId(), pos));
    }

    // Counts over everything logged since the fixture was made. The log is not emptied between the
    // cases of one test, so compare with zero or with a difference.
    int CountHits(HitReasonType type) const {
        return static_cast<int>(
            std::ranges::count(hits.Events, type, [](const auto& hit) { return hit.HitReason->Type; }));
    }

    static int CountEmptyCells() { return static_cast<int>(std::ranges::count(Picture(), '_')); }

    EventLog<Match3HitCellInitializedEvent> hits;
};

TEST_F(ExplosionsTest, BlastsAndStarsClearTheirCellsAndHoldThemForTheirDuration) {
    struct Case {
        const char* Level;
        IPoint Pos;
        int Cleared;
        int Frames;
    };
    // A blast takes a 3x3 square, cut off by the edge: 9 cells inside, 6 at a side, 4 in a corner.
    // A star takes its row and column, 9 + 9 - 1 = 17, less the hole, so 16: the cells beyond the
    // hole are struck too.
    const Case cases[] = {
        {"at 4,4 = blast", {4, 4}, 9, 20},
        {"at 0,4 = blast", {0, 4}, 6, 20},
        {"at 8,8 = blast", {8, 8}, 4, 20},
        {"at 4,4 = star\nat 1,4 = hole", {4, 4}, 16, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Level);
        Play(c.Level);
        Strike(c.Pos);
        Step();
        EXPECT_EQ(CountEmptyCells(), c.Cleared);

        const Cell& center = *Core().Grid->GetCell(c.Pos);
        // One frame has passed already, so this reaches frame 20 of a blast, the last in which its
        // centre keeps chips from falling. The next one must release it.
        Step(c.Frames - 1);
        EXPECT_TRUE(center.ContainsState(CellState::LOCK_FROM_FALL_FROM_ME));
        Step();
        EXPECT_FALSE(center.ContainsState(CellState::LOCK_FROM_FALL_FROM_ME));
        Settle();
    }
}

TEST_F(ExplosionsTest, AStarIsSeenOnlyInTheChipsThatItHits) {
    withViews = true;
    Play("at 4,4 = star");
    Strike({4, 4});

    // Collects the names of what is shown while the board settles, because the effects are gone by
    // the time it is at rest.
    const std::set<std::string> shown = SettleWatchingBoard();
    EXPECT_TRUE(shown.contains("PREF_FX_RemoveChip"));
    EXPECT_FALSE(shown.contains("PREF_FX_ExplodeStar"));
}

TEST_F(ExplosionsTest, ALampPutsOutABlastOrAStarThatHasBuiltItsExplosion) {
    for (const char* bonus : {"blast", "star"}) {
        SCOPED_TRACE(bonus);
        Play(fmt::format("at 4,4 = {}", bonus));
        const int lampHit = HitReasonBase::HitId();
        Start<HitCell_LogicProcess>(Core().Grid->GetCell({4, 4}), *New<HitReasonLampExplosion>(lampHit, IPoint{4, 3}));
        Settle();
        EXPECT_EQ(CountHits(HitReasonType::BlastExplosion) + CountHits(HitReasonType::StarExplosion), 0);
        // HitId gives a new number at each call. The lamp has n, the explosion that was built took
        // n + 1, and this call must get n + 2.
        EXPECT_EQ(HitReasonBase::HitId(), lampHit + 2) << "the explosion that stayed out took a hit id of its own";
    }
}

TEST_F(ExplosionsTest, ALightningStrikesItsColourOneAfterAnotherAndCountsItsMatch) {
    EventLog<Match3ExplodeLightningEvent> reports;
    Play(
        "colors 4\ngoal pink 99\nkey p = pink lightning\nat 0,8 = pink\nat 8,8 = pink\nat 4,6 = pink\n"
        "at 0,0 = pink\nat 1,0 = pink lightning\nat 3,0 = pink\n");
    // The swap brings a pink chip to (2, 0) and completes the row of three with the lightning in
    // it. With the three pink chips that lie apart, that makes the 6 destroyed in the report.
    BeginSwap({3, 0}, {2, 0});
    for (int frame = 0; reports.Events.empty() && frame < 600; ++frame) Step();
    ASSERT_FALSE(reports.Events.empty()) << "the lightning never struck";
    EXPECT_EQ(reports.Events[0].ChipsDestroyed, 6);

    std::vector<int> framesOfHits;
    for (int frame = 1, left = GoalLeft(); frame <= 20; ++frame) {
        Step();
        // Compares the goal before and after this frame and keeps the new value for the next. The
        // frames count from the report, and the three far chips fall at 6, 8 and 11, not together.
        if (std::exchange(left, GoalLeft()) != GoalLeft()) framesOfHits.push_back(frame);
    }
    EXPECT_THAT(framesOfHits, testing::ElementsAre(6, 8, 11));
    Settle();
}

TEST_F(ExplosionsTest, AVioletMatchReachesByItsShape) {
    struct Case {
        MatchType Type;
        std::vector<IPoint> Points;
        size_t Cells;
    };
    // A row of three takes the rows beside it: 9 cells, or 6 at the edge. Four in a column take
    // their four whole rows, 36. The cross takes three rows and three columns, 27 + 27 - 9 = 45,
    // and five in a line take all 81. Chains on the matched cells keep the last one to its own 3.
    const Case cases[] = {
        {MatchType::Match3, {{3, 4}, {4, 4}, {5, 4}}, 9},
        {MatchType::Match3, {{3, 0}, {4, 0}, {5, 0}}, 6},
        {MatchType::Match4, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}, 36},
        {MatchType::MatchCross, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {1, 3}}, 45},
        {MatchType::Match5l, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 81},
        {MatchType::Match3, {{6, 7}, {7, 7}, {8, 7}}, 3},
    };
    Play("at 6,7 = chain\nat 7,7 = chain\nat 8,7 = chain");
    for (const Case& c : cases) {
        MatchInfo match;
        match.Type = c.Type;
        match.Points = c.Points;
        EXPECT_EQ(VioletExplode_LogicProcess::GetAffectedCellsByMatchInfo(match).size(), c.Cells);
    }
}

TEST_F(ExplosionsTest, TheVioletWaveSpreadsOneCellAFrame) {
    withViews = true;
    Play("at 3,4 = violet\nat 4,4 = violet\nat 6,4 = violet");
    BeginSwap({6, 4}, {5, 4});
    for (int frame = 0; CountHits(HitReasonType::VioletMatch) == 0 && frame < 600; ++frame) Step();
    ASSERT_GT(CountHits(HitReasonType::VioletMatch), 0) << "the wave never came";

    // Nothing is empty for five frames after the hit. In the sixth the three matched cells go, and
    // in the seventh the rows above and below them, which makes 9.
    Step(5);
    EXPECT_EQ(CountEmptyCells(), 0);
    Step();
    EXPECT_EQ(CountEmptyCells(), 3);
    Step();
    EXPECT_EQ(CountEmptyCells(), 9);
    Step(2);
    Screenshot("violet");
    Settle();
}

TEST_F(ExplosionsTest, AMagicBallLeavesWhatTheLevelGivesWeightTo) {
    // With weight on a single outcome the result doesn't depend on the random draw, so one letter
    // in the corner cell is enough to check it.
    const std::pair<const char*, char> cases[] = {
        {"stone:2=1", '2'}, {"web=1", 'w'}, {"cog=1", 'c'}, {"star=1", 'p'}, {"wax=1", 'P'}};
    withViews = true;
    for (const auto& [chances, letter] : cases) {
        SCOPED_TRACE(chances);
        Play(fmt::format("magic-chances {}\nat 0,0 = pink magic", chances));
        Hit({0, 0});
        EXPECT_EQ(Picture()[0], letter);
    }
}

TEST_F(ExplosionsTest, AMagicBallWithNoPossibleOutcomeLeavesNothingAndDrawsNothing) {
    // Wax is the only outcome with any weight, and this cell was set up with wax already, so
    // nothing is left to choose from.
    Play("magic-chances wax=1\nat 0,0 = pink magic wax");
    Core().Grid->GetCell({0, 0})->Chip = nullptr;
    const int draws = Draws();

    Start<GenerateRandomChipByMagicBall_LogicProcess>(IPoint{0, 0}, ChipColor::PINK);
    EXPECT_EQ(ChipAt({0, 0}), nullptr);
    // A draw for an empty choice would shift all later random results, so the count must stay as
    // it was.
    EXPECT_EQ(Draws(), draws);
}

}  // namespace
}  // namespace Kavro::Match3

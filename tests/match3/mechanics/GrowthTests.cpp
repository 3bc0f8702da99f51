/*
 * Checks what grows after a move, namely simple webs, metal webs and wax, and what holds that
 * growth back. A test either matches the reds in the top row, which can also damage an element
 * just below, or makes an idle move that damages nothing. It then compares counts of webs, sums of
 * metal levels or the goal with the values before the move.
 */
#include "match3/mechanics/wax/WaxManager.h"
#include "match3/mechanics/webs/WebModels.h"
#include "match3/support/ElementTest.h"

namespace Kavro::Match3 {
namespace {

class GrowthTest : public ElementTest {
protected:
    // A move that touches nothing below the stage's top row.
    void MakeIdleMove() {
        Core().OnMoveMade({0, 0}, {1, 0});
        Settle();
    }

    static int SimpleWebs() { return CountChips(&ChipProperties::HasSimpleSpiderWeb); }

    // Adds up levels instead of webs, so that thickening shows as well as spreading: one web of
    // level 2 and two of level 1 give 4.
    static int MetalLevels() {
        int levels = 0;
        for (const Chip* chip : Core().Grid->GetAllExistingChips()) {
            if (const auto* web = chip->FindModel<ChipModelMetalSpiderWeb>()) levels += web->Level;
        }
        return levels;
    }
};

TEST_F(GrowthTest, AWebGrowsOnceForEachMoveAndRaisesTheGoal) {
    PlayStage("goal webs\nat 2,5 = web");
    MatchRed();
    EXPECT_EQ(SimpleWebs(), 2);

    // This move is not left to settle before the next one is reported, yet both must count: two
    // webs become four.
    Core().OnMoveMade({0, 0}, {1, 0});
    MakeIdleMove();
    EXPECT_EQ(SimpleWebs(), 4);
    EXPECT_EQ(GoalLeft(), 4);
}

TEST_F(GrowthTest, DamageStopsOnlyItsOwnKindOfWeb) {
    // The match damages the web at 0,1, so the one at 1,4 does not grow and 1 is left. The
    // undamaged metal goes from level 1 to a total of 3.
    PlayStage("at 0,1 = web\nat 1,4 = web\nat 4,7 = metalweb");
    MatchRed();
    EXPECT_EQ(SimpleWebs(), 1);
    EXPECT_EQ(MetalLevels(), 3);

    // The other way round: metal falls from 2 + 1 to 1 + 1 and does not grow, while the simple web
    // doubles.
    PlayStage("at 0,1 = metalweb:2\nat 1,4 = web\nat 4,7 = metalweb");
    MatchRed();
    EXPECT_EQ(SimpleWebs(), 2);
    EXPECT_EQ(MetalLevels(), 2);
}

TEST_F(GrowthTest, ASpiderRestsForAMoveWhileThereIsNoWeb) {
    // The rest must come both when there was no web from the start and when the match has just
    // destroyed the last one.
    for (const bool startsWithWeb : {false, true}) {
        PlayStage(startsWithWeb ? "at 2,5 = spider\nat 0,1 = web" : "at 2,5 = spider");
        if (startsWithWeb) MatchRed();

        MakeIdleMove();
        EXPECT_EQ(SimpleWebs(), 0);
        MakeIdleMove();
        EXPECT_EQ(SimpleWebs(), 1);
    }
}

TEST_F(GrowthTest, MetalThatCannotThickenSpreadsTwiceAndMetalThatCannotSpreadThickensTwice) {
    // Level 2 is the thickest, so the web adds two new ones of level 1: three webs, 2 + 1 + 1 = 4
    // levels.
    PlayStage("at 2,5 = metalweb:2");
    MakeIdleMove();
    EXPECT_EQ(CountChips(&ChipProperties::HasMetalSpiderWeb), 3);
    EXPECT_EQ(MetalLevels(), 4);

    // The neighbours are all blocked, so both webs thicken from 1 to 2 and their number stays the
    // same.
    PlayStage("at 0,8 = metalweb\nat 1,8 = metalweb\nat 0,7 = stone\nat 1,7 = blue ice\nat 2,8 = blackstone");
    MakeIdleMove();
    EXPECT_EQ(CountChips(&ChipProperties::HasMetalSpiderWeb), 2);
    EXPECT_EQ(MetalLevels(), 4);
}

TEST_F(GrowthTest, ToolsMakeNothingGrowAndWinTheWebGoal) {
    PlayStage("goal webs\nat 0,1 = web\nat 2,1 = metalweb");
    // Had this hit counted as a move, the metal web would have grown and more than 1 would be
    // left.
    Hit({0, 1});
    EXPECT_EQ(GoalLeft(), 1);
    Hit({2, 1});
    EXPECT_TRUE(IsWon());
}

TEST_F(GrowthTest, WaxSpreadsAndThickensUnlessTheMoveDestroyedSome) {
    PlayStage("goal wax\nat 2,5 = wax");
    MatchRed();
    EXPECT_EQ(GoalLeft(), 2);
    EXPECT_TRUE(ChipAt({2, 5})->Properties.HasWax);

    // The match destroys the wax at 1,0, which takes the goal from 2 to 1 and keeps the wax at 2,5
    // from growing.
    PlayStage("goal wax\nat 2,5 = wax\nat 1,0 = red wax");
    MatchRed();
    EXPECT_EQ(GoalLeft(), 1);
    EXPECT_FALSE(ChipAt({2, 5})->Properties.HasWax);
}

TEST_F(GrowthTest, WaxUnderAStoneLiesStill) {
    PlayStage("goal wax\nat 2,5 = stone wax");
    MatchRed();
    EXPECT_EQ(GoalLeft(), 1);
}

TEST_F(GrowthTest, TheUpperLayerOfWaxGoesFirst) {
    PlayStage("goal wax\nat 0,1 = blue wax:2");
    Hit({0, 1});
    // HasWax stands for the upper layer alone. The lower one is held by WaxManager, so both have
    // to be asked.
    EXPECT_FALSE(ChipAt({0, 1})->Properties.HasWax);
    EXPECT_TRUE(Core().WaxManager->TunerExists({0, 1}));

    Hit({0, 1});
    EXPECT_TRUE(IsWon());
}

}  // namespace
}  // namespace Kavro::Match3

/*
 * Checks how blockers lose levels to a match beside them, a match through them or a direct hit,
 * and what that does to the piece, the goal and the moves. Most tests stage an element at or near
 * (0, 0), call MatchRed or Hit, and read the remaining level through BlockerLevel.
 */
#include "match3/engine/chips/LeveledModels.h"
#include "match3/mechanics/blockers/Obstacles.h"
#include "match3/mechanics/dice/Dice.h"
#include "match3/support/ElementTest.h"

namespace Kavro::Match3 {
namespace {

using BlockerTest = ElementTest;

// The hits that a cell's top blocker still takes: 0 when there is none.
int BlockerLevel(const Chip* chip) {
    if (!chip || !chip->HasAnyBlocker()) return 0;
    // A blocker without levels fails the cast and counts as one hit.
    const auto* leveled = dynamic_cast<const IMultiLevelChip*>(chip->TopModel());
    return leveled ? leveled->Level : 1;
}

TEST_F(BlockerTest, OnlySomeBlockersFeelAMatchBesideThem) {
    // The number is the level left after the match, and 0 means the blocker is gone. A redstone
    // drops from 2 to 1, while a bluestone and a blackstone keep their 2.
    const std::pair<const char*, int> levelsAfterRedMatch[] = {
        {"stone:5", 4},    {"stone", 0},      {"blackstone:2", 2}, {"redstone:2", 1}, {"bluestone:2", 2},
        {"cog:2", 1},      {"black", 1},      {"blue ice:2", 2},   {"blue chain", 1}, {"stone ice:2", 1},
        {"blue glass", 0}, {"blue wax:2", 1}, {"web", 0},          {"metalweb:2", 1},
    };
    for (const auto& [element, level] : levelsAfterRedMatch) {
        PlayStage(fmt::format("at 0,1 = {}", element));
        MatchRed();
        EXPECT_EQ(BlockerLevel(ChipAt({0, 1})), level) << element;
    }
}

TEST_F(BlockerTest, AMatchThroughALayerCostsItALevelAndSparesThePiece) {
    for (const char* layer : {"ice:2", "chain:2"}) {
        PlayStage(fmt::format("at 0,0 = red {}", layer));
        const Chip* chip = ChipAt({0, 0});
        MatchRed();

        // Comparing pointers shows that the same piece is still there, not a new one of the same
        // colour.
        EXPECT_EQ(ChipAt({0, 0}), chip) << layer;
        EXPECT_EQ(BlockerLevel(chip), 1) << layer;
    }
}

TEST_F(BlockerTest, IceFallsWithItsPieceAndAChainHoldsIt) {
    PlayStage("at 0,7 = black ice\nat 5,7 = black chain");
    const Chip* frozen = ChipAt({0, 7});
    const Chip* chained = ChipAt({5, 7});
    // Both cells below are cleared, so each piece has room to fall and just the chain can hold one
    // back.
    BeginHit({0, 8});
    Hit({5, 8});

    EXPECT_EQ(frozen->Pos, (IPoint{0, 8}));
    EXPECT_EQ(chained->Pos, (IPoint{5, 7}));
}

TEST_F(BlockerTest, OnlyTheLastLevelCountsForAGoal) {
    for (const char* level : {"goal ice 1\nat 0,1 = blue ice:2", "goal blackstones\nat 0,1 = blackstone:2",
                              "goal owls\nat 0,1 = owl glass:2", "goal dice\nat 0,1 = blue dice:2"}) {
        PlayStage(level);
        Hit({0, 1});
        EXPECT_EQ(GoalLeft(), 1) << level;

        Hit({0, 1});
        EXPECT_TRUE(IsWon()) << level;
    }
}

TEST_F(BlockerTest, AMatchedDiceRollsAndPassesTheHitOn) {
    PlayStage("at 0,0 = red dice:3\nat 0,1 = stone:3");
    MatchRed();

    EXPECT_EQ(ModelAt<ChipModelDice>({0, 0})->Level, 2);
    EXPECT_NE(ChipAt({0, 0})->Properties.Color, static_cast<int>(ChipColor::RED));
    EXPECT_EQ(BlockerLevel(ChipAt({0, 1})), 2);
}

TEST_F(BlockerTest, ADiceNeedsASecondColour) {
    // A rolled dice must show another colour, which a single colour cannot offer.
    EXPECT_THAT(RefusalOf("colors 1\nblack 1\nat 1,0 = red dice:2\nboard\n1 . 1"), ::testing::HasSubstr("colours"));
}

TEST_F(BlockerTest, ExtraMovesAreCollectedByAMatchBesideThem) {
    PlayStage("moves 10\nat 0,1 = moves:3");
    MatchRed();
    // The match costs one move and the element gives three: 10 - 1 + 3 = 12.
    EXPECT_EQ(MovesLeft(), 12);
}

}  // namespace
}  // namespace Kavro::Match3

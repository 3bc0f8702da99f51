/*
 * Plays small boards with tiles, jam, covers and buried objects, and checks what a hit or a match
 * does to them. A test describes its board in text, passes it to PlayStage or Play, acts on cells,
 * then reads GoalLeft, IsWon or a manager reached through Core(). Hits started with BeginHit are
 * still under way when the next line runs, which lets a test look at the state in between, while
 * other checks wait for the board to settle. Refused descriptions are checked by the text that
 * RefusalOf returns.
 */
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/BoardSpace.h"
#include "match3/mechanics/covers/CoverController.h"
#include "match3/mechanics/covers/CoverManager.h"
#include "match3/mechanics/fish/FishManager.h"
#include "match3/mechanics/jam/JamManager.h"
#include "match3/mechanics/tiles/TileManager.h"
#include "match3/support/ElementTest.h"

namespace Kavro::Match3 {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using FloorTest = ElementTest;

// The tile has two layers. BeginHit takes one, and the Hit that arrives while it is still under
// way takes none, so 1 is left instead of 0. The last Hit, on a settled board, takes the second
// layer and wins.
TEST_F(FloorTest, ATileTakesOneHitAtATime) {
    PlayStage("goal tiles\nat 3,0 = red tile:2");
    BeginHit({3, 0});
    Hit({3, 0});
    EXPECT_EQ(GoalLeft(), 1);

    Hit({3, 0});
    EXPECT_TRUE(IsWon());
}

TEST_F(FloorTest, LayersStonesAndWaxShieldTheTile) {
    // Whatever lies above the tile uses up the hit, so the goal still wants its single tile each
    // time. The trailing message names the shield that failed.
    for (const char* shield : {"blue ice", "stone", "blue wax"}) {
        PlayStage(fmt::format("goal tiles\nat 0,1 = {} tile", shield));
        Hit({0, 1});
        EXPECT_EQ(GoalLeft(), 1) << shield;
    }
}

TEST_F(FloorTest, GoldIsReleasedWithItsLastTile) {
    // The gold starts at column 2 and is two cells wide, so it lies under both tiles. Breaking the
    // tile at 3,0 leaves the one at 2,0 holding it.
    PlayStage("goal gold\nat 2,0 = green tile gold:2x1\nat 3,0 = red tile");
    Hit({3, 0});
    EXPECT_EQ(GoalLeft(), 1);

    Hit({2, 0});
    EXPECT_TRUE(IsWon());
    EXPECT_FALSE(Core().TileManager->UndertileExists({3, 0}));
}

TEST_F(FloorTest, AReleasedPackSendsAPetardForEachOfItsCells) {
    withViews = true;
    // Only 3,0 has a tile, so one hit uncovers the whole pack. Its two cells send two petards at
    // three blackstones, which leaves 3 - 2 = 1.
    PlayStage(
        "goal blackstones\nat 2,0 = green pack:2x1\nat 3,0 = red tile\n"
        "at 0,8 = blackstone\nat 2,8 = blackstone\nat 4,8 = blackstone");
    BeginHit({3, 0});
    // Stops partway, so that the screenshot is taken before the board has settled.
    Step(25);
    Screenshot("petard_pack");
    Settle();
    EXPECT_EQ(GoalLeft(), 1);
}

TEST_F(FloorTest, ABuriedObjectMustFitTheBoardAndBeOfAKnownType) {
    // Columns and rows end at 8: a width of 2 from column 8 would need column 9, and a height of 2
    // from row 8 would need row 9.
    EXPECT_THAT(RefusalOf("at 8,0 = gold:2x1"), HasSubstr("past the board"));
    EXPECT_THAT(RefusalOf("at 0,8 = pack:1x2 spread:1"), HasSubstr("past the board"));
    for (const char* unknown : {"at 0,0 = raw:buried=3|1|1", "at 0,0 = raw:buried=3|1|1 spread:1"})
        EXPECT_THAT(RefusalOf(unknown), EndsWith("can't be played: Undertile type 3")) << unknown;
}

// Its cells are none, so it lies under no cell, has no view and is never released.
TEST_F(FloorTest, ABuriedObjectOfNoWidthCoversNothing) {
    withViews = true;
    PlayStage("goal tiles\nat 0,0 = red tile pack:0x1\nat 0,3 = blue tile");
    EXPECT_FALSE(Core().TileManager->UndertileExists({0, 0}));
    // The goal starts at two tiles and this hit breaks one. The tile at 0,3 keeps the level from
    // being won by it.
    Hit({0, 0});
    Settle();
    EXPECT_EQ(GoalLeft(), 1);
}

TEST_F(FloorTest, OnlyAMatchThatTouchesJamSpreadsIt) {
    PlayStage("at 0,1 = jam");
    MatchRed();
    EXPECT_EQ(Core().JamManager->GetJamAmountForLevelTask(), 1);

    // The only swap that lines up three reds puts them in columns 0 to 2. Column 0 has jam, so
    // columns 1 and 2 get it too, and with column 3 already jammed the whole row is covered.
    Play(R"(
        goal jam
        at 0,0 = red jam
        at 3,0 = red jam
        board
        R R G R
    )");
    EXPECT_EQ(GoalLeft(), 2);
    MatchRed();
    EXPECT_TRUE(IsWon());
}

// Four cells that form one red cover, two wide and two high, with a stone under its lower left
// cell.
constexpr const char* CoveredCorner = R"(
    at 0,7 = blue cover:red
    at 1,7 = cover:red
    at 0,8 = stone cover:red
    at 1,8 = cover:red
)";

TEST_F(FloorTest, ACoverCountsOnlyItsOwnColourAndShieldsItsCells) {
    PlayStage(std::string("covers red=5\nat 0,1 = blue\n") + CoveredCorner);
    Hit({0, 8});
    EXPECT_TRUE(ChipAt({0, 8})->Properties.IsStone);

    // The blue chip leaves the red cover's count alone, and the red one lowers it from 5 to 4.
    // LevelLogical changes at once, while LevelVisual stays at 5 until the chip has flown to the
    // cover.
    BeginHit({0, 1});
    BeginHit({3, 0});
    EXPECT_EQ(Core().CoverManager->FindCover(ChipColor::RED)->LevelLogical, 4);
    EXPECT_EQ(Core().CoverManager->FindCover(ChipColor::RED)->LevelVisual, 5);
}

TEST_F(FloorTest, AChipLandsOnItsCoverWithoutAFlash) {
    withViews = true;
    PlayStage(std::string("covers red=5\n") + CoveredCorner);
    BeginSwap({2, 0}, {3, 0});

    // Gathers what appears at any time while the board settles, since an effect could be over by
    // the end. The three matched reds take the level from 5 to 2, so the cover stays closed.
    const std::set<std::string> shown = SettleWatchingBoard();
    EXPECT_EQ(Core().CoverManager->FindCover(ChipColor::RED)->LevelVisual, 2) << "every flight has landed";
    EXPECT_FALSE(shown.contains("PREF_FX_ChargeCover"));
}

TEST_F(FloorTest, AnOpenedCoverGivesItsCellsBack) {
    // A match of three is more than the two reds the cover asks for, so it opens with one to
    // spare.
    PlayStage(std::string("covers red=2\n") + CoveredCorner);
    MatchRed();

    EXPECT_FALSE(Core().CoverManager->FindCover(ChipColor::RED));
    EXPECT_EQ(CountChips(&ChipProperties::HasCover), 0);
    EXPECT_TRUE(ChipAt({1, 8})->Properties.HasColor());
}

TEST_F(FloorTest, ACoverPushesBackItsChipsAloneAndPutsThemInPlaceWhenItOpens) {
    withViews = true;
    PlayStage(R"(
        covers red=2
        at 0,5 = fishbox fish cover:red
        at 1,5 = blue cover:red
        at 2,5 = blue cover:red
        at 0,6 = blue cover:red
        at 1,6 = blue cover:red
        at 2,6 = blue cover:red
        at 0,7 = blue cover:red
        at 1,7 = blue cover:red
        at 2,7 = blue cover:red
    )");
    Screenshot("cover");
    // This reference is used only before the match, because the cover can no longer be found once
    // it has opened.
    const Node& cover = Core().CoverManager->FindCover(ChipColor::RED)->Controller->GetNode();
    EXPECT_EQ(cover.FindById("center")->Scale(), Vec2(1)) << "the badge keeps its size on a wide block";
    // The fish lies under the same cover as the chips but keeps its own depth; only the chips are
    // moved back.
    EXPECT_FLOAT_EQ(Core().FishManager->GetFish({0, 5})->SceneObject->Z(), Match3Constants::FishZ);
    EXPECT_FLOAT_EQ(ChipAt({1, 6})->SceneObject->Z(), Match3Constants::UnderCoverZOffset);

    MatchRed();
    EXPECT_FALSE(Core().CoverManager->FindCover(ChipColor::RED));
    const Chip& freed = *ChipAt({1, 6});
    EXPECT_EQ(freed.SceneObject->WorldPosition(), Match3Utils::GridToWorld(freed.Pos));
}

TEST_F(FloorTest, ACoverMustFillItsTopLeftCell) {
    // The two cells span a square whose corner at 0,0 has no cover, so the description is refused.
    EXPECT_THAT(RefusalOf("covers red=2\nat 1,0 = cover:red\nat 0,1 = cover:red"), HasSubstr("top-left"));
}

}  // namespace
}  // namespace Kavro::Match3

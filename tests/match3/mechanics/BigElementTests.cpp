/*
 * Checks elements that fill several cells, and a box that opens side by side, by counting hits and
 * frames. A test lays out its board with PlayStage, strikes with Hit or BeginHit, and then uses
 * Step to stop at an exact frame or Settle to let the board come to rest before it reads models,
 * goals and tiles. Hits that share one HitId belong to one explosion. Many expectations hold at
 * one frame and change soon after, so the order and the size of the steps matter.
 */
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/mechanics/bigclock/BigClock.h"
#include "match3/mechanics/blockers/Obstacles.h"
#include "match3/mechanics/bonusboxes/ChipModelBonusBox.h"
#include "match3/mechanics/bookshelf/BookShelf.h"
#include "match3/mechanics/chests/Chests.h"
#include "match3/mechanics/lamps/Lamp.h"
#include "match3/mechanics/tiles/TileManager.h"
#include "match3/support/ElementTest.h"

namespace Kavro::Match3 {
namespace {

using BigElementTest = ElementTest;

// Describes a 2x2 element with root as its top left cell. A root of (0, 7) gives (0, 7), (1, 7),
// (0, 8) and (1, 8). The words go to all four cells, rootWords to the root alone, and the closing
// newline lets blocks be joined with +.
std::string Block(IPoint root, const std::string& words, const std::string& rootWords = "") {
    const auto [x, y] = root;
    return fmt::format("at {0},{1} = {4} {5}\nat {2},{1} = {4}\nat {0},{3} = {4}\nat {2},{3} = {4}\n", x, y, x + 1,
                       y + 1, words, rootWords);
}

TEST_F(BigElementTest, AChestSpillsTilesOverTheGoldThatItHeld) {
    PlayStage("goal gold\n" + Block({0, 7}, "chest spread:1", "gold:2x1"));
    const TileManager& tiles = *Core().TileManager;

    const int explosion = HitReasonBase::HitId();
    BeginHit({0, 7}, explosion);
    BeginHit({1, 8}, explosion);
    Settle();
    EXPECT_EQ(ModelAt<ChipModelChestRoot>({0, 7})->Level, 2);

    Hit({1, 7});
    BeginHit({0, 8});
    // Pins the delay of the spill: no tile after 30 frames, and all eight one frame later.
    Step(30);
    EXPECT_FALSE(tiles.AnyTunerTileExists());
    Step();
    EXPECT_EQ(tiles.GetTilesAmountForLevelTask(), 8);
    Settle();

    // The gold lies under these two cells. A cell is hit while it still has a tile, at most twice,
    // and clearing both must win the level.
    for (const IPoint pos : {IPoint{0, 7}, IPoint{1, 7}}) {
        for (int hit = 0; hit < 2 && tiles.TunerTileExists(pos); ++hit) Hit(pos);
    }
    EXPECT_TRUE(IsWon());
}

TEST_F(BigElementTest, AShelfGivesAtMostTwoBooksInSixtyFrames) {
    PlayStage("goal books\n" + Block({0, 7}, "shelf"));
    const auto* shelf = ModelAt<ChipModelBookShelfRoot>({0, 7});

    const int explosion = HitReasonBase::HitId();
    for (const IPoint pos : {IPoint{0, 7}, IPoint{1, 7}, IPoint{1, 8}}) BeginHit(pos, explosion);
    EXPECT_EQ(shelf->Level, 7);

    Step();
    EXPECT_EQ(GoalLeft(), 8) << "The second book waits its turn";
    Step(58);
    // 1 + 58 = 59 frames have passed, so the limit still holds and this hit takes no book. The
    // next Step makes it sixty.
    BeginHit({0, 7});
    EXPECT_EQ(GoalLeft(), 7);
    EXPECT_EQ(shelf->Level, 7);

    Step();
    for (int book = 7; book > 0; --book) {
        EXPECT_EQ(shelf->Level, book);
        Hit({0, 8});
        // Waiting sixty frames after each hit keeps the limit from swallowing the next one, so
        // seven hits empty the shelf from level 7.
        Step(60);
    }
    EXPECT_TRUE(IsWon());
}

TEST_F(BigElementTest, AClockHitsEveryCellButSparesOtherClocksAndItsOwnTiles) {
    PlayStage(Block({0, 7}, "clock tile:5") + Block({4, 3}, "clock") + "at 0,1 = blackstone:2\nat 5,8 = blackstone:2");
    const auto* nearStone = ModelAt<ChipModelStone>({5, 8});
    const auto* farStone = ModelAt<ChipModelStone>({0, 1});
    // The hits land on a child cell, not on the root, and still count for the whole clock.
    for (int hit = 0; hit < ChipModelClockRoot::HitCount; ++hit) BeginHit({1, 8});

    // Eight ticks to catch up on, the ringing, and then a frame for each cell of the way.
    Step(FrameManager::TimeToFrames(2 + 0.75f) + 5);
    EXPECT_EQ(nearStone->Level, 2);
    Step(3);
    EXPECT_EQ(nearStone->Level, 1);
    EXPECT_EQ(farStone->Level, 1);
    EXPECT_EQ(ModelAt<ChipModelClockRoot>({4, 3})->Level, 8);
    // Four cells with tile:5 make 20, so the clock has not touched the tiles below itself.
    EXPECT_EQ(Core().TileManager->GetTilesAmountForLevelTask(), 20);

    Settle();
    EXPECT_EQ(CountChips(&ChipProperties::IsClockRoot), 1);
}

TEST_F(BigElementTest, ALampTakesTwoHitsForEachCellAndFiresAcrossItself) {
    struct Case {
        const char* SecondCell;
        IPoint Across;
        IPoint Along;
    };
    // The first lamp lies along row 3 and must strike down column 1; the second stands in column 0
    // and must strike along row 4. The other stone lies in line with the lamp and has to stay
    // whole.
    for (const Case& lamp : {Case{"1,3", {1, 8}, {5, 3}}, Case{"0,4", {5, 4}, {0, 8}}}) {
        PlayStage(fmt::format("at 0,3 = lamp\nat {} = lamp\nat {},{} = blackstone:2\nat {},{} = blackstone:2",
                              lamp.SecondCell, lamp.Across.X, lamp.Across.Y, lamp.Along.X, lamp.Along.Y));
        // Two cells at two hits each make four, so three hits on one cell leave both halves
        // standing and the fourth sets the lamp off.
        for (int hit = 0; hit < 3; ++hit) Hit({0, 3});
        EXPECT_EQ(CountChips(&ChipProperties::HasLamp), 2);

        BeginHit({0, 3});
        Step(23);
        EXPECT_EQ(ModelAt<ChipModelStone>(lamp.Across)->Level, 1);
        EXPECT_EQ(ModelAt<ChipModelStone>(lamp.Along)->Level, 2);

        Settle();
        EXPECT_EQ(CountChips(&ChipProperties::HasLamp), 0);
    }
}

class BonusBoxTest : public ElementTest {
protected:
    // Strikes the box once from each neighbouring cell, with a new hit id per side, so that the
    // strikes count as separate hits.
    static void BreakAllSides(IPoint box) {
        for (const Direction side : ChipModelBonusBox::Sides) {
            const auto* star = New<HitReasonStarExplosion>(HitReasonBase::HitId(), box + OffsetOf(side));
            Start<HitCell_LogicProcess>(Core().Grid->GetCell(box), *star);
        }
    }

    static int CountStars() {
        return Core().Grid->CountChipsByFunc(
            [](const Chip& chip) { return chip.Properties.BonusType == BonusType::STAR; });
    }
};

TEST_F(BonusBoxTest, ItsLastSideTurnsThreePiecesIntoBonuses) {
    PlayStage("at 0,1 = box:star");
    MatchRed();
    // The match lies in the row above the box and opens the side that faces it, UP. BreakAllSides
    // then strikes that side once more, and the box still gives three bonuses.
    EXPECT_THAT(ModelAt<ChipModelBonusBox>({0, 1})->GetLockedSides(),
                ::testing::ElementsAre(Direction::DOWN, Direction::LEFT, Direction::RIGHT));

    BreakAllSides({0, 1});
    Settle();
    EXPECT_EQ(CountChips(&ChipProperties::IsBonusBox), 0);
    EXPECT_EQ(CountStars(), 3);
}

TEST_F(BonusBoxTest, WithNoFreePieceItWaitsForTheEndOfTheMove) {
    PlayStage("at 0,1 = box:star");
    // With all the chips frozen the box finds no piece to turn, so it stays on the board although
    // its sides are broken. The freeze is lifted below before the box is hit again.
    Core().Grid->ForeachExistingChip([](Chip& chip) { chip.States.Freezed.Add(); });
    BreakAllSides({0, 1});
    Step(5);
    EXPECT_EQ(CountChips(&ChipProperties::IsBonusBox), 1);

    Core().Grid->ForeachExistingChip([](Chip& chip) { chip.States.Freezed.Remove(); });
    Hit({0, 1});
    EXPECT_EQ(CountChips(&ChipProperties::IsBonusBox), 0);
    EXPECT_EQ(CountStars(), 3);
}

}  // namespace
}  // namespace Kavro::Match3

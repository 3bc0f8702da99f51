/*
 * Uses tricks the way a player does: an event chooses one, taps go through the input manager, and
 * the test then steps or settles the board. What matters afterwards is whether the trick is still
 * chosen, how many items are left and whether a move was spent. The fixture turns views on and
 * stocks two of each trick, so one use leaves 1 and a refused use leaves 2.
 */
#include "match3/engine/input/InputManager.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/engine/view/ReusableObject.h"
#include "match3/mechanics/tricks/TrickHintManager.h"
#include "match3/mechanics/tricks/TrickManager.h"
#include "match3/screens/board/PlayerBoardTest.h"
#include "platform/scene/Stage.h"
#include "progress/items/Consumables.h"

namespace Kavro::Match3 {
namespace {

class TricksTest : public PlayerBoardTest {
protected:
    TricksTest() {
        withViews = true;
        for (const TrickId id : EnumValues<TrickId>()) SetItems(TrickHelper::GetTrickItemId(id), 2);
    }

    static void Choose(TrickId id) { GlobalEventManager::Publish(SelectTrickEvent{id}); }
    static bool IsChosen() { return Core().TrickManager->IsTrickSelected(); }

    // Press and release arrive as two separate updates on the same cell, which makes a tap and not
    // a drag.
    static void Tap(IPoint pos) {
        Core().InputManager->Update({.Cell = pos, .WentDown = true});
        Core().InputManager->Update({.Cell = pos, .WentUp = true});
    }

    int Left(TrickId id) { return Progress().Items.GetItemCount(TrickHelper::GetTrickItemId(id)); }
};

TEST_F(TricksTest, EachTrickStrikesItsCellsForOneItemAndNoMove) {
    struct Case {
        TrickId Trick;
        IPoint Target;
        int FramesToHit;
        int Destroyed;
    };
    // The bomb is aimed at the left edge, where a block of three by three has only two columns on
    // the board: 2 * 3 = 6 chips. The colour trick has to stay last, because the check after the
    // loop looks at its board.
    const Case cases[] = {
        {TrickId::trickHummer, {4, 4}, 27, 1},
        {TrickId::trickBomb, {0, 4}, 30, 6},
        {TrickId::trickColor, {4, 4}, 24, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.Trick));
        Play("at 4,4 = pink\nat 1,1 = pink\nat 7,6 = pink");
        EventLog<Match3OnChipModelDestroyedEvent> destroyed;
        Choose(c.Trick);
        Tap(c.Target);
        EXPECT_FALSE(IsChosen());

        // Stops one frame early to show that nothing has been destroyed yet; the single Step below
        // must then bring the hit.
        Step(c.FramesToHit - 1);
        Screenshot(EnumName(c.Trick));
        EXPECT_TRUE(destroyed.Events.empty());
        Step();
        EXPECT_EQ(std::ssize(destroyed.Events), c.Destroyed);

        Settle();
        EXPECT_EQ(Left(c.Trick), 1);
        EXPECT_EQ(MovesLeft(), 25);
    }
    // The colour trick's first hit destroyed one chip, but by the time the board has settled all
    // three pinks are gone.
    EXPECT_EQ(Picture().find('P'), std::string::npos);
}

TEST_F(TricksTest, TheGloveSwapsWithoutAMatchButNotThroughAWall) {
    Play("at 4,4 = pink wall:right\nat 4,5 = emerald");
    Choose(TrickId::trickGlove);
    Tap({4, 4});
    // The wall refuses this swap, yet the glove keeps its first chip, so the tap on (4, 5) below
    // completes the swap without picking (4, 4) again.
    Tap({5, 4});
    EXPECT_TRUE(IsChosen());

    Tap({4, 5});
    Step(40);
    Screenshot("trickGlove");
    Settle();
    EXPECT_EQ(ChipAt({4, 5})->Properties.Color, static_cast<int>(ChipColor::PINK));
    EXPECT_EQ(Left(TrickId::trickGlove), 1);
    EXPECT_EQ(MovesLeft(), 25);
}

TEST_F(TricksTest, ChoosingTheGloveLetsGoOfTheChipPickedBefore) {
    Play("at 4,4 = pink\nat 4,5 = emerald");
    Tap({4, 4});
    ASSERT_EQ(Core().InputManager->SelectedChip(), (IPoint{4, 4}));

    Choose(TrickId::trickGlove);
    Step();
    EXPECT_TRUE(Core().InputManager->SelectedChip().IsNAN());

    // The next tap picks the glove's first chip; it swaps nothing yet.
    Tap({4, 5});
    Settle();
    EXPECT_EQ(Core().InputManager->SelectedChip(), (IPoint{4, 5}));
    EXPECT_EQ(ChipAt({4, 5})->Properties.Color, static_cast<int>(ChipColor::EMERALD));
    EXPECT_EQ(Left(TrickId::trickGlove), 2);
    EXPECT_TRUE(IsChosen());

    Tap({4, 4});
    Settle();
    EXPECT_EQ(ChipAt({4, 5})->Properties.Color, static_cast<int>(ChipColor::PINK));
    EXPECT_EQ(Left(TrickId::trickGlove), 1);
    EXPECT_FALSE(IsChosen());
}

TEST_F(TricksTest, TheGloveReleasesOnlyTheChipsThatItHeld) {
    Play("at 4,4 = pink\nat 4,5 = emerald");
    Choose(TrickId::trickGlove);
    Tap({4, 4});
    Tap({4, 5});

    // Strikes (4, 4) late in the glove's swap, so the chip it held there can be gone when it lets
    // go. The cell must still end up with a chip.
    Step(46);
    Start<HitCell_LogicProcess>(Core().Grid->GetCell({4, 4}), *New<HitReasonTrickHammer>(HitReasonBase::HitId()));
    Settle();
    EXPECT_NE(ChipAt({4, 4}), nullptr);
}

TEST_F(TricksTest, ABadTargetCostsNothingAndKeepsTheTrickChosen) {
    Play("at 0,0 = hole\nat 1,0 = stone");
    Choose(TrickId::trickColor);
    Tap({0, 0});
    Tap({1, 0});
    EXPECT_TRUE(IsChosen());

    // Choosing a different trick while one is chosen only drops the first; the bomb is not taken
    // up in its place.
    Choose(TrickId::trickBomb);
    EXPECT_FALSE(IsChosen());
    EXPECT_EQ(Left(TrickId::trickColor), 2);
}

TEST_F(TricksTest, NoTrickIsChosenBeforeTheBoardHasSettledOrWithoutAnItem) {
    Play("");
    Choose(TrickId::trickHummer);
    Tap({4, 4});
    // The first hammer is still at work, so this choice is ignored.
    Choose(TrickId::trickHummer);
    EXPECT_FALSE(IsChosen());
    Settle();

    SetItems("bomb", 0);
    Choose(TrickId::trickBomb);
    EXPECT_FALSE(IsChosen());
    // With no bomb in stock, the choice turns into an offer to buy one.
    EXPECT_EQ(Hud().OfferedTrick, TrickId::trickBomb);
}

TEST_F(TricksTest, AnInfiniteItemThatRunsOutAfterChoosingGivesNoFreeTrick) {
    SetItems("hummer", 0);
    Progress().Items.AddInfinite("hummer", 60);
    Play("");
    const std::string before = Picture();
    Choose(TrickId::trickHummer);
    ASSERT_TRUE(IsChosen());

    // Two minutes outlast the unlimited time of 60 granted above, and the stock is 0, so the tap
    // has nothing to pay with.
    clock.Skip(std::chrono::minutes(2));
    Tap({4, 4});
    Settle();
    EXPECT_FALSE(IsChosen());
    EXPECT_EQ(Picture(), before);
}

TEST_F(TricksTest, TheHammerIsSuggestedForTheLastItemOfTheLastMoves) {
    Play("moves 4\ngoal tiles\nat 4,4 = tile");
    EXPECT_FALSE(Hud().HintedTrick);
    Core().TurnsManager->CheatSetTurnCount(3);
    EXPECT_EQ(Hud().HintedTrick, TrickId::trickHummer);
    // The suggestion follows the inventory at once, without a move or a frame in between.
    SetItems("hummer", 0);
    EXPECT_FALSE(Hud().HintedTrick);

    SetItems("hummer", 1);
    Choose(TrickId::trickHummer);
    const Handle<ReusableObject> mark = Core().TrickHintManager->Fx;
    ASSERT_TRUE(mark);
    // Grid rows count downwards while world height counts upwards, so cell (4, 4) lies at y -4.
    EXPECT_EQ(mark->GetNode().WorldPosition(), Vec3(4, -4, 0));

    Tap({4, 4});
    // The handle empties as soon as the mark is released, which the tap does before the hammer has
    // struck.
    EXPECT_FALSE(mark);
    Settle();
    EXPECT_TRUE(IsWon());
}

}  // namespace
}  // namespace Kavro::Match3

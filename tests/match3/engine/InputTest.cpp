/*
 * Drives the input manager with hand-made touches and checks which of them select a chip, swap two
 * chips or do nothing. Each test starts from the same small board, on which a touch is a press,
 * optional drags and a release, each sent as one update. The outcome is read from the selected
 * cell and from the log of swap events.
 */
#include "match3/engine/input/InputManager.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/support/BoardTest.h"

namespace Kavro::Match3 {
namespace {

using ::testing::SizeIs;

class InputTest : public BoardTest {
protected:
    void SetUp() override {
        Play(R"(
            at 0,0 = wall:below
            board
            RGB1
            GRRB
            BYGR
        )");
    }

    static InputManager& Input() { return *Core().InputManager; }
    static void Press(IPoint cell) { Input().Update({.Cell = cell, .WentDown = true}); }
    // Neither flag is set, which stands for a finger that stays down.
    static void Drag(IPoint cell) { Input().Update({.Cell = cell}); }
    static void Release(IPoint cell) { Input().Update({.Cell = cell, .WentUp = true}); }

    static void Tap(IPoint cell) {
        Press(cell);
        Release(cell);
    }

    // Built with the fixture, before SetUp loads the board.
    EventLog<ChipsSwappedEvent> swaps;
};

TEST_F(InputTest, SecondTapDecidesWhatBecomesOfTheSelection) {
    struct Case {
        const char* What;
        IPoint First, Second, Selected;
    };
    // The same chip again clears the selection, a chip that can't be swapped with the first takes
    // it over, and a stone or a point off the board leaves it as it was.
    const Case cases[] = {
        {"the same chip", {1, 1}, {1, 1}, IPoint::NaN}, {"a diagonal neighbour", {1, 1}, {2, 2}, {2, 2}},
        {"behind a wall", {0, 0}, {0, 1}, {0, 1}},      {"a stone beside it", {2, 0}, {3, 0}, {2, 0}},
        {"a stone far away", {0, 2}, {3, 0}, {0, 2}},   {"off the board", {1, 1}, IPoint::NaN, {1, 1}},
    };

    for (const Case& expected : cases) {
        Input().SetInputStateCommon();
        Tap(expected.First);
        Tap(expected.Second);
        EXPECT_EQ(Input().SelectedChip(), expected.Selected) << expected.What;
    }
    EXPECT_THAT(swaps.Events, SizeIs(0));

    // The last case left 1,1 selected, so this single tap on the cell below it completes a swap.
    Tap({1, 2});
    EXPECT_THAT(swaps.Events, SizeIs(1));
    EXPECT_EQ(Input().SelectedChip(), IPoint::NaN);
}

TEST_F(InputTest, SwipeSwapsOnceAsSoonAsTheFingerLeavesItsCell) {
    Press({0, 2});
    Drag({0, 2});
    EXPECT_THAT(swaps.Events, SizeIs(0));

    Drag({1, 2});
    EXPECT_THAT(swaps.Events, SizeIs(1));

    // The first swap is over by now, so it is the used-up press, not a busy board, that keeps the
    // rest of the same touch from swapping again.
    Settle();
    swaps.Events.clear();
    Drag({2, 2});
    Release({2, 2});
    EXPECT_THAT(swaps.Events, SizeIs(0));
}

TEST_F(InputTest, TutorialAllowsOnlyItsCells) {
    Input().SetInputStateTutorial({{3, 2}, {3, 1}});

    Tap({1, 1});
    EXPECT_EQ(Input().SelectedChip(), IPoint::NaN);
    // The press is on an allowed cell, but the drag leads to one that is not, and both ends must
    // be allowed.
    Press({3, 2});
    Drag({2, 2});
    EXPECT_THAT(swaps.Events, SizeIs(0));

    Press({3, 2});
    Drag({3, 1});
    EXPECT_THAT(swaps.Events, SizeIs(1));
}

TEST_F(InputTest, ClosedInputIgnoresTouchesAndIsAnnouncedOnce) {
    const EventLog<Match3InputEnableEvent> changes;
    Core().TurnsManager->CheatSetTurnCount(0);

    Tap({1, 1});
    EXPECT_EQ(Input().SelectedChip(), IPoint::NaN);
    // The tap adds no event of its own: the one logged comes from the moves reaching 0, and buying
    // turns adds the second.
    ASSERT_THAT(changes.Events, SizeIs(1));
    EXPECT_FALSE(changes.Events[0].IsEnabled);

    Core().TurnsManager->OnBuyExtraTurns(5);
    Tap({1, 1});
    EXPECT_EQ(Input().SelectedChip(), (IPoint{1, 1}));
    EXPECT_THAT(changes.Events, SizeIs(2));
}

}  // namespace
}  // namespace Kavro::Match3

/*
 * Checks how chips fall, slide, pass through teleports and are refilled by spawners and cannons.
 * Most levels are a few short rows beside a separate island that always offers a move. A test
 * takes chips out of their cells, asks for a fall and compares either the frame-by-frame course or
 * the chips' final places. Many checks compare Chip pointers, which tells a chip that has moved
 * from a new one that looks the same.
 */
#include "match3/mechanics/falling/BornManager.h"
#include "match3/mechanics/falling/CannonController.h"
#include "match3/mechanics/falling/FallManager.h"
#include "match3/mechanics/falling/TeleportManager.h"
#include "match3/support/BoardTest.h"
#include "platform/motion/Animator.h"
#include "platform/scene/Node.h"

namespace Kavro::Match3 {
namespace {

using testing::ElementsAre;

class FallingTest : public BoardTest {
protected:
    // Adds an island with a move to the right of the picture's second and third row, so that nothing is reshuffled.
    void PlayBesideIsland(const std::string& settings, std::vector<std::string> rows) {
        // Rows are filled up with holes to six columns and get the island in columns 6 to 8. At
        // least three rows are needed, since at(1) and at(2) throw otherwise. The move is the swap
        // of (8, 1) with (8, 2), which makes three reds.
        for (std::string& row : rows) row.resize(6, '#');
        rows.at(1) += "RRG";
        rows.at(2) += "BBR";
        for (std::string& row : rows) row.resize(9, '#');
        Play(fmt::format("{}\nboard\n{}\n", settings, fmt::join(rows, "\n")));
    }

    // Empties the cell without a hit, so that no explosion, goal or event mixes into the fall. The
    // fall has to be requested by hand for the same reason.
    static void TakeAway(IPoint pos) {
        Core().Grid->GetCell(pos)->Chip = nullptr;
        RequestFall();
    }
};

TEST_F(FallingTest, AColumnStartsTogetherSlowlyAndThenSpeedsUp) {
    PlayBesideIsland("blocking-holes", {"#", "R", "G", "B", "Y", "O"});
    const Chip* red = ChipAt({0, 1});
    const Chip* green = ChipAt({0, 2});
    // Three cells are opened under the pair, and the holes above block any refill, so green goes
    // from row 2 to row 5 with red always one behind.
    for (const int y : {3, 4, 5}) TakeAway({0, y});

    std::vector<int> rows;
    for (int frame = 0; frame < 9; ++frame) {
        Step();
        rows.push_back(green->Pos.Y);
        EXPECT_EQ(red->Pos.Y, green->Pos.Y - 1);
        EXPECT_EQ(green->States.Falling.Exists(), frame < 8);
    }
    // The position changes as a step begins: the first cell takes four frames, the next two take
    // two each. Green is in row 5 from the seventh frame but lands only in the ninth.
    EXPECT_THAT(rows, ElementsAre(3, 3, 3, 3, 4, 4, 5, 5, 5));
    EXPECT_EQ(green->ContiniousFallsCount, 0);
    EXPECT_EQ(green->Properties.FallGroupId, 0);
}

TEST_F(FallingTest, ChipsSlideDiagonallyOnlyWhereNothingComesFromAbove) {
    struct Case {
        const char* Why;
        const char* Settings;
        const char* MiddleRow;
        std::optional<IPoint> FilledFrom;
    };
    // The chip at (1, 2) is taken away. From (0, 1) there are two ways round the corner, through
    // (0, 2) and through (1, 1). A wall below closes the first and a wall to the right the second,
    // and a slide needs only one of them.
    const Case cases[] = {
        {"under a stone, the left neighbour is met first", "", "Y1O", IPoint{0, 1}},
        {"under a chip that can fall", "", "YPO", IPoint{1, 1}},
        {"not allowed", "no-diagonal", "Y1O", std::nullopt},
        {"one way round is open", "at 0,1 = wall:below", "Y1#", IPoint{0, 1}},
        {"both ways are walled", "at 0,1 = wall:below wall:right", "Y1#", std::nullopt},
        {"a wall shuts off the chip above", "at 1,1 = wall:below", "YP#", IPoint{0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        PlayBesideIsland(std::string("blocking-holes\n") + c.Settings, {"#", c.MiddleRow, "GBE"});
        // Looked up before the fall, so the pointer names the very chip that has to arrive. Where
        // no start is given, the cell must stay empty.
        const Chip* expected = c.FilledFrom ? ChipAt(*c.FilledFrom) : nullptr;

        TakeAway({1, 2});
        Settle();
        EXPECT_EQ(ChipAt({1, 2}), expected);
    }
}

TEST_F(FallingTest, TeleportsCarryChipsAcrossGapsAndSpawnersRefillAtOnce) {
    PlayBesideIsland("", {"#", "Y", "#", "#", "O"});
    EXPECT_TRUE(Core().BornManager->IsBorn({0, 1}));
    // Two holes lie between (0, 1) and (0, 4). The chip jumps them in one step, and the spawner
    // fills the cell it leaves in that same frame.
    EXPECT_EQ(Core().TeleportManager->GetTeleportByInPoint({0, 1})->Out, (IPoint{0, 4}));
    EXPECT_FALSE(Core().TeleportManager->GetTeleportByInPoint({0, 4}));

    const Chip* yellow = ChipAt({0, 1});
    TakeAway({0, 4});
    Step();
    EXPECT_EQ(ChipAt({0, 4}), yellow);
    EXPECT_TRUE(ChipAt({0, 1})->States.Borning.Exists());

    // Birth ends by frame 5 while the carried chip is still falling, and that one lands in frame
    // 6.
    Step(4);
    EXPECT_FALSE(ChipAt({0, 1})->States.Borning.Exists());
    EXPECT_TRUE(yellow->States.Falling.Exists());
    Step();
    EXPECT_FALSE(yellow->States.Falling.Exists());
}

TEST_F(FallingTest, BlockingHolesHaveNeitherTeleportsNorLowSpawners) {
    PlayBesideIsland("blocking-holes", {"#", "Y", "#", "O"});
    TakeAway({0, 3});
    Settle();
    EXPECT_EQ(ChipAt({0, 3}), nullptr);
    // With holes that block, a cell below a hole in the top row gets no spawner, so this column
    // can't refill from anywhere.
    EXPECT_FALSE(Core().BornManager->IsBorn({0, 1}));
}

TEST_F(FallingTest, ALineWaitsForTheRestOfItsFallGroup) {
    // The reds land after one cell, while the blue beside them has four to go.
    PlayBesideIsland("blocking-holes\nno-diagonal", {"#", "RRGB", "GYRO", "###Y", "###G", "###O"});
    const Chip* blue = ChipAt({3, 1});
    EventLog<Match3OnChipModelDestroyedEvent> destroyed;
    for (const IPoint pos : {IPoint{0, 2}, {1, 2}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}) TakeAway(pos);

    // The first step sets the blue chip falling. Without it the loop would find it at rest and end
    // before checking anything.
    Step();
    for (int frame = 0; blue->States.Falling.Exists(); ++frame) {
        ASSERT_LT(frame, 600) << "the chip never landed";
        EXPECT_TRUE(destroyed.Events.empty());
        Step();
    }
    Settle();
    // The two reds have dropped beside the one at (2, 2). These three are destroyed once the blue
    // chip has landed as well.
    EXPECT_EQ(destroyed.Events.size(), 3u);
}

TEST_F(FallingTest, ASpawnerAvoidsItsLatestColoursOnlyWhenTheLevelIsDifficult) {
    Play("");
    TunerBornCommon spawner({0, 0});
    // Of these types 0 and 7 are not kept as colours to avoid, so 2, 1 and 3 remain, oldest first.
    for (const int type : {0, 2, 0, 7, 1, 3}) spawner.OnGeneratedType(type);

    const int draws = Draws();
    EXPECT_TRUE(spawner.GetExcludes().empty());
    EXPECT_EQ(Draws(), draws);

    // A chance of 1 makes the roll succeed every time, but it still costs one draw. Without
    // difficulty no draw may be taken at all.
    Core().DifficultyChance = 1;
    const std::span<const int> excluded = spawner.GetExcludes();
    EXPECT_THAT(std::vector(excluded.begin(), excluded.end()), ElementsAre(2, 1, 3));
    EXPECT_EQ(Draws(), draws + 1);
}

TEST_F(FallingTest, ACannonFiresItsLoadAcrossAHole) {
    withViews = true;
    // The cannon C stands above a hole at (0, 1), so its load has to appear below that, at (0, 2).
    PlayBesideIsland("cannon 1\nkey C = cannon:cog\nkey D = cannon:bomb,arrow,token\nkey F = cannon:ice,petard",
                     {"CDF", "#YO", "BGE"});
    Hit({0, 2});
    Screenshot("cannons");
    EXPECT_TRUE(ChipAt({0, 2})->Properties.HasCogWheel);
}

// The birth of a cannon's piece shakes the chip right over the spawner, so a cannon across a hole stays still.
TEST_F(FallingTest, OnlyACannonRightOverItsSpawnerRecoils) {
    withViews = true;
    PlayBesideIsland("cannon 1\nkey C = cannon:cog\nkey D = cannon:bomb,arrow,token", {"CD", "#Y", "BG"});
    std::vector<IPoint> recoiled;
    for (const IPoint cannon : {IPoint{0, 0}, IPoint{1, 0}}) {
        auto& animator = ChipAt(cannon)->SceneObject->GetInChildren<CannonController>()->GetNode().Require<Animator>();
        // The list is captured by reference and gathers from both cannons. The place is captured
        // by value, because the loop variable is gone by the time a state is entered.
        animator.StateEntered.Add(&animator, [&recoiled, cannon](const std::string& state) {
            if (state == "shot") recoiled.push_back(cannon);
        });
    }

    Hit({0, 2});
    Hit({1, 1});
    // Shows that the cannon across the hole did fire, so its absence from the list means no recoil
    // and not a missing shot.
    EXPECT_TRUE(ChipAt({0, 2})->Properties.HasCogWheel);
    EXPECT_THAT(recoiled, ElementsAre(IPoint{1, 0}));
}

}  // namespace
}  // namespace Kavro::Match3

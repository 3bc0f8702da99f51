/*
 * Checks the path from a run of equal chips to its effects: finding and classifying runs, waiting
 * for busy chips, charging the move, hitting cells and neighbours, leaving a bonus, and searching
 * for hints. Boards set up with Load keep their runs, so a test can query the match manager or
 * call it by hand; those set up with Play are driven by swaps and frames. A swap is decided in its
 * seventh frame, which is why many tests step 7 before they look. Pictures list the rows from the
 * top, with _ for an empty cell.
 */
#include "match3/engine/hints/HintManager.h"
#include "match3/engine/hits/HitGroupInfo.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/matching/MatchManager.h"
#include "match3/engine/matching/MatchMode.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/BoardSpace.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/mechanics/bonusboxes/ChipModelBonusBox.h"
#include "match3/support/BoardTest.h"
#include "platform/scene/Stage.h"

namespace Kavro::Match3 {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class MatchingTest : public BoardTest {
protected:
    static std::vector<MatchInfo> Matches() { return Core().MatchManager->GetAllMatchesOnGrid(); }
};

// Each board has a move of its own at the right, so that nothing is shuffled when it is loaded.
TEST_F(MatchingTest, RunsAreJoinedAndClassified) {
    struct Case {
        const char* Rows;
        MatchType Type;
        size_t Chips;
        IPoint MainPoint;
    };
    // The last two boards both match 7 chips, the shared one counted once: 4 + 4 - 1 is a cross,
    // while 5 + 3 - 1 has a run of five and so ranks as Match5l. The main point is the first chip
    // of a plain run and the crossing of joined ones.
    const Case cases[] = {
        {"RRRKK G\n KKKKK G\n KKKKK B\n KKKKK G", MatchType::Match3, 3, {0, 0}},
        {"RRRRK G\n KKKKK G\n KKKKK B\n KKKKK G", MatchType::Match4, 4, {0, 0}},
        {"RKKKK G\n RKKKK G\n RRRKK B\n KKKKK G", MatchType::MatchCross, 5, {0, 2}},
        {"KRKKK G\n RRRRK G\n KRKKK B\n KRKKK G", MatchType::MatchCross, 7, {1, 1}},
        {"RRRRR G\n KKRKK G\n KKRKK B\n KKKKK G", MatchType::Match5l, 7, {2, 0}},
    };

    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.Rows);
        Load(std::string("board\n") + expected.Rows);

        const std::vector<MatchInfo> matches = Matches();
        ASSERT_THAT(matches, SizeIs(1));
        EXPECT_EQ(matches[0].Type, expected.Type);
        EXPECT_THAT(matches[0].Points, SizeIs(expected.Chips));
        EXPECT_EQ(matches[0].MainPoint, expected.MainPoint);
    }
}

// A run that reaches the right edge of the field, its ninth column, is a match like any other: on the board, through
// the cell at the edge, and for the move search. Here the column at the left gives each board its move.
TEST_F(MatchingTest, ARunThatEndsInTheLastColumnIsAMatch) {
    struct Case {
        const char* Rows;
        MatchType Type;
        size_t Chips;
    };
    const Case cases[] = {
        {"GKKKKKRRR\n GKKKKKKKK\n BKKKKKKKK\n GKKKKKKKK", MatchType::Match3, 3},
        {"GKKKKRRRR\n GKKKKKKKK\n BKKKKKKKK\n GKKKKKKKK", MatchType::Match4, 4},
        {"GKKKKKKKR\n GKKKKKKKR\n BKKKKKKKR\n GKKKKKKKR", MatchType::Match4, 4},
        {"GKKKKKRRR\n GKKKKKKKR\n BKKKKKKKR\n GKKKKKKKK", MatchType::MatchCross, 5},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.Rows);
        Load(std::string("board\n") + expected.Rows);
        ASSERT_EQ(Core().Grid->Width, 9);

        const std::vector<MatchInfo> matches = Matches();
        ASSERT_THAT(matches, SizeIs(1));
        EXPECT_EQ(matches[0].Type, expected.Type);
        EXPECT_THAT(matches[0].Points, SizeIs(expected.Chips));
        // Each board has a red chip at 8,0 that belongs to its run, so the search from that one
        // cell must find it too.
        EXPECT_THAT(Core().MatchManager->GetMatchesInPoint({8, 0}), SizeIs(1));
    }

    // The chip that comes into the last column completes the run, and the search offers that move.
    Play("moves 5\n board\n GKKKKKRRB\n GKKKKKKKR\n BKKKKKKKK\n GKKKKKKKK");
    // The red chip at 8,1 moves up beside the two at 6,0 and 7,0. The move names the chip that
    // completes the run first and its target second.
    EXPECT_THAT(Core().HintManager->GetAllPossibleMoves(false), testing::Contains(Move{{8, 1}, {8, 0}}));
    BeginSwap({8, 1}, {8, 0});
    Step(7);
    EXPECT_EQ(MovesLeft(), 4);
    EXPECT_EQ(Picture(), "GKKKKK___\nGKKKKKKKB\nBKKKKKKKK\nGKKKKKKKK\n");
}

TEST_F(MatchingTest, MatchInAPointLeavesOutRunsThatDoNotPassThroughIt) {
    Load("board\n RRR G\n KRK G\n KRK B\n KKK G");

    // Over the whole board the row and the column through 1,0 would join into a cross of 5. From
    // 0,0 only the row counts, as the column does not pass through it.
    const std::vector<MatchInfo> matches = Core().MatchManager->GetMatchesInPoint({0, 0});
    ASSERT_THAT(matches, SizeIs(1));
    EXPECT_EQ(matches[0].Type, MatchType::Match3);
}

TEST_F(MatchingTest, MatchWaitsForABusyChipOfItsColourAboveIt) {
    Load("board\n RKK G\n RKK G\n RRR B\n KKK G");
    ChipAt({0, 0})->States.Falling.Add();

    // Both lines are already found while the top chip falls, but no match may come of them yet;
    // otherwise the row would go alone and the cross of 3 + 3 - 1 = 5 chips would be lost.
    EXPECT_THAT(Core().MatchManager->FindMatchedLines(), SizeIs(2));
    EXPECT_THAT(Matches(), IsEmpty());

    ChipAt({0, 0})->States.Falling.Remove();
    EXPECT_EQ(Matches().at(0).Type, MatchType::MatchCross);
}

TEST_F(MatchingTest, RequestsThatCannotBeServedAreDropped) {
    Load("board\n RRR G\n KKK G\n KKK B\n KKK G");
    ChipAt({0, 3})->States.Falling.Add();
    // The assignment replaces whatever requests are waiting, so the only one left depends on a
    // chip that is still falling.
    Core().MatchManager->NeedCheckMatchReasons = {
        MatchReason_AutoMatch(CheckMatchesCondition_ChipNotFalling(ChipAt({0, 3})))};

    Core().MatchManager->Update();

    EXPECT_THAT(Core().MatchManager->NeedCheckMatchReasons, IsEmpty());
    // The top row is a ready run, yet it stays: the request was dropped without being served, and
    // nothing else asked for a search.
    EXPECT_NE(ChipAt({0, 0}), nullptr);
}

// The other mode waits only for chips that are still falling in or being born, not for a chip that is merely busy.
TEST_F(MatchingTest, StabilizationSearchesTheWholeBoardWhileNothingFallsOrIsBorn) {
    Load("board\n RRR G\n KKK G\n KKK B\n KKK G");
    // A second manager over the same grid. The test gives it no request, so its update must find
    // the top row by itself.
    MatchManager stabilization(*Core().Grid, AB_MatchMode::Stabilization);
    ChipAt({0, 3})->States.Borning.Add();

    const int autoMatches = Core().GameStatistics->AutoMatchCount;
    stabilization.Update();

    EXPECT_EQ(Core().GameStatistics->AutoMatchCount, autoMatches + 1);
    EXPECT_EQ(ChipAt({0, 0}), nullptr);
    ChipAt({0, 3})->States.Borning.Remove();
}

TEST_F(MatchingTest, SwapWithoutARunReturnsAtNoCost) {
    Play("moves 5\n board\n RGBY\n GRRB");
    const std::string before = Picture();
    const int draws = Draws();

    BeginSwap({2, 0}, {3, 0});
    // Six frames show the chips exchanged; the seventh finds no run and puts them back on the
    // grid, though the way back takes 7 more frames to settle.
    Step(6);
    EXPECT_EQ(Picture(), "RGYB\nGRRB\n");
    Step();
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(Settle(), 7);

    EXPECT_EQ(MovesLeft(), 5);
    // A failed swap must not use the random source either, or the chips that come later would
    // differ.
    EXPECT_EQ(Draws(), draws);
}

TEST_F(MatchingTest, SwapThatMakesARunCostsAMoveAndHitsEachCellUnderOneId) {
    Play("moves 5\n colors 7\n board\n RGBY\n GRRB");
    const EventLog<Match3MoveMadeEvent> moves;
    const EventLog<Match3HitCellDoneEvent> hits;

    BeginSwap({0, 0}, {0, 1});
    Step(7);

    EXPECT_EQ(MovesLeft(), 4);
    // The red chip came down to complete row 1. The picture is taken in the frame of the match,
    // before anything falls into the gap.
    EXPECT_EQ(Picture(), "GGBY\n___B\n");
    EXPECT_EQ(moves.Events.at(0).Position2, (IPoint{0, 1}));
    ASSERT_THAT(hits.Events, SizeIs(3));
    // The shared id is what ties the three hits together as one match.
    EXPECT_EQ(hits.Events[0].HitReasonId, hits.Events[2].HitReasonId);
    EXPECT_EQ(Core().GameStatistics->ManualMatchCount, 1);
    EXPECT_EQ(Core().GameStatistics->TurnsLeft, 4);
}

TEST_F(MatchingTest, LongerMatchesLeaveABonusWhereTheChipCameIn) {
    // Four in a row give a blast, five in a cross a star and five in a row a lightning.
    const std::pair<const char*, BonusType> cases[] = {
        {"KKRKK\n KRGRR\n KKKKK\n KKKKK", BonusType::BLAST},
        {"KKRKK\n KKGRR\n KKRKK\n KKRKK", BonusType::STAR},
        {"KKRKK\n RRGRR\n KKKKK\n KKKKK", BonusType::LIGHTNING},
    };

    for (const auto& [rows, bonus] : cases) {
        SCOPED_TRACE(rows);
        Play(std::string("board\n") + rows);

        BeginSwap({2, 0}, {2, 1});
        // Seven frames bring the match and ten more lead into the merge, when the bonus exists but
        // can't be hit yet.
        Step(7 + 10);
        const Chip* chip = ChipAt({2, 1});
        EXPECT_EQ(chip->Properties.BonusType, bonus);
        EXPECT_FALSE(chip->CanBeHittedNow());
        EXPECT_EQ(ChipAt({3, 1}), nullptr) << "nothing falls in during the merge";
        EXPECT_EQ(Core().GameStatistics->GameElementStatistics.GetBonusCreatedCount(bonus), 1);
        // Lets the merge end before the next case loads its board.
        Settle();
    }
}

// The copies start where the matched chips' views stand and end in the bonus cell at its own depth; nothing else is
// played there.
TEST_F(MatchingTest, MergedChipsFlyFromTheirViewsIntoTheBonusCell) {
    withViews = true;
    Play("board\n KKRKK\n KRGRR\n KKKKK\n KKKKK");
    const Node& board = Core().ResourceManager->BoardRoot();
    // A copy has the same name as a chip's view, so it is told apart by belonging to no chip on
    // the grid.
    const auto copies = [&board] {
        std::vector<Node*> found;
        for (Node* node : board.Children()) {
            const bool isChipView = std::ranges::any_of(Core().Grid->GetAllExistingChips(), [node](const Chip* chip) {
                return chip->SceneObject.Get() == node;
            });
            if (node->Name() == "Chip" && !isChipView) found.push_back(node);
        }
        return found;
    };

    BeginSwap({2, 0}, {2, 1});
    // A view that is not in its cell, as one still settling after a fall: its copy starts where it is drawn.
    const Vec3 lifted = Match3Utils::GridToWorld({4, 1}) + Vec3(0, 0.25f, 0);
    ChipAt({4, 1})->SceneObject->SetWorldPosition(lifted);

    // Each copy is followed by its node, with one position for each frame in which it was seen.
    std::map<const Node*, std::vector<Vec3>> paths;
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        for (Node* copy : copies()) {
            EXPECT_GT(copy->ChildCount(), 0) << "a copy shows the chip's models";
            paths[copy].push_back(copy->WorldPosition());
        }
        EXPECT_EQ(board.FindByPath(Match3Constants::FxName_ChipGlow), nullptr) << "frame " << frame;
    }
    Settle();

    // One copy for each of the four matched chips, the one that was swapped in included.
    ASSERT_THAT(paths, SizeIs(4));
    const Vec3 end = Match3Utils::GridToWorld({2, 1});
    for (const auto& [copy, path] : paths) {
        for (const Vec3 pos : path) EXPECT_FLOAT_EQ(pos.z, 0) << "the copies fly at the bonus cell's depth";
        EXPECT_LE(glm::distance(path.back(), end), glm::distance(path.front(), end));
    }
    // The copy that starts farthest right is that of the lifted chip at 4,1. Its cell is in the
    // same row as the bonus, so only the lift can put its start higher. The check asks for 0.1 of
    // the 0.25, as the first position is read after a frame has passed.
    const auto farthest = std::ranges::max_element(paths, {}, [](const auto& entry) { return entry.second.front().x; });
    EXPECT_GT(farthest->second.front().y, end.y + 0.1f) << "it starts from the view's place, not its cell's";
    EXPECT_LT(farthest->second.back().y, farthest->second.front().y);
}

// With views, a chip that should leave a copy but has no view to copy stops the whole merge.
TEST_F(MatchingTest, MergeOfAChipWithoutItsViewIsSkipped) {
    withViews = true;
    Play("board\n KKRKK\n KRGRR\n KKKKK\n KKKKK");
    BeginSwap({2, 0}, {2, 1});
    // Stops one frame before the match is found, so that the view is gone just when the merge
    // needs it.
    Step(6);
    ChipAt({4, 1})->SceneObject->Destroy();
    // Clears the chip's link as well, so that the chip has no view at all rather than one that was
    // destroyed.
    ChipAt({4, 1})->SetSceneObject(nullptr);
    Step(1);
    EXPECT_EQ(Core().GameStatistics->GameElementStatistics.GetBonusCreatedCount(BonusType::BLAST), 0) << Picture();
}

TEST_F(MatchingTest, BonusAvoidsAChipThatCannotCarryIt) {
    Play("key i = red ice\n board\n KKRK\n iRGR");
    // The late time makes the iced chip count as the last one that moved.
    Core().Grid->GetChip({0, 1})->LastTimeChangePos = 1000;

    BeginSwap({2, 0}, {2, 1});
    Step(7);

    // The hit takes the ice off the chip at 0,1, which stays as R; the bonus, r, goes to the chip
    // beside it.
    EXPECT_EQ(Picture(), "KKGK\nRr__\n");
}

// A matched magic ball is replaced before the match is over, and its successor must not inherit a release.
TEST_F(MatchingTest, BonusSparesAChipThatWasClaimedAfterItsMatchWasFound) {
    Load("board\n RRRR\n GGBG");
    const MatchInfo match = Core().MatchManager->GetAllMatchesOnGrid().at(0);
    Chip* claimed = ChipAt(match.MainPoint);
    // The protection comes after the search, so the match still names this chip as its main point
    // and only the handling can notice the change.
    claimed->States.ProtectedFromHit.Add();

    Core().MatchManager->HandleMatch(match);
    EXPECT_EQ(ChipAt(match.MainPoint), claimed);
    // The claimed chip stays, the bonus moves on to its neighbour, and the other two are
    // destroyed.
    EXPECT_EQ(Picture(), "Rr__\nGGBG\n");
}

TEST_F(MatchingTest, MatchReleasesOnlyTheChipsThatItHeld) {
    // The chance of 1 makes the ball turn into a stone. The first board matches three chips and
    // the second four, so the rule is tried with and without a bonus. The 1 in the picture is the
    // stone, still there after the match.
    for (const char* rows : {"KKRK\n KMGR", "KKRK\n MRGR"}) {
        Play(std::string("magic-chances stone=1\n key M = red magic\n board\n") + rows);
        Swap({2, 0}, {2, 1});
        EXPECT_THAT(Picture(), ::testing::HasSubstr("1"));
    }
}

TEST_F(MatchingTest, MatchHitsEachNeighbourOnceAndNotThroughAWall) {
    Play(R"(
        key A = stone:3
        at 1,1 = wall:below
        board
        KKRK
        RRGA
        AAAK
    )");

    Swap({2, 0}, {2, 1});

    // A row takes 5 characters with its line break, so index 8 is the cell at 3,1 and index 10
    // starts row 2. The run lies at 0 to 2 in row 1: the stones beside and below it drop from 3 to
    // 2, except the one at 1,2 behind the wall.
    EXPECT_EQ(Picture().substr(8, 1), "2");
    EXPECT_EQ(Picture().substr(10, 3), "232");
}

TEST_F(MatchingTest, NeighbourHitAsksDownThroughEveryLayer) {
    Play("key A = stone ice wax:2\n key B = blue ice wax:2\n board\n KKRK\n RRGK\n ABKK");

    BeginSwap({2, 0}, {2, 1});
    Step(7);

    // Both pieces have the same ice and wax and lie right under the run. Only the stone at the
    // bottom can take a hit from a neighbour, so it loses its wax, while the blue chip keeps its
    // own.
    EXPECT_FALSE(ChipAt({0, 2})->Properties.HasWax);
    EXPECT_TRUE(ChipAt({1, 2})->Properties.HasWax);
}

TEST_F(MatchingTest, VioletWaveReachesABoxFromTheSidesThatItsShapeGives) {
    using enum Direction;
    struct Case {
        MatchType Type;
        std::vector<IPoint> Points;
        IPoint Box;
        std::vector<Direction> Sides;
    };
    const std::vector<IPoint> column{{4, 3}, {4, 4}, {4, 5}};
    const std::vector<IPoint> corner{{2, 2}, {3, 2}, {4, 2}, {2, 3}, {2, 4}};
    // The sides are those of the box, not of the wave: a box left of a column is hit on its RIGHT,
    // one under a row on its TOP. A box above a column of three gets nothing. The longer match
    // reaches even a far box from two sides, and the cross hits one close to its corner from all
    // four.
    const Case cases[] = {
        {MatchType::Match3, column, {3, 4}, {RIGHT}},
        {MatchType::Match3, column, {4, 2}, {}},
        {MatchType::Match3, {{3, 4}, {4, 4}, {5, 4}}, {4, 5}, {TOP}},
        {MatchType::Match4, column, {0, 0}, {RIGHT, LEFT}},
        {MatchType::MatchCross, corner, {3, 3}, {TOP, DOWN, LEFT, RIGHT}},
        {MatchType::MatchCross, corner, {7, 4}, {LEFT, RIGHT}},
    };

    // One real box serves every case, since the position to test is passed separately.
    Load("at 0,0 = box:star");
    for (const Case& expected : cases) {
        const HitReasonVioletExplosion wave(1, {expected.Type, 25, expected.Points, expected.Points[0], {}});
        EXPECT_EQ(wave.GetExplosionDirectionForBonusBox(*ModelAt<ChipModelBonusBox>({0, 0}), expected.Box),
                  expected.Sides);
    }
}

TEST_F(MatchingTest, HintPrefersABonusAndLeavesBoardAndRandomSourceAlone) {
    Play("board\n GGKKK\n KKGKK\n KKRKK\n KRBRR");
    const std::string before = Picture();
    const int draws = Draws();

    const Hint* hint = Core().HintManager->GetHint();

    // Moving the green chip at 2,1 up would match three. Moving the red one at 2,2 down gives RRRR
    // in the bottom row, a match that leaves a bonus, so it wins.
    EXPECT_EQ(hint->Move, (Move{{2, 2}, {2, 3}}));
    EXPECT_EQ(hint->MatchInfo.Type, MatchType::Match4);
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(Draws(), draws);
}

TEST_F(MatchingTest, MoveSearchSkipsWallsAndBusyChips) {
    Play("at 2,0 = wall:below\n board\n KKRK\n RRGR\n KKRK");
    const auto moves = [] { return Core().HintManager->GetAllPossibleMoves(false); };
    // The wall stops the red chip at 2,0 from moving down but not from matching: the last move
    // works only because column 2 then holds three reds across the wall. The order of the moves is
    // part of the check.
    EXPECT_THAT(moves(), ElementsAre(Move{{2, 2}, {2, 1}}, Move{{3, 1}, {2, 1}}, Move{{1, 1}, {2, 1}}));

    // Each of the three moves ends in 2,1, so freezing that one chip rules them all out.
    ChipAt({2, 1})->States.Freezed.Add();
    EXPECT_THAT(moves(), IsEmpty());
}

TEST_F(MatchingTest, HitGroupReportsOnceWhenItHasBeenQuiet) {
    Load("board\n RRGR");
    const Cell* cell = Core().Grid->GetCell({0, 0});
    int reports = 0;
    HitGroupInfo group(1, cell->Pos);
    group.CooldownCallback = {Owner::Process(), [&] { ++reports; }};

    for (int hit = 0; hit < 3; ++hit) {
        // Each cell added is answered by one hit, which brings the count back to 0 by the end. The
        // flag is false for the first hit and true for the other two, so two red chips are counted
        // as destroyed.
        group.AddCell(cell);
        group.CellHitted(cell, hit > 0);
        Stage::Run(0.06f);
    }
    // The hits span 0.18 seconds in all, but each restarts the wait, so the report comes only in
    // the long pause that follows.
    EXPECT_EQ(reports, 0);

    Stage::Run(0.5f);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(group.Count(), 0);
    EXPECT_EQ(group.GetDestroyedColorChipsCount(ChipColor::RED), 2);
}

}  // namespace
}  // namespace Kavro::Match3

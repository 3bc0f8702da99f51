/*
 * Plays small text-described levels and checks how toads, lizards, fish, tornadoes, shells,
 * flowers, ravens and spiders react to moves and hits. A test loads its level, makes a real match,
 * a direct hit or an empty move, lets the board come to rest, and then reads chips, models and
 * managers through Core(). BeginHit is used where several hits must be under way at once, and Hit
 * where the result is read straight afterwards. Some tests step frame by frame instead, because
 * what they look for is gone, or its order is lost, once the board has settled.
 */
#include "match3/engine/chips/LeveledModels.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/engine/view/ReusableObject.h"
#include "match3/mechanics/fish/FishManager.h"
#include "match3/mechanics/lizard/RoadManager.h"
#include "match3/mechanics/shells/ChipModelShell.h"
#include "match3/mechanics/timebombs/TimeBombManager.h"
#include "match3/mechanics/toads/ToadManager.h"
#include "match3/mechanics/toads/ToadSteps.h"
#include "match3/mechanics/tornado/TornadoManager.h"
#include "match3/support/ElementTest.h"

namespace Kavro::Match3 {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CreatureTest : public ElementTest {
protected:
    // A move that leaves the board as it is, so that only the creatures act.
    void PassMove() {
        // Both lists of the move are empty, so nothing is matched or swapped, yet the managers
        // still count a move. Without Settle the checks after it would read creatures in the
        // middle of their action.
        Core().OnMoveMade({}, {});
        Settle();
    }

    // Takes a pointer to one of the flags, so a single walk over the grid serves toads, webs,
    // cogwheels and the rest. The places come in the grid's own order, which the ElementsAre
    // checks rely on.
    static std::vector<IPoint> PlacesOf(bool ChipProperties::*flag) {
        std::vector<IPoint> places;
        Core().Grid->ForeachExistingChip([&](const Chip& chip) {
            if (chip.Properties.*flag) places.push_back(chip.Pos);
        });
        return places;
    }

    static std::vector<IPoint> Toads() { return PlacesOf(&ChipProperties::IsToad); }
    static int LevelAt(IPoint pos) { return ModelAt<IMultiLevelChip>(pos)->Level; }

    // The road runs from (0, 8) to the right, then up to the home at (2, 6). The tokens lie apart, in the top row.
    void PlayRoad(const std::string& settings = "") {
        // The raw string begins with a line break, so settings may end without one: "at 1,8 =
        // stone" still stays on a line of its own before "goal lizard".
        PlayStage(settings + R"(
            goal lizard
            at 0,8 = lizard road:right
            at 1,8 = road:right
            at 2,8 = road:up
            at 2,7 = road:up
            at 2,6 = target
            at 0,1 = blue token
            at 1,1 = yellow token
            at 2,1 = blue token
            at 5,3 = pink token
        )");
    }
};

TEST_F(CreatureTest, AToadHopsAfterEveryMoveAndCountsWhenItIsHit) {
    PlayStage("goal toads 1\nat 5,8 = blue toads\nat 5,7 = black\nat 0,8 = stone toads");
    // The toad set into the stone at (0, 8) is not listed, so the flag tells only of the one that
    // sits openly on a chip.
    ASSERT_THAT(Toads(), ElementsAre(IPoint{5, 8}));
    EXPECT_EQ(ChipAt({5, 8})->Properties.Color, static_cast<int>(ChipColor::BLUE));

    // The hop is an exchange: the toad goes from (5, 8) to (5, 7) and the black chip that was
    // there comes down to (5, 8).
    MatchRed();
    EXPECT_THAT(Toads(), ElementsAre(IPoint{5, 7}));
    EXPECT_TRUE(ChipAt({5, 8})->Properties.IsBlack);

    Hit({0, 1});
    EXPECT_THAT(Toads(), ElementsAre(IPoint{5, 7})) << "a trick earns no hop";

    Hit({5, 7});
    EXPECT_TRUE(IsWon());
}

// The stack stands at (5, 4) and (5, 5) below a black chip. The first move lifts both by one and
// drops the black chip to (5, 5). On the second the upper toad has no cell left above it and
// bursts, while the lower one moves up to (5, 3).
TEST_F(CreatureTest, AStackOfToadsHopsAsOneAndTheTopOneBurstsIntoCogwheels) {
    PlayStage("goal toads 5\ntoads 1\nat 5,3 = black\nat 5,4 = blue toads\nat 5,5 = pink toads\nat 4,3 = black");
    ASSERT_EQ(Toads().size(), 2u) << "the limit does not hold at set-up";

    PassMove();
    EXPECT_THAT(Toads(), ElementsAre(IPoint{5, 3}, IPoint{5, 4}));
    EXPECT_TRUE(ChipAt({5, 5})->Properties.IsBlack);

    PassMove();
    EXPECT_THAT(Toads(), ElementsAre(IPoint{5, 3}));
    // One cogwheel takes the cell that the lower toad has left, and the count of three includes
    // the two that land elsewhere. The goal stays at 5, as a toad that bursts by itself is not a
    // collected one.
    EXPECT_TRUE(ChipAt({5, 4})->Properties.HasCogWheel);
    EXPECT_EQ(CountChips(&ChipProperties::HasCogWheel), 3);
    EXPECT_EQ(GoalLeft(), 5);
}

TEST_F(CreatureTest, AThrownCogwheelSparesChipsInTheMiddleOfAHop) {
    PlayStage("at 5,8 = blue blast");
    // The chips are gathered once, before the throws, so that the same ones that get the state
    // also lose it, whatever the throws have changed on the board.
    const auto hopping = Core().Grid->GetChipsByFunc([](const Chip& chip) { return chip.Pos != IPoint{5, 8}; });

    for (Chip* chip : hopping) chip->States.Swaping.Add();
    // Two throws meet a single chip that is free to take a cogwheel. Whichever throw finds no
    // target must give up and not fall back on a chip that is marked as swapping.
    for (int throws = 0; throws < 2; ++throws) Start<ToadGenerateCogwheel_LogicProcess>(IPoint{0, -1}, nullptr);
    for (Chip* chip : hopping) chip->States.Swaping.Remove();

    Settle();
    EXPECT_THAT(PlacesOf(&ChipProperties::HasCogWheel), ElementsAre(IPoint{5, 8}));
}

TEST_F(CreatureTest, AToadThatReplacesASpentBombGivesTheBoardBack) {
    PlayStage("ticks 1\nat 5,8 = blue bomb");
    // Only the bomb manager is told of the move, so with one tick the bomb runs out while nothing
    // else on the board reacts and the cached flag can be read before the toad comes.
    Core().TimeBombManager->OnMoveMade();
    ASSERT_TRUE(Core().TimeBombManager->HasExplodedCached);

    Start<CreateToad_LogicProcess>(Core().Grid->GetCell({5, 8}), false);
    // The flag is a cached answer, so removing the bomb is not enough: it has to be worked out
    // anew when the toad takes the bomb's cell, or the board would still count as blown up.
    EXPECT_FALSE(Core().TimeBombManager->HasExplodedCached);
}

// The stone above leaves the toad no way up. The hop must still be used up, because a need that
// stays set would keep the board waiting for a toad that cannot move.
TEST_F(CreatureTest, ABarredToadSpendsItsHop) {
    PlayStage("at 5,8 = blue toads\nat 5,7 = stone");
    PassMove();

    EXPECT_THAT(Toads(), ElementsAre(IPoint{5, 8}));
    EXPECT_FALSE(Core().ToadManager->CheckNeedToadMove());
}

TEST_F(CreatureTest, AToadThatReplacesAnArrowFreesItsPlaceInTheClocksBudget) {
    PlayStage("goal arrows 1\nat 5,8 = blue arrow toads\nat 0,8 = clockwork");
    // The toad has taken the arrow's place during set-up, so the board starts with none although
    // the level names one.
    ASSERT_EQ(CountChips(&ChipProperties::HasArrow), 0);

    // The goal asks for one arrow. If the replaced one still counted, the budget of 1 would be
    // spent and the hit clockwork would hand out nothing.
    Hit({0, 8});
    EXPECT_EQ(CountChips(&ChipProperties::HasArrow), 1);
}

// The stones from (0, 8) to (4, 8) leave (5, 8) as the place for the next birth. Once the first
// toad is hit, the violet gem falls into that very cell, and the new toad replaces it.
TEST_F(CreatureTest, TheBoardIsCheckedAgainAfterAToadHasReplacedAVioletGem) {
    PlayStage(
        "at 5,8 = blue toads\nat 5,7 = violet\nat 5,6 = black\nat 0,8 = stone\nat 1,8 = stone\nat 2,8 = stone\nat 3,8 "
        "= stone\nat 4,8 = stone");
    Hit({5, 8});
    ASSERT_TRUE(Toads().empty());

    // The log is opened after the hit, so it holds only what the empty move causes: the board
    // comes to rest once, the birth changes it, and it is reported stable a second time.
    EventLog<Match3FieldStableEvent> chains;
    PassMove();
    EXPECT_THAT(Toads(), ElementsAre(IPoint{5, 8}));
    EXPECT_EQ(chains.Events.size(), 2u);
}

// A toad takes its cell's place as it is born and asks the board for nothing more: a hole elsewhere stays open.
TEST_F(CreatureTest, ANewbornToadAsksForNoFall) {
    PlayStage("at 5,8 = blue");
    Core().Grid->GetCell({0, 0})->Chip = nullptr;
    Start<CreateToad_LogicProcess>(Core().Grid->GetCell({5, 8}), false);
    Settle();
    EXPECT_THAT(Toads(), ElementsAre(IPoint{5, 8}));
    EXPECT_EQ(ChipAt({0, 0}), nullptr);
}

// The top toad is off the board once it leaves; its burst stands where it was seen, on its column's top cell.
TEST_F(CreatureTest, AToadBurstsOnTheCellItLeaves) {
    withViews = true;
    PlayStage("goal toads 5\ntoads 1\nat 5,3 = black\nat 5,4 = blue toads\nat 5,5 = pink toads\nat 4,3 = black");
    PassMove();
    ASSERT_THAT(Toads(), ElementsAre(IPoint{5, 3}, IPoint{5, 4}));
    // The top toad's place on screen is copied before the move that removes it, since the chip
    // can't be asked for it afterwards.
    const Chip& top = *ChipAt({5, 3});
    const Vec3 seen = top.SceneObject->WorldPosition();

    std::vector<Vec2> bursts;
    // PassMove would run on until the board is at rest, and by then the burst would be over. The
    // move is therefore made directly and the frames are stepped one at a time, ten at most, until
    // an effect shows.
    Core().OnMoveMade({}, {});
    for (int frame = 0; frame < 10 && bursts.empty(); ++frame) {
        Step();
        for (const ReusableFxBase* fx : Core().ResourceManager->BoardRoot().GetAllInChildren<ReusableFxBase>()) {
            // Effects are reusable, so one may be in the tree without being on show. Only active
            // ones with "Toad" in their name count.
            if (fx->GetNode().IsActiveInHierarchy() && fx->GetNode().Name().find("Toad") != std::string::npos)
                bursts.emplace_back(fx->GetNode().WorldPosition());
        }
    }
    Settle();
    ASSERT_FALSE(bursts.empty());
    EXPECT_EQ(bursts.front(), Vec2(seen));
}

// The three toads fill slots 0, 1 and 2. Slot 0 is freed first and slot 2 last, so toad 3 gets
// slot 2 and toad 4 gets slot 0. Walking the slots in order then gives 4, 1, 3. A chip's X equals
// its index here, which is how the order is read back.
TEST(ToadRegistryTest, ANewToadTakesTheSlotThatWasFreedLast) {
    std::array<Chip, 5> toads{Chip({0, 0}), Chip({1, 0}), Chip({2, 0}), Chip({3, 0}), Chip({4, 0})};
    ToadRegistry registry;
    for (const int i : {0, 1, 2}) registry.Add(&toads[i]);
    for (const int i : {0, 2}) registry.Remove(&toads[i]);
    for (const int i : {3, 4}) registry.Add(&toads[i]);

    std::vector<int> order;
    registry.ForEach([&](const ToadRegistry::Entry& entry) { order.push_back(entry.Toad->Pos.X); });
    EXPECT_THAT(order, ElementsAre(4, 1, 3));
}

// Home is four steps away. One token leads to (1, 8), two collected together lead round the corner
// to (2, 7), and the fourth brings the lizard to (2, 6) and wins.
TEST_F(CreatureTest, TheLizardTakesAStepForEachTokenUntilItIsHome) {
    PlayRoad();
    Hit({5, 3});
    EXPECT_EQ(Core().RoadManager->GetLizard()->Pos, (IPoint{1, 8}));

    BeginHit({0, 1});
    Hit({1, 1});
    EXPECT_EQ(Core().RoadManager->GetLizard()->Pos, (IPoint{2, 7}));
    EXPECT_FALSE(IsWon());

    Hit({2, 1});
    EXPECT_TRUE(IsWon());
}

// The way is closed once by a stone on the next cell and once by a wall on the lizard's own cell.
// Two tokens are collected, and both steps must be gone afterwards and not be saved up for when
// the road opens.
TEST_F(CreatureTest, ABarredRoadCostsAllCollectedSteps) {
    for (const char* obstacle : {"at 1,8 = stone", "at 0,8 = wall:right"}) {
        PlayRoad(obstacle);
        BeginHit({0, 1});
        Hit({1, 1});

        EXPECT_EQ(Core().RoadManager->GetLizard()->Pos, (IPoint{0, 8})) << obstacle;
        EXPECT_FALSE(Core().RoadManager->CheckNeedAnyGrow()) << obstacle;
    }
}

TEST_F(CreatureTest, ARoadThatLeadsNowhereIsRefused) {
    const std::string ends = "goal lizard\nat 0,0 = lizard road:right\nat 5,5 = target\n";
    // The road at (1, 0) points back to the start in the first level and on to a cell without any
    // road in the second, so the two are refused with different messages.
    EXPECT_THAT(RefusalOf(ends + "at 1,0 = road:left"), HasSubstr("circle"));
    EXPECT_THAT(RefusalOf(ends + "at 1,0 = road:right"), HasSubstr("Unknown direction"));
    // The road ends in the cell before the home: a road under the home meets the home's own last cell.
    EXPECT_THAT(RefusalOf("goal lizard\nat 0,0 = lizard road:right\nat 1,0 = target road:right\n"),
                HasSubstr("Unknown direction"));
    // An empty refusal means that the level was accepted. It shows that the shortest road, one
    // step to the home, is valid and that the refusals above are not caused by the rest of the
    // level.
    EXPECT_EQ(RefusalOf("goal lizard\nat 0,0 = lizard road:right\nat 1,0 = target\n"), "");
}

TEST_F(CreatureTest, AFishOutsideATubLiesOnADrawnChipWithoutExtras) {
    Play("arrows 80 80\nat 3,3 = fish");
    const Chip* chip = ChipAt({3, 3});
    EXPECT_TRUE(Core().FishManager->FishExists({3, 3}));
    EXPECT_TRUE(chip->Properties.IsSimpleColorChip);
    EXPECT_FALSE(chip->Properties.HasArrow) << "a fish's cell is set by the level and takes no random extra";
    // The neighbour serves as a control: it proves that the settings do hand out arrows here, so
    // their absence on the fish's chip means something.
    EXPECT_TRUE(ChipAt({4, 3})->Properties.HasArrow);
}

// Two tubs of strength 3 stand beside the fish, but the wall shuts off the one at (3, 7). The fish
// therefore goes to (1, 7) and passes over the weaker tub at (2, 8).
TEST_F(CreatureTest, AFishFleesToTheStrongestFreeTubAndIsCaughtInTheLast) {
    PlayStage(R"(
        goal fish
        at 2,7 = fishbox:2 fish
        at 1,7 = fishbox:3
        at 2,8 = fishbox:1
        at 3,7 = fishbox:3
        at 2,7 = wall:right
    )");
    const FishManager& fish = *Core().FishManager;

    Hit({2, 7});
    EXPECT_TRUE(fish.FishExists({1, 7}));

    // This second hit uses up the tub the fish has left, so none stands beside (1, 7) any more.
    // That tub of 3 then holds through two hits and goes at the third, with the fish in it.
    Hit({2, 7});
    Hit({1, 7});
    Hit({1, 7});
    EXPECT_TRUE(fish.FishExists({1, 7})) << "a tub that stands keeps its fish";

    Hit({1, 7});
    EXPECT_FALSE(fish.AnyFishExists());
    EXPECT_TRUE(IsWon());
}

TEST_F(CreatureTest, ATornadoJumpsAfterEverySecondMoveAndGoesAtOneHit) {
    PlayStage("at 5,8 = tornado");
    // The reference is kept through the whole test: a jump changes the position of the same
    // Tornado, and even after the last hit the object is still read for IsDestroyed.
    const Tornado& tornado = *Core().TornadoManager->GetTornadoSafe({5, 8});

    PassMove();
    EXPECT_EQ(tornado.Pos, (IPoint{5, 8}));

    PassMove();
    const IPoint landed = tornado.Pos;
    EXPECT_NE(landed, (IPoint{5, 8}));
    EXPECT_THAT(PlacesOf(&ChipProperties::HasTornado), ElementsAre(landed));

    PassMove();
    // The count starts again after a jump, so the third move leaves the tornado where it landed.
    EXPECT_EQ(tornado.Pos, landed);

    Hit(landed);
    EXPECT_TRUE(tornado.IsDestroyed);
    EXPECT_EQ(CountChips(&ChipProperties::HasTornado), 0);
}

TEST_F(CreatureTest, ALandingTornadoHitsAStoneButRemovesABonusSilently) {
    // Nothing else on the board can be landed on, and the tornado jumps before the board is found to have no move.
    const auto jumpOnto = [this](const std::string& target) {
        Load("goal tiles\nblocking-holes\nkey t = tornado\nkey x = " + target +
             "\nat 2,0 = tile:2\nat 4,0 = tile\nkey r = raven\nboard\nt # x # r\n");
        // A tornado jumps on the second move. Both are made without a frame between them and
        // before the start screen is shown, so the jump is already due when the board begins to
        // run.
        Core().OnMoveMade({}, {});
        Core().OnMoveMade({}, {});
        Core().ShowUiOnStart();
        Settle();
    };

    jumpOnto("stone:3");
    EXPECT_TRUE(ChipAt({2, 0})->Properties.HasTornado);
    EXPECT_EQ(LevelAt({2, 0}), 2);

    jumpOnto("red star");
    // A single model means that the star went completely, and that the tornado did not simply join
    // it on the chip.
    EXPECT_EQ(ChipAt({2, 0})->Models().size(), 1u);
    EXPECT_TRUE(ChipAt({2, 0})->Properties.HasTornado);
    EXPECT_EQ(LevelAt({4, 0}), 2) << "the star has not woken the raven in its row";
}

// The match touches both shells. The open one breaks, while the closed one survives and is turned
// open by the same move. The next move shuts it again, and a hit then does nothing to it.
TEST_F(CreatureTest, ShellsTurnWithEveryMoveAndBreakOnlyWhileOpen) {
    PlayStage("at 0,1 = shell\nat 1,1 = shell:closed");
    MatchRed();
    ASSERT_THAT(PlacesOf(&ChipProperties::HasShell), ElementsAre(IPoint{1, 1}));
    EXPECT_TRUE(ModelAt<ChipModelShell>({1, 1})->IsOpened());

    PassMove();
    Hit({1, 1});
    EXPECT_FALSE(ModelAt<ChipModelShell>({1, 1})->IsOpened());
}

TEST_F(CreatureTest, AFlowerClosesAfterAMoveThatLeavesItAlone) {
    PlayStage("goal flowers\nat 0,1 = flower\nat 5,8 = flower:open");
    // A lower level means further open: 1 is open and 2 is closed. So the first flower needs one
    // more hit after the match, and the second, closed again by being left alone, needs two.
    EXPECT_EQ(LevelAt({5, 8}), 1);

    MatchRed();
    EXPECT_EQ(LevelAt({0, 1}), 1);
    EXPECT_EQ(LevelAt({5, 8}), 2);

    for (const IPoint pos : {IPoint{0, 1}, {5, 8}, {5, 8}}) Hit(pos);
    EXPECT_TRUE(IsWon());
}

// The first hit on (5, 8) wakes that raven and the second changes nothing, so all four stay while
// (0, 1) and (1, 1) sleep. The match wakes those two, and with the last of them awake the whole
// flock leaves.
TEST_F(CreatureTest, RavensLeaveTogetherWhenTheLastIsWokenAndAlikeInEveryRun) {
    const auto wakeAll = [this] {
        PlayStage("at 0,1 = raven\nat 1,1 = raven\nat 4,8 = raven:awake\nat 5,8 = raven");
        Hit({5, 8});
        Hit({5, 8});
        EXPECT_EQ(CountChips(&ChipProperties::HasRaven), 4);

        MatchRed();
        EXPECT_EQ(CountChips(&ChipProperties::HasRaven), 0);
        // The frame at which the board comes to rest stands for the whole run. Timing that
        // depended on chance or on something left over from the first run would show as a
        // different number.
        return CurrentFrame();
    };

    const int frames = wakeAll();
    EXPECT_EQ(wakeAll(), frames);
}

TEST_F(CreatureTest, AfterAMoveTheSpiderTheTornadoTheToadAndTheShellActInTurn) {
    PlayStage("at 0,8 = spider\nat 0,7 = web\nat 3,3 = tornado\nat 5,8 = blue toads\nat 2,8 = shell:closed");
    const Tornado& tornado = *Core().TornadoManager->GetTornadoSafe({3, 3});
    const auto* shell = ModelAt<ChipModelShell>({2, 8});
    const Chip* toad = ChipAt({5, 8});
    // Tells only the tornado of one move in advance, so that the swap below is its second and it
    // jumps in the same turn as the others act.
    Core().TornadoManager->OnMoveMade();

    std::vector<std::string> order;
    // Notes a creature only at the first frame in which its change is seen. Later frames, where
    // the condition still holds, add nothing.
    const auto note = [&](const char* name, bool hasActed) {
        if (hasActed && std::ranges::count(order, name) == 0) order.emplace_back(name);
    };

    BeginSwap({2, 0}, {3, 0});
    for (int frame = 0; frame < 600; ++frame) {
        Step();
        // Asked in reverse, so that two who act in one frame fail the test too.
        note("shell", shell->IsOpened());
        note("toad", toad->Pos.Y < 8);
        note("tornado", tornado.Pos != IPoint{3, 3});
        // One web is there from the start, so the spider has acted once there are two or more.
        note("spider", CountChips(&ChipProperties::HasSimpleSpiderWeb) > 1);
    }
    EXPECT_THAT(order, ElementsAre("spider", "tornado", "toad", "shell"));
}

}  // namespace
}  // namespace Kavro::Match3

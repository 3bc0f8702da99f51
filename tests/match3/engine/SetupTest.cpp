/*
 * Checks what a level's text turns into when its board is built: cells, walls, chips and their
 * layers, random extras, and the levels that are refused. Each test writes a level as a few lines
 * of settings, has it loaded or played, and looks at the live board through Core(), which serves
 * one level at a time. Several tests also count random draws, because one draw more or less would
 * shift all the later ones of the same seed.
 */
#include <fmt/format.h>

#include "core/random/Random.h"
#include "match3/engine/chips/ColorModels.h"
#include "match3/engine/chips/LeveledModels.h"
#include "match3/engine/chips/LogicFactory.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/ElementCodes.h"
#include "match3/engine/grid/Walls.h"
#include "match3/engine/level/LevelExtension.h"
#include "match3/engine/matching/MatchManager.h"
#include "match3/engine/setup/ChipGeneratorManager.h"
#include "match3/mechanics/arrows/MechanicalClockManager.h"
#include "match3/mechanics/falling/BornManager.h"
#include "match3/support/BoardTest.h"
#include "support/ExpectedErrors.h"

namespace Kavro::Match3 {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::ThrowsMessage;

class SetupTest : public BoardTest {
protected:
    // Gives the same real number at every draw.
    struct FixedRandom : IRandom {
        // Lets a test choose the exact point of a weighted draw, even 1, the very top of the
        // range.
        explicit FixedRandom(double value) : Value(value) {}
        void Reset() override {}
        double NextDouble() override { return Value; }
        int NextRange(int min, int) override { return min; }

        double Value;
    };

    static ChipGeneratorManager& Generator() { return *Core().ChipGeneratorManager; }

    // Takes a pointer to one of the chip's flags, so that one counter serves ice, arrows, chains
    // and dice.
    static int Count(bool ChipProperties::*flag) {
        return Core().Grid->CountChipsByFunc([flag](const Chip& chip) { return chip.Properties.*flag; });
    }
};

TEST_F(SetupTest, OnlyOneLevelRunsAndNoneAfterItsDisposal) {
    Load("");
    const M3Core* first = &Core();
    Step(3);
    EXPECT_EQ(CurrentFrame(), 0) << "the clock waits for the start";

    // The second creation must fail without harming the level that is running, which is why the
    // instance is compared afterwards.
    EXPECT_THAT([&] { M3Core::Create(nullptr, first->LevelStructure, first->Context); },
                ThrowsMessage<std::logic_error>("Match3 core double creation"));
    EXPECT_EQ(&Core(), first);

    Core().Dispose();
    // Core is passed without being called: the matcher calls it and catches what it throws.
    EXPECT_THAT(Core, ThrowsMessage<std::logic_error>("Using Match3Core instance not from Match3 State"));
}

// The second text of a case must appear in the message. It is the cell where the fault shows, not
// always the one that the source names: type 26 at 8,8 is reported at (9, 8), past the last
// column, and a square of four with one part left out at the missing (3, 3). The last three cases
// concern the whole level, so they look for words instead.
TEST_F(SetupTest, BrokenLevelIsRefusedByLevelAndCell) {
    const std::pair<const char*, const char*> cases[] = {
        {"at 8,8 = raw:type=26", "(9, 8)"},
        {"at 2,2 = raw:type=44\n at 3,2 = raw:type=45\n at 2,3 = raw:type=45", "(3, 3)"},
        {"at 4,1 = raw:type=50", "(4, 1)"},
        {"key L = lamp\n board\n LL.\n LL.", "(1, 1)"},
        {"at 3,0 = raw:type=23", "(3, 0)"},
        {"at 3,0 = cannon:bomb,chips", "(3, 0)"},
        {"at 3,6 = cannon:chips\n at 3,7 = hole", "(3, 6)"},
        {"at 2,0 = cannon:bomb,ice,cog,arrow", "(2, 0)"},
        {"at 5,5 = raw:type=24", "(5, 5)"},
        {"at 6,5 = raw:type=10 ice", "(6, 5)"},
        {"at 7,5 = raw:cover=9", "(7, 5)"},
        {"colors 9", "colours"},
        {"weights 0 1 0", "never end"},
        {"weights 1 1 -1", "weights"},
    };

    for (const auto& [source, place] : cases) {
        EXPECT_THAT([&] { Load(source); },
                    ThrowsMessage<std::runtime_error>(AllOf(HasSubstr("Level 1"), HasSubstr(place))))
            << source;
        // A refused level must leave no core behind, or the next load would fail as a double
        // creation. The plain level played at the end confirms it.
        EXPECT_FALSE(M3Core::IsMatch3());
    }
    Play("");
}

TEST_F(SetupTest, ACodeThatNamesNoElementLeavesItsCellEmptyAndThePlayGoesOn) {
    // The codes that the table skips, and the first one past the last.
    for (const int code : {10, 11, 16, 22, static_cast<int>(Common::NEXT_FREE_CODE)}) {
        // Unlike the broken levels above, this one is accepted: the unknown code is reported as an
        // error, and the cell in the middle shows as "_".
        const ExpectedErrors errors{fmt::format("Type: {} ", code)};
        Load(fmt::format("at 1,1 = raw:type={}\n board\n RGB\n G.R\n BRG", code));
        EXPECT_THAT(Picture(), ::testing::MatchesRegex("[RGB]{3}\n[RGB]_[RGB]\n[RGB]{3}\n")) << code;
        Core().Dispose();
    }
    Play("");
}

TEST_F(SetupTest, ASpoutOverTheBottomEdgeOrOnlyHolesHasNoSpawnerAndThePlayGoesOn) {
    // Nothing but the edge or holes lies below these spouts. With a hole at 3,7 alone, the cell at
    // 3,8 would still be below, and the level is refused, as in the broken levels above.
    for (const char* source : {"at 3,8 = cannon:chips", "at 3,6 = cannon:chips\n at 3,7 = hole\n at 3,8 = hole"}) {
        const ExpectedErrors errors{"Spawner above null cell ?"};
        Play(source);
        EXPECT_TRUE(M3Core::IsMatch3()) << source;
        for (const int y : {7, 8}) EXPECT_FALSE(Core().BornManager->IsBorn({3, y})) << source << " row " << y;
    }
}

TEST_F(SetupTest, FieldCodesGiveCellsWallsAndBounds) {
    // The first drawing gives five cells, three in row 1 and two in row 2. In the second, J puts a
    // wall to the right of its cell and one below it, and the underscore puts one below.
    Load("board\n ####\n #...\n #.#.\n\n top\n ....\n .J\n .._");
    const Grid& grid = *Core().Grid;
    const WallManager& walls = *Core().WallManager;

    EXPECT_EQ(grid.GetAllExistingCells().size(), 5u);
    // The bounds enclose the existing cells only: row 0 and column 0 are all holes, so both
    // minimums are 1.
    EXPECT_EQ((std::array{grid.Bounds.MinX, grid.Bounds.MaxX, grid.Bounds.MinY, grid.Bounds.MaxY}),
              (std::array{1, 3, 1, 2}));
    // The pair is given right to left here and top to bottom in the next line: the order of the
    // two cells doesn't matter.
    EXPECT_TRUE(walls.HasWallBetweenCells({2, 1}, {1, 1}));
    EXPECT_TRUE(walls.HasWallBetweenCells({1, 1}, {1, 2}));
    EXPECT_TRUE(walls.HasWallBetweenCells({2, 2}, {2, 3})) << "a hole can have a wall";
    // The corner formed by the two walls of (1, 1) doesn't count as a wall towards its diagonal
    // neighbour.
    EXPECT_FALSE(walls.HasWallBetweenCells({1, 1}, {2, 2}));
    EXPECT_EQ(grid.GetCellSafe({-1, 3}), nullptr);
    EXPECT_THROW(grid.GetCell({-1, 3}), std::out_of_range);
}

TEST_F(SetupTest, RandomBoardHasNoRunAndTakesItsDrawsInFull) {
    // The loop sets the fixture's own seed, which the next load uses.
    for (seed = 1; seed <= 3; ++seed) {
        Load("colors 4");
        EXPECT_THAT(Core().MatchManager->FindMatchedLines(), IsEmpty());
        // 8 + 81 * 9 = 737 for each seed. The number may not depend on what was drawn, so a colour
        // that would make a run can't cost an extra draw.
        EXPECT_EQ(Draws(), 8 + 81 * (1 + 1 + 7))
            << "the needs; then for each cell a cogwheel, a colour and seven extras";
    }
}

TEST_F(SetupTest, ExtrasReachTheirCountUnlessTheLevelPlacesThem) {
    // Ice and arrows are filled up to 6 and 3. The level places a chain itself, so the 9 asked for
    // are not added and the count stays at 1.
    Load("ice 6 6\n arrows 3 3\n chains 9 9\n at 0,0 = chain");

    EXPECT_EQ(Count(&ChipProperties::HasIce), 6);
    EXPECT_EQ(Count(&ChipProperties::HasArrow), 3);
    EXPECT_EQ(Count(&ChipProperties::HasChain), 1);

    const int draws = Draws();
    // The flag has the needs worked out again at the next question. There is enough ice, so the
    // answer is no, yet the question still costs nine draws.
    Generator().GeneratorByMinMax.SetNeedUpdateFlag();
    EXPECT_FALSE(Generator().GeneratorByMinMax.CheckCreateByMinMax(MinMaxType::ICE));
    EXPECT_EQ(Draws() - draws, 9);
}

TEST_F(SetupTest, WeightedDrawSkipsExcludedTypesAndAlwaysGivesOne) {
    Load("weights 0.1 0.7 0.3 0.6");
    const auto draw = [](double value, std::vector<int> excluded) {
        Core().Random = New<FixedRandom>(value);
        return Generator().GeneratorByWeights.GetRandomTypeByWeights(excluded);
    };

    // Without type 1 the weights add up to 0.1 + 0.3 + 0.6 = 1, so type 0 ends at 0.1, type 2 at
    // 0.4 and type 3 at 1. The points 0.05, 0.3 and 0.9 fall into one each.
    EXPECT_EQ(draw(0.05, {1}), 0);
    EXPECT_EQ(draw(0.3, {1}), 2);
    EXPECT_EQ(draw(0.9, {1}), 3);
    // With every type excluded there is nothing to choose from, and the answer is 0, although 0 is
    // excluded too.
    EXPECT_EQ(draw(0.5, {0, 1, 2, 3}), 0);

    // At the very top of the range, rounding decides whether the point is still inside.
    for (const int excluded : {0, 1, 2}) EXPECT_EQ(draw(1, {excluded}), 3);
    // With type 3 excluded, the top of the range must fall to the last type still allowed, which
    // is 2.
    for (const int excluded : {0, 1}) EXPECT_EQ(draw(1, {excluded, 3}), 2);
}

// 0.1 + 0.1 + 0.6 less the same three in single precision leaves a hair below nothing: the draw is not taken, so the
// level's sequence goes on as if the refill had drawn nothing.
TEST_F(SetupTest, WeightedDrawWithLessThanNothingLeftTakesNoDraw) {
    Load("weights 0.1 0.1 0.6");
    const ExpectedErrors errors{"Random From Range: invalid arguments: min > max!"};

    const int draws = Draws();
    // All three types are excluded, so the answer is again 0.
    EXPECT_EQ(Generator().GeneratorByWeights.GetRandomTypeByWeights(std::vector{0, 1, 2}), 0);
    EXPECT_EQ(Draws(), draws);
}

TEST_F(SetupTest, RandomCellNeverLosesItsDice) {
    // Two rows of five D make the ten dice, and the settings for black and violet must not cost
    // any of them.
    Load("black 50\n violet 50\n key D = dice:2\n board\n DDDDD\n DDDDD\n RRGRK");
    EXPECT_EQ(Count(&ChipProperties::HasDice), 10);
}

TEST_F(SetupTest, SharedColourAvoidsEveryPairOfTheLayout) {
    // Both question marks get one colour, so it has to suit both places. Red, for one, is ruled
    // out at (0, 2), where it would line up with the two reds to its right.
    Load("colors 3\n board\n RRK?\n GKG1\n ?RRK\n RKKK");

    EXPECT_EQ(ChipAt({3, 0})->Properties.Color, static_cast<int>(ChipColor::BLUE));
    EXPECT_EQ(ChipAt({0, 2})->Properties.Color, static_cast<int>(ChipColor::BLUE));
}

TEST_F(SetupTest, CellsThatNoChipCanReachStartEmptyUnlessNamed) {
    // Chips fall only straight down here. The 1 shuts off (0, 2), and the hole at (1, 1) shuts off
    // the two cells below it, so these stay empty. The B at (0, 3) is just as cut off but is named
    // by the layout, so it stays.
    Load("start-empty\n no-diagonal\n blocking-holes\n board\n RRGR\n 1#KK\n ..KK\n B.KK");
    EXPECT_EQ(Picture(), "RRGR\n1#KK\n__KK\nB_KK\n");
}

TEST_F(SetupTest, ArrowsThatTheSetUpDropsOrRecoloursAreNotCounted) {
    // In the first level the two rows of dots between the 1s can't be reached, so an arrow meant
    // for them is dropped. The second places its arrows by colour.
    const std::string sources[] = {
        "start-empty\n no-diagonal\n arrows 6 6\n board\n 111\n ...\n ...\n 111\n K.K",
        "key a = green arrow\n key b = blue arrow\n board\n Rab\n YOE",
    };

    for (const std::string& source : sources) {
        Load("goal arrows 9\n" + source);
        const int arrows = Core().Grid->CountChipsByFunc([](const Chip& chip) { return chip.Properties.HasArrow; });

        // The clocks shoot exactly while the goal needs more arrows than there are.
        int& needed = Core().LevelTasksProgress->Tasks()[0]->CurrentAmount;
        // If an arrow that is no longer on the board were still counted, the need would seem to be
        // met and this would be false.
        needed = arrows + 1;
        EXPECT_TRUE(Core().MechanicalClockManager->CanCreateArrow()) << source;
        needed = arrows;
        EXPECT_FALSE(Core().MechanicalClockManager->CanCreateArrow()) << source;
    }
}

TEST_F(SetupTest, LayersAreStackedInOrderAndACoverHidesNoRandomChip) {
    // Models are listed from the bottom up. The cover at 1,0 stands alone in its cell, with no
    // chip drawn beneath it.
    Load("covers blue=3\n at 0,0 = red ice wax:2 cover:blue\n at 1,0 = cover:blue");

    const auto stackAt = [](IPoint pos) {
        std::vector<std::string> names;
        for (const ChipModelBase* model : ChipAt(pos)->Models()) names.push_back(model->GetTypeName());
        return names;
    };
    EXPECT_THAT(stackAt({0, 0}), ElementsAre("ChipModelSimpleColor", "ChipModelIce", "ChipModelWax", "ChipModelCover"));
    EXPECT_THAT(stackAt({1, 0}), ElementsAre("ChipModelCover"));
}

TEST_F(SetupTest, StackKeepsItsTopWhenALowerModelIsReplaced) {
    Load("at 0,0 = red ice");
    Chip* chip = ChipAt({0, 0});
    const ChipModelBase* ice = chip->TopModel();

    // The colour chip at the bottom is replaced under the ice. The top must remain the same
    // object, while the chip's properties are worked out anew from the new model.
    chip->ReplaceModel(chip->Models()[0], New<ChipModelBonusStar>(chip, ChipColor::BLUE));

    EXPECT_EQ(chip->TopModel(), ice);
    EXPECT_EQ(chip->Properties.Color, static_cast<int>(ChipColor::BLUE));
    EXPECT_FALSE(chip->Properties.IsSimpleColorChip);
    // The model that may take the bottom place is refused on top of this stack.
    EXPECT_THROW(LogicFactory::AddModelOnTop<ChipModelBonusStar>(chip, ChipColor::RED), std::logic_error);
}

TEST_F(SetupTest, BigElementIsOneTargetWithOneLevel) {
    Play("key X = chest\n board\n XXRRGR\n XXKKKK");
    auto* root = ModelAt<ChipModelBigMultiLevelRootBase>({0, 0});
    // The chest covers four cells with its root at (0, 0), and its bottom models are those of row
    // 1, from left to right.
    EXPECT_THAT(root->GetBottomModelsOfBigEntity(),
                ElementsAre(ChipAt({0, 1})->TopModel(), ChipAt({1, 1})->TopModel()));

    const auto& reason = *New<HitReasonBlastExplosion>(HitReasonBase::HitId(), IPoint{1, 1});
    // All four cells of the chest are hit for one and the same reason, and the result is read from
    // the single level that the root keeps.
    for (Cell* cell : Core().Grid->GetCellsInRectOfCenter({0, 0}, 1, 1)) Start<HitCell_LogicProcess>(cell, reason);

    EXPECT_EQ(root->Level, 2);
    // The cell asked is not the root's own: a part must answer for the state of the whole.
    EXPECT_FALSE(ChipAt({1, 1})->IsValidForPetardSelector()) << "the root is frozen by its hit";
}

TEST_F(SetupTest, ExtensionsAreCalledAtTheirPlacesInOrder) {
    // Static because the methods of a local class can't use the test's local variables. It is
    // cleared below, as it would outlive a repeated run of the test.
    static std::vector<std::string> calls;
    struct Extension : LevelExtension {
        explicit Extension(std::string name) : Name(name) {}

        void OnLevelLoaded() override { calls.push_back(Name + " loaded"); }
        void EnqueueStartActions() override { calls.push_back(Name + " start"); }
        void EnqueuePreDefeatPopups(DefeatReason, const std::shared_ptr<PreDefeatToken>&) override {
            calls.push_back(Name + " defeat");
        }
        void Dispose() override { calls.push_back(Name + " disposed"); }

        std::string Name;
    };
    calls.clear();
    // Added first but called second on loading: the stage decides the order, not the order of
    // adding.
    LevelExtensions::Add(LevelExtensionStage::AfterScreen, [] { return New<Extension>("late"); });
    LevelExtensions::Add(LevelExtensionStage::BeforeGoals, [] { return New<Extension>("early"); });
    // A factory may give nothing, and the level then goes on without that extension.
    LevelExtensions::Add(LevelExtensionStage::BeforeGoals, [] { return nullptr; });

    Play("");
    Core().OnPreDefeat(DefeatReason::NO_TURNS);
    Core().Dispose();

    // Loading, starting and disposal go through the stages forwards, but the steps before a defeat
    // go backwards, from late to early.
    EXPECT_THAT(calls, ElementsAre("early loaded", "early start", "late start", "late defeat", "early defeat",
                                   "early disposed", "late disposed"));
}

}  // namespace
}  // namespace Kavro::Match3

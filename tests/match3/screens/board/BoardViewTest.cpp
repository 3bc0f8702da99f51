/*
 * The board is played with its views switched on, and the tests compare what the scene holds with
 * what the model says. Play and Load set up a level from a short text, Step advances the frames,
 * and Settle lets things come to rest. Some tests look in the middle of a flight or a delay, where
 * model and picture differ on purpose, so the number of steps matters there. Others check that
 * pooled objects go back once, come out clean and do not outlive their level.
 */
#include <set>

#include "core/Constants.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/input/InputManager.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/CellBorderManager.h"
#include "match3/engine/view/ChipObjectController.h"
#include "match3/engine/view/Match3Camera.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/mechanics/bookshelf/BookShelf.h"
#include "match3/mechanics/bookshelf/BookShelfController.h"
#include "match3/mechanics/lizard/LizardModels.h"
#include "match3/mechanics/lizard/RoadManager.h"
#include "match3/screens/board/PlayerBoardTest.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Image.h"
#include "platform/draw/Mask.h"
#include "platform/input/Input.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Resources.h"
#include "platform/window/Screen.h"
#include "support/ExpectedErrors.h"

namespace Kavro::Match3 {
namespace {

using namespace Match3Utils;

class BoardViewTest : public PlayerBoardTest {
protected:
    // Set in the constructor, so it already holds when a test loads its first level.
    BoardViewTest() { withViews = true; }

    static ResourceManager& Pools() { return *Core().ResourceManager; }

    // Looks only at direct children of the board root, compared by exact name.
    static int CountShown(std::string_view name) {
        return static_cast<int>(std::ranges::count(Pools().BoardRoot().Children(), name, &Node::Name));
    }

    // Press and release each get a step of their own, so the board sees them in separate frames as
    // it would a real tap.
    void TapScreen(IPoint cell) {
        Input::Press(GridToHud(cell));
        Step();
        Input::Release(GridToHud(cell));
        Step();
    }
};

TEST(CellBorders, EveryNeighbourhoodButTheEmptyOneHasAPicture) {
    const auto find = [](std::string_view bits) {
        // The characters fill the neighbours from left to right, so a string must not be longer
        // than the array. Eight digits are given each time.
        CellBorderManager::Neighbours neighbours;
        std::ranges::transform(bits, neighbours.begin(), [](char bit) { return bit == '1'; });
        return CellBorderManager::FindMatching(neighbours);
    };
    // All 256 patterns are tried, padded with zeros to eight digits: 5 becomes 00000101. Only 0, a
    // cell with no neighbours, may have no picture.
    for (int bits = 0; bits < 256; ++bits) EXPECT_EQ(find(fmt::format("{:08b}", bits)).has_value(), bits != 0) << bits;

    // The loop accepts any picture at all, so a few results are pinned down exactly.
    EXPECT_EQ(find("00100000"), (CellBorderImgInfo{"01", 180}));
    EXPECT_EQ(find("01000000"), (CellBorderImgInfo{"02", 270}));
    EXPECT_EQ(find("00001001"), (CellBorderImgInfo{"04", 0, true}));
    EXPECT_EQ(find("11011101"), (CellBorderImgInfo{"10"}));
}

TEST_F(BoardViewTest, EveryTemplateOfTheBoardCanBeBuilt) {
    for (const char* folder : {"Prefabs/Match3Elements", "Prefabs/Match3Fx", "Prefabs/UI/Match3MainElements/TaskFly"}) {
        const std::vector<std::string> files = Resources::List(folder);
        // An empty list would let the loop below pass without having built anything.
        EXPECT_FALSE(files.empty()) << folder;
        for (const std::string& file : files) {
            // The name is cut at its last dot, because templates are loaded without their
            // extension. Each instance is destroyed at once so that they do not pile up.
            EXPECT_NO_THROW(Template::Load(file.substr(0, file.rfind('.'))).Instantiate().Destroy()) << file;
        }
    }
}

TEST_F(BoardViewTest, ViewsFollowTheBoardAndLeaveNothingBehind) {
    Bring({BoosterId::BLAST, BoosterId::STAR, BoosterId::LIGHTNING});
    Play("colors 4\ngoal red 999\nat 4,4 = hole\nat 4,5 = hole\nat 2,2 = wall:below\nat 7,0 = hole");
    for (int move = 0; move < 12; ++move) MakeAnyMove();
    // Long enough for removal effects and flights to finish and for the hint to appear, all of
    // which is counted below.
    Step(50);

    const std::vector<Chip*> chips = Core().Grid->GetAllExistingChips();
    for (const Chip* chip : chips) {
        // After the last fall a chip must stand exactly on its cell, at full size and without the
        // mask it may have worn on the way.
        EXPECT_EQ(chip->SceneObject->WorldPosition(), GridToWorld(chip->Pos));
        EXPECT_EQ(chip->SceneObject->Scale(), Vec2(1));
        EXPECT_FALSE(chip->SceneObject->Get<Mask>());
    }
    // As many views as chips: fewer would mean a chip without a picture, more a picture left
    // behind by a removed one.
    EXPECT_EQ(CountShown("Chip"), std::ssize(chips));
    EXPECT_EQ(CountShown("PREF_FX_Hint"), 1);
    EXPECT_EQ(CountShown("PREF_FX_RemoveChip"), 0);
    EXPECT_TRUE(Hud().GetFlightLayer()->GetAllInChildren<ReusableObject>().empty());
}

TEST_F(BoardViewTest, TheShownGoalDropsWhenItsFlightsLand) {
    Play("goal pink 10\nat 0,8 = pink\nat 1,8 = pink\nat 3,8 = pink");
    const LevelTaskProgressBase& goal = *Core().LevelTasksProgress->Tasks()[0];
    // The swap brings the pink from column 3 to column 2, next to those in columns 0 and 1, which
    // makes a match of three.
    BeginSwap({3, 8}, {2, 8});
    Step(25);
    Screenshot("flights");
    // The model counts the three pieces at once, from 10 to 7, while the number shown waits for
    // their icons to land.
    EXPECT_EQ(goal.CurrentAmount, 7);
    EXPECT_EQ(goal.CurrentVisualAmount, 10);
    EXPECT_EQ(Hud().GetFlightLayer()->GetAllInChildren<ReusableObject>().size(), 3u);

    Settle();
    EXPECT_EQ(goal.CurrentVisualAmount, 7);
    EXPECT_EQ(Hud().Landings, 3);
}

TEST_F(BoardViewTest, ALevelThatEndsTakesItsFlightsOffTheHud) {
    Play("goal pink 10\nat 0,8 = pink\nat 1,8 = pink\nat 3,8 = pink");
    BeginSwap({3, 8}, {2, 8});
    // Stops while the icons are still on their way, which the check below confirms before the
    // pools are disposed of.
    Step(10);
    // The layer belongs to the HUD and not to the board, so the flying icons don't vanish along
    // with the board root. Disposing of the pools has to take them off.
    const Node& layer = *Hud().GetFlightLayer();
    ASSERT_FALSE(layer.GetAllInChildren<ReusableObject>().empty());

    Pools().Dispose();
    EXPECT_TRUE(layer.GetAllInChildren<ReusableObject>().empty());
}

TEST_F(BoardViewTest, BooksInTheQueueKeepTheirColoursAndOutliveTheShelf) {
    Play("goal books\nkey X = shelf\nboard\nRRGR\nXXKK\nXXKK\n");
    auto* shelf = ModelAt<ChipModelBookShelfRoot>({0, 1});
    // Two books are left on the shelf, those of levels 1 and 0.
    shelf->Level = 2;

    const auto& view = shelf->SceneObject->Require<BookShelfController>();
    std::set<std::string> expected;
    for (const int level : {1, 0}) expected.insert(fmt::format("BookCollected_{}", view.GetBookColor(level)));
    // The two colours must differ, or the set of names could not show that each book kept its own.
    ASSERT_EQ(expected.size(), 2u);

    const HitReasonBase& explosion = *New<HitReasonBlastExplosion>(HitReasonBase::HitId(), IPoint{0, 0});
    // The shelf is hit and destroyed in the same frame, so the books still waiting have to fly
    // without it.
    shelf->OnHit(explosion);
    shelf->OnDestroy(explosion);

    std::set<std::string> flown;
    // An icon is in the layer only while it flies, so the names are gathered frame by frame.
    for (int frame = 0; frame < 100; ++frame) {
        Step();
        for (const auto* book : Hud().GetFlightLayer()->GetAllInChildren<ReusableObject>())
            flown.insert(book->GetNode().Name());
    }
    EXPECT_EQ(flown, expected);
    EXPECT_EQ(Hud().Landings, 2);
}

// The token flies to the lizard as the picture that it would fly to a goal with, and the lizard takes its step.
TEST_F(BoardViewTest, ATokenFliesToTheLizardAsItsGoalPicture) {
    Play(
        "goal lizard\nat 0,8 = lizard road:right\nat 1,8 = road:right\nat 2,8 = road:up\nat 2,7 = road:up\nat 2,6 = "
        "target\n"
        "at 3,3 = pink\nat 4,4 = pink\nat 5,3 = pink token");
    // The name carries its folder in front, while the flying node below has only the last part.
    const std::string picture = ModelAt<ChipModelLizardMove>({5, 3})->GetFlyUiElementName();
    EXPECT_EQ(picture, std::string(Match3Constants::UiElementsPath_TaskFly_Path) + "LizardMoveCollected_6");

    // Moves the pink from row 4 down into row 3, between those in columns 3 and 5. The one in
    // column 5 carries the token.
    BeginSwap({4, 4}, {4, 3});
    std::set<std::string> flown;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        for (const auto* icon : Hud().GetFlightLayer()->GetAllInChildren<ReusableObject>())
            flown.insert(icon->GetNode().Name());
        if (frame == 12) Screenshot("lizard_token");
    }
    EXPECT_EQ(flown, std::set<std::string>{"LizardMoveCollected_6"});
    Settle();
    // One token is worth one step along the road, from column 0 to column 1.
    EXPECT_EQ(Core().RoadManager->GetLizard()->Pos, (IPoint{1, 8}));
}

TEST_F(BoardViewTest, TouchesFindTheirCellsInBothOrientations) {
    Play("board\n.....\n.....\n.....\n.....\n");
    // The vertical axis changes its sign, and a point outside the board still gets a cell here,
    // without any check of the borders.
    EXPECT_EQ(WorldToGrid({2.5f, 2.5f, 0}), (IPoint{3, -3}));

    for (const auto& [width, height] : {std::pair{640, 960}, {1280, 720}}) {
        Screen::Resize(width, height);
        // Column 2 is the middle one of five, so it stands at half the width in both sizes: 320
        // and 640.
        EXPECT_NEAR(GridToHud({2, 0}).x, static_cast<float>(width) / 2, 0.01f);
        // A point off the screen and a point on the screen beside the board must both give no
        // cell.
        EXPECT_TRUE(GetGridPosByScreenPos({-1, 300}).IsNAN());
        EXPECT_TRUE(GetGridPosByScreenPos(GridToHud({-1, 1})).IsNAN());

        TapScreen({3, 1});
        EXPECT_EQ(Core().InputManager->SelectedChip(), (IPoint{3, 1}));
        EXPECT_EQ(CountShown("PREF_FX_SelectedChip"), 1);
        Screenshot(fmt::format("selection_{}", width));
        // A second tap on the same chip takes the selection away, which also leaves the board
        // clear for the next screen size.
        TapScreen({3, 1});
        EXPECT_EQ(CountShown("PREF_FX_SelectedChip"), 0);
    }
}

TEST_F(BoardViewTest, TheFieldMaskStaysOnTheBoardWhenTheScreenTurns) {
    Play("");
    auto& mask = Template::Load("Prefabs/UI/Tricks/TrickUsageHintFieldMask")
                     .Instantiate<Match3FieldMask>(Hud().GetFlightLayer());
    mask.SetSize({9, 9});
    // The screen turns after the mask has been sized, and the step gives the layout a frame to
    // follow.
    Screen::Resize(1280, 720);
    Step();
    Screenshot("field_mask");

    const Veil& veil = *mask.GetNode().GetInChildren<Veil>();
    // The hole is stored in the veil's own coordinates, so it is converted to the screen before
    // being compared with the cells.
    const Rect opening = LocalToScreen(veil.GetNode())(veil.Holes().at(0).rect);
    // The opening reaches to the middle of the cells just outside the board, one to the left and
    // one above.
    EXPECT_NEAR(opening.min.x, GridToHud({-1, 0}).x, 0.1f);
    EXPECT_NEAR(opening.max.y, GridToHud({0, -1}).y, 0.1f);
}

TEST_F(BoardViewTest, APooledObjectHasOneUserAtATime) {
    Load("");
    const auto take = [] { return &Pools().GetFxInstanceFromCache("PREF_FX_Hint_Trick"); };
    ReusableObject* first = take();
    const Handle<ReusableObject> firstUse = first;
    first->GetNode().SetRotation(45);
    first->ReturnToCache();
    // Returning the object ends the handle of its former user, although the object itself lives on
    // in the pool.
    EXPECT_FALSE(firstUse);
    {
        ExpectedErrors errors{"PREF_FX_Hint_Trick"};
        // A second return is reported as an error and must not put the object into the pool twice.
        first->ReturnToCache();
    }

    // Another waiting object is handed out first, then the returned one with its rotation reset.
    // The last take would give it out again if the second return had been accepted.
    EXPECT_NE(take(), first);
    EXPECT_EQ(take(), first);
    EXPECT_EQ(first->GetNode().Rotation(), 0);
    EXPECT_NE(take(), first);

    EXPECT_THROW(Pools().InstantiatePrefab(""), std::invalid_argument);
    EXPECT_THROW(Pools().GetFxInstanceFromCache("NoSuchEffect"), std::runtime_error);
}

TEST_F(BoardViewTest, AnEffectSwitchedOffByItsUserStillGoesBackToItsPool) {
    Load("");
    const auto take = [] { return &Pools().GetFxInstanceFromCache("PREF_FX_Hint_Trick"); };
    ReusableObject* fx = take();
    // The user has hidden the effect before giving it back. The return reports an error, yet the
    // object must still reach the pool, where the second take finds it.
    fx->GetNode().SetActive(false);
    {
        ExpectedErrors errors{"PREF_FX_Hint_Trick"};
        fx->ReturnToCache();
    }

    EXPECT_NE(take(), fx);
    EXPECT_EQ(take(), fx);
}

TEST_F(BoardViewTest, EveryCellShowsTheBackgroundOfItsTemplate) {
    Play("at 4,4 = hole");
    Node& model = Template::Load("Prefabs/Match3Elements/PREF_CellBg").Instantiate();
    const std::string expected = model.Require<Image>().GetSprite().Name();
    // The name is copied, so the model can be destroyed before the cells are looked at.
    model.Destroy();

    int cells = 0;
    for (Node* child : Pools().BoardRoot().Children()) {
        if (child->Name() != "PREF_CellBg") continue;
        ++cells;
        EXPECT_EQ(child->Require<Image>().GetSprite().Name(), expected);
    }
    // The count also guards the loop, which would pass with no backgrounds at all. The hole in the
    // middle must not have one.
    EXPECT_EQ(cells, std::ssize(Core().Grid->GetAllExistingCells()));
}

TEST_F(BoardViewTest, PoolsOutliveALevelOnlyWhenCachingIsOn) {
    for (const bool isCaching : {true, false}) {
        Constants::IsMatch3ResourcesInstancesCachingEnabled = isCaching;
        Load("");
        // The handle watches the root of the first level's pools. It stays valid through the next
        // Play only if that root was kept.
        const Handle<Node> root = Stage::Root().FindByPath("M3ReusableCachesRoot");
        ASSERT_TRUE(root);
        Play("");
        EXPECT_EQ(static_cast<bool>(root), isCaching);
        // A move shows that the board works with kept pools as well as with new ones.
        MakeAnyMove();
    }
}

TEST_F(BoardViewTest, ALevelIsShownAfterItsDelayUnlessAnotherFollows) {
    auto& view = Template::Parse(R"(<Node class="ChipObjectHierarchyController">
                                      <Level level="1" show="one" destroyFx="Dust" sound="Block"/>
                                      <Level level="2" show="two" enableDelay="0.5"/>
                                      <Node id="one"/>
                                      <Node id="two"/>
                                    </Node>)")
                     .Instantiate<BaseChipObjectController>();
    // Reads the two nodes' own switches, first for level 1 and then for level 2.
    const auto shown = [&view] {
        return std::pair{view.GetNode().ById("one").IsActiveSelf(), view.GetNode().ById("two").IsActiveSelf()};
    };

    view.SetNewLevel(1, SetVisualLevelParams::OnStart);
    // Level 2 waits 0.5 seconds. Until then neither node is shown, as level 1 is switched off at
    // once, and after 0.6 seconds the second one appears.
    view.SetNewLevel(2, SetVisualLevelParams::InGame);
    EXPECT_EQ(shown(), std::pair(false, false));
    Stage::Run(0.6f);
    EXPECT_EQ(shown(), std::pair(false, true));

    view.SetNewLevel(1, SetVisualLevelParams::InGame);
    view.SetNewLevel(2, SetVisualLevelParams::InGame);
    // This level follows while level 2 is still waiting, so level 2 must not appear when its delay
    // runs out. No node belongs to -3, so nothing is shown.
    view.SetNewLevel(-3, SetVisualLevelParams::InGame);
    Stage::Run(0.6f);
    EXPECT_EQ(shown(), std::pair(false, false));

    // A view made while the board is built waits as well.
    view.SetNewLevel(2, SetVisualLevelParams::OnStart);
    EXPECT_EQ(shown(), std::pair(false, false));
    Stage::Run(0.6f);
    EXPECT_EQ(shown(), std::pair(false, true));
    // Only level 1 names this effect, yet it is still given while level 2 is current.
    EXPECT_EQ(view.GetDestroyFx(), "Dust");
    // A level that the template doesn't list has no sound.
    EXPECT_EQ(view.GetSoundFxOfLevel(7), SoundIds::None);
}

}  // namespace
}  // namespace Kavro::Match3

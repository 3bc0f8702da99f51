#include <fmt/format.h>
#include <algorithm>

#include "app/ResetGameState.h"
#include "core/Constants.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/engine/view/BoardSpace.h"
#include "match3/screens/hud/Match3MainUI.h"
#include "match3/screens/level/LevelFlowEvents.h"
#include "offers/cryptex/COManager.h"
#include "platform/controls/Button.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Mask.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "platform/window/Screen.h"
#include "playtest/gallery/LiveOffers.h"
#include "town/map/TownBuildingView.h"
#include "town/map/TownController.h"
#include "town/quests/DisenchantUI.h"
#include "town/screen/TownCore.h"
#include "town/screen/TownMainUI.h"
#include "tutorials/TutorialManager.h"
#include "tutorials/TutorialTest.h"
#include "tutorials/intro/TownTutorialState.h"
#include "tutorials/overlay/TutorialWindows.h"
#include "ui/widgets/TutorialWidgets.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using Match3::Core;
using Match3::Match3Utils::GridToHud;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

class IntroductionTest : public TutorialTest {
protected:
    void Start() {
        game.Boot({.SkipTutorials = false, .Prepare = [&](GameSession&) { funnel.PlugIn(); }});
    }

    void Restart() {
        game.Quit();
        Start();
    }

    // Each entry into the town between the won level and the restored bridge takes back a life: `lost` of them.
    void ExpectToFinishWithFullLives(int lost = 0) {
        PlayUntilOpen("TutorialBriefingIntroUI");
        EXPECT_TRUE(Flags().IntroTutorialCompleted);
        EXPECT_EQ(Progress().LivesState.GetCurrentLives(), Constants::MaxLives - lost);
    }
};

TEST_F(IntroductionTest, ANewPlayerIsLedFromTheFirstCutsceneToTheSecondLevel) {
    Start();
    PlayUntilOpen("TutorialTownIntroUI");
    game.Tap("screenButton");
    game.Tap("screenButton");

    ExpectToFinishWithFullLives();
    game.Tap("playButton");
    LevelDriver::WaitForBoard(game);

    EXPECT_TRUE(Flags().IntroBriefingTutorialCompleted);
    EXPECT_THAT(funnel.Events,
                ElementsAre("2_uncles_house_intro_watched", "3_1_uncles_house_miss_pressed", "3_uncles_house_pressed",
                            "4_2_match3_match_introduced", "4_3_match3_goal_introduced", "4_4_match3_moves_introduced",
                            "4_match3_passed", "5_uncles_house_outro_watched", "6_bridge_pressed", "7_bridge_unlocked",
                            "8_bridge_reward_taken", "9_bridge_outro_watched", "10_hard_tutorial_complete",
                            "11_next_house_pressed", "12_fishermans_house_intro_watched",
                            "13_fishermans_house_item_0_searched"));
}

// A tap beside the house opens the cut-out once, by the screen's aspect on a wide screen.
TEST_F(IntroductionTest, AMissBesideTheHouseWidensTheCutOutByTheScreensAspect) {
    for (const Vec2 size : {Vec2(420, 900), Vec2(1600, 900)}) {
        game.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
        Start();
        PlayUntilOpen("TutorialTownIntroUI");
        const Veil& veil = UiManager::GetUI<TutorialTownIntroUI>()->GetNode().ById("veil").Require<Veil>();
        ASSERT_EQ(veil.Holes().size(), 1u);
        const float before = veil.Holes()[0].rect.Size().x;

        game.Tap("screenButton");
        game.Wait(1);
        const float grown = veil.Holes()[0].rect.Size().x / before;
        EXPECT_NEAR(grown, size.x > size.y ? 1.6f * size.x / size.y : 1.6f, 0.02f) << size.x;
        game.Tap("screenButton");
        game.Wait(1);
        EXPECT_NEAR(veil.Holes()[0].rect.Size().x / before, grown, 0.001f) << "once only";
        game.Quit();
    }
}

TEST_F(IntroductionTest, TheCutscenesCanBeReadToTheirEnds) {
    Start();

    for (int taps = 0; taps < 2000 && !game.IsOpen("TutorialBriefingIntroUI"); ++taps, game.Wait(0.25f)) {
        if (game.FindControl("ProfileSettingsUI/closeButton")) {
            game.Tap("ProfileSettingsUI/closeButton");
        } else if (game.IsOpen("CutsceneUI") || game.IsOpen("DisenchantRewardPopupUI")) {
            game.Tap(Screen::Size() / 2.0f);
        } else if (!TutorialDriver::Obey(game) && LevelDriver::IsBoardReady(game)) {
            LevelDriver::MakeMove(game);
        }
    }
    EXPECT_TRUE(game.IsOpen("TutorialBriefingIntroUI")) << game.DescribeScreen();
}

TEST_F(IntroductionTest, OnlyTheTaughtSwapIsAccepted) {
    Start();
    PlayUntilOpen("TutorialMatch3IntroUI");
    game.Wait(1);
    const int turns = Core().TurnsManager->Turns;

    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            game.Drag(GridToHud({x, y}), GridToHud({x + 1, y}), 0.05f);
            if (x != 4 || y != 4) game.Drag(GridToHud({x, y}), GridToHud({x, y + 1}), 0.05f);
        }
    }
    game.Wait(2);
    ASSERT_EQ(Core().TurnsManager->Turns, turns);

    game.Drag(GridToHud({4, 5}), GridToHud({4, 4}));
    game.WaitForWindow("TutorialMatch3TasksUI");
    EXPECT_EQ(Core().TurnsManager->Turns, turns - 1);
}

TEST_F(IntroductionTest, TheHandStopsShowingTheSwapOnceItIsMade) {
    Start();
    PlayUntilOpen("TutorialMatch3IntroUI");
    game.Wait(1);
    const auto* window = UiManager::GetUI<TutorialMatch3IntroUI>();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->IsShowingSwap());

    game.Drag(GridToHud({4, 5}), GridToHud({4, 4}));
    game.Wait(0.3f);
    ASSERT_EQ(UiManager::GetUI<TutorialMatch3IntroUI>(), window) << "the window stays while the match is watched";
    EXPECT_FALSE(window->IsShowingSwap());
    EXPECT_FALSE(window->GetNode().GetInChildren<TutorialHandUI>());
    game.WaitForWindow("TutorialMatch3TasksUI");
}

TEST_F(IntroductionTest, TheBackKeyJustBeforeAStepLeavesNoQuestionUnderIt) {
    Start();
    PlayUntilOpen("CurtainUI");
    game.WaitUntil(
        [&] {
            Input::PressKey(Key::Back);
            return game.IsOpen("DontGiveUpUI");
        },
        "the question");

    game.WaitForWindow("TutorialMatch3IntroUI");
    game.Wait(1);
    EXPECT_FALSE(game.IsOpen("DontGiveUpUI"));
    PlayUntilOpen("TutorialMatch3TasksUI");
}

TEST_F(IntroductionTest, LosingTheFirstLevelLeadsBackToTheHouse) {
    Start();
    PlayUntilOpen("TutorialMatch3TurnsUI");
    game.Tap("screenButton");
    LevelDriver::WaitForBoard(game);

    LevelDriver::RunOutOfMoves(game);
    for (int tries = 0; tries < 10 && game.StateName() == "Match3State"; ++tries) {
        game.FindControl("yesButton") ? game.Tap("yesButton") : game.PressKey(Key::Back);
        game.Wait(1);
    }

    game.WaitForWindow("TutorialTownIntroUI");
    game.Wait(2);
    EXPECT_FALSE(game.IsOpen("BriefingUI"));
    EXPECT_THAT(funnel.Events, Contains("4_1_match3_failed"));
    ExpectToFinishWithFullLives();
}

// Until the swap's second has passed the level's tutorial is in its first step, which a leaving ends without its flag
// and without the failed level's step; the next entry into the first level teaches the swap again.
TEST_F(IntroductionTest, LeavingTheLevelJustAfterTheSwapEndsItsTutorialThere) {
    Start();
    PlayUntilOpen("TutorialMatch3IntroUI");
    game.Wait(1);
    TutorialDriver::Obey(game);
    game.WaitUntil([&] { return funnel.Events.back() == "4_2_match3_match_introduced"; }, "the swap");

    GlobalEventManager::Publish(Match3FinishEvent{Match3FinishEvent::FinishReason::Exit});
    game.WaitForState("TownState");
    game.Wait(2);

    EXPECT_FALSE(game.IsOpen("TutorialMatch3TasksUI"));
    EXPECT_FALSE(Flags().IntroTutorialLevelCompleted);
    EXPECT_THAT(funnel.Events, Not(Contains("4_1_match3_failed")));
    EXPECT_FALSE(UiManager::GetUI<BaseTutorialUI>());

    game.Tap("building_1");
    game.WaitForWindow("BriefingUI");
    game.Tap("playButton");
    PlayUntilOpen("TutorialMatch3IntroUI");
}

TEST_F(IntroductionTest, QuittingBetweenTheWinAndItsWindowGoesOnAtTheBridge) {
    Start();
    PlayUntilOpen("TutorialMatch3TurnsUI");
    game.Tap("screenButton");
    LevelDriver::WaitForBoard(game);
    LevelDriver::WinAtOnce(game);
    game.WaitUntil([&] { return Progress().Buildings.FindBuildingState("1")->LevelNumber > 1; }, "the saved win");
    ASSERT_FALSE(Flags().IntroTutorialLevelCompleted);

    Restart();
    ExpectToFinishWithFullLives();
}

// The camera stands still during the town's steps: the house is in view when its step opens, and the bridge is brought
// into view by the step queued after the win, also when the game was quit in between.
TEST_F(IntroductionTest, EachBuildingIsInViewWhenItsStepPointsAtIt) {
    const auto inView = [&](const char* building) {
        TownCore* town = TutorialTown::CoreOf(game.Session().FSM.CheatGetCurrentState());
        if (!town || !town->FindBuildingById(building)) return false;
        const Vec2 centre = ScreenRect(town->FindBuildingById(building)->GetNode()).Center();
        return centre.x > 0 && centre.y > 0 && centre.x < Screen::Size().x && centre.y < Screen::Size().y;
    };
    Start();
    PlayUntilOpen("TutorialTownIntroUI");
    game.Wait(1.5f);
    EXPECT_TRUE(inView("1"));
    PlayUntilOpen("TutorialBridgeIntroUI");
    game.Wait(1.5f);
    EXPECT_TRUE(inView("2"));

    Restart();
    PlayUntilOpen("TutorialBridgeIntroUI");
    game.Wait(1.5f);
    EXPECT_TRUE(inView("2"));
}

// The first entry pans the camera to the house, a little above it, while the first cutscene plays.
TEST_F(IntroductionTest, TheFirstEntryPansToTheHouse) {
    Start();
    game.WaitForWindow("CutsceneUI");
    TownCore* town = TutorialTown::CoreOf(game.Session().FSM.CheatGetCurrentState());
    ASSERT_NE(town, nullptr);
    const ICameraController& controller = town->GetTownController().CamController();
    game.WaitUntil([&] { return !controller.IsPanning(); }, "the pan");
    // The house stands in the middle, a little low: the view aims 2 above its focus. Without the pan the view stays
    // where the town opens, the house far to the left.
    const Vec2 house = ScreenRect(town->FindBuildingById("1")->GetNode()).Center();
    const Vec2 middle = Vec2(Screen::Size()) / 2.0f;
    EXPECT_NEAR(house.x, middle.x, Screen::Size().x * 0.1f);
    EXPECT_LT(house.y, middle.y);
}

// The life lent for the first level is taken back at each entry into the town until the bridge is restored.
TEST_F(IntroductionTest, EachEntryBeforeTheBridgeTakesBackALife) {
    Start();
    PlayUntilOpen("TutorialBridgeIntroUI");
    EXPECT_EQ(Progress().LivesState.GetCurrentLives(), Constants::MaxLives);

    Restart();
    PlayUntilOpen("TutorialBridgeIntroUI");
    EXPECT_EQ(Progress().LivesState.GetCurrentLives(), Constants::MaxLives - 1);
}

TEST_F(IntroductionTest, QuittingAsTheBridgeIsRestoredGoesOnAtTheMessage) {
    Start();
    PlayUntilOpen("TutorialDisenchantIntroUI");
    game.Tap("disenchantButton");
    game.WaitUntil([&] { return Progress().Buildings.GetEnchantState("2") == BuildingsEnchantState::Disenchanted; },
                   "the bridge");
    Flags().IntroTutorialDisenchantCompleted = false;
    Progress().SavePlayerProgress();

    Restart();
    ExpectToFinishWithFullLives();
}

// The introduction's arrows stand where they point from, upright and on a wide screen alike: below the moves of the
// first level, above the button that lifts the spell, above the first material and above Play of a later briefing.
TEST_F(IntroductionTest, TheIntroductionsArrowsPointAtTheirTargetsFromWhereTheyStand) {
    game.Resize(1280, 720);
    Start();
    // Turned 0 the arrow stands above its target and points down; turned 180 it stands below and points up.
    const auto expectArrow = [&](std::string_view what, float rotation) {
        const auto* arrow = Stage::Root().GetInChildren<TutorialArrowUI>();
        ASSERT_TRUE(arrow && arrow->Target()) << what;
        const Node& target = *arrow->Target();
        for (const auto& [width, height] : {std::pair(1280, 720), std::pair(640, 960), std::pair(1280, 720)}) {
            game.Resize(width, height);
            game.Wait(0.5f);
            SCOPED_TRACE(fmt::format("{} at {}x{}", what, width, height));
            const Rect pointer = ScreenRect(arrow->GetNode().ById("picture"));
            const Rect aim = ScreenRect(target);
            EXPECT_EQ(arrow->GetNode().Rotation(), rotation);
            EXPECT_NEAR(pointer.Center().x, aim.Center().x, std::max(aim.Width(), pointer.Width()) / 2);
            if (rotation == 0)
                EXPECT_GT(pointer.Center().y, aim.Center().y) << "the arrow stands above";
            else
                EXPECT_LT(pointer.Center().y, aim.Center().y) << "the arrow stands below";
        }
    };

    PlayUntilOpen("TutorialMatch3IntroUI");
    game.Wait(1);
    game.Drag(GridToHud({4, 5}), GridToHud({4, 4}));
    game.WaitForWindow("TutorialMatch3TasksUI");
    game.Wait(1);
    game.Tap("TutorialMatch3TasksUI/screenButton");
    game.WaitForWindow("TutorialMatch3TurnsUI");
    expectArrow("the moves", 180);

    PlayUntilOpen("TutorialDisenchantIntroUI");
    expectArrow("the spell's button", 0);
    // The window's title would lie over the bar of lives and rubies.
    EXPECT_EQ(UiManager::GetUI<TownMainUI>()->GetNode().ById("topPanel").Alpha(), 0);

    PlayUntilOpen("TutorialCollectMaterialUI");
    expectArrow("the first material", 0);

    PlayUntilOpen("TutorialBriefingIntroUI");
    expectArrow("Play", 0);
}

// The note about materials leaves in sight what the house needs, in its quest's words and the line over the
// materials, and the button that lifts the spell, upright, on a small window, on a wide one and on a large one.
TEST_F(IntroductionTest, TheMaterialsNoteCoversNoneOfTheQuestsWords) {
    game.Resize(1280, 720);
    Start();
    PlayUntilOpen("TutorialCollectMaterialUI");
    for (const auto& [width, height] : {std::pair(1280, 720), std::pair(640, 960), std::pair(960, 640),
                                        std::pair(1920, 1080), std::pair(1280, 720)}) {
        game.Resize(width, height);
        game.Wait(1);
        const auto* note = UiManager::GetUI<TutorialCollectMaterialUI>();
        const auto* message = Stage::Root().GetInChildren<TutorialMessageUI>();
        ASSERT_TRUE(note && message);
        EXPECT_EQ(note->MessageFault(), std::nullopt) << width << "x" << height;
        const Node& quest = UiManager::GetUI<DisenchantUI>()->GetNode();
        for (const Node* part : {&message->GetNode(), &message->GetNode().ById("character")}) {
            for (const char* words : {"questName", "questDescription", "step", "disenchantButton", "lockedButton"}) {
                const Node& node = quest.ById(words);
                if (!node.IsActiveInHierarchy()) continue;
                EXPECT_FALSE(ScreenRect(*part).Overlaps(ScreenRect(node)))
                    << part->Name() << " over " << words << " at " << width << "x" << height;
            }
        }
    }
}

// The note on the restored bridge stands beside it, and beside the town's own buttons, on every shape of screen; on a
// wide one it stood over the bridge's lower half.
TEST_F(IntroductionTest, TheBridgeNoteLeavesTheBridgeAndTheTownsButtonsInSight) {
    Start();
    PlayUntilOpen("TutorialDisenchantedIntroUI");
    for (const auto& [width, height] : {std::pair(2560, 1080), std::pair(1024, 768), std::pair(720, 1440),
                                        std::pair(640, 960), std::pair(1920, 1080)}) {
        game.Resize(width, height);
        game.Wait(1);
        const auto* note = UiManager::GetUI<TutorialDisenchantedIntroUI>();
        const auto* message = Stage::Root().GetInChildren<TutorialMessageUI>();
        TownCore* town = TutorialTown::CoreOf(game.Session().FSM.CheatGetCurrentState());
        ASSERT_TRUE(note && message && town);
        EXPECT_EQ(note->MessageFault(), std::nullopt) << width << "x" << height;
        const Rect bridge = ScreenRect(town->FindBuildingById(TutorialTown::BridgeId)->GetNode());
        const Node& buttons = UiManager::GetUI<TownMainUI>()->GetNode();
        for (const Node* part : {&message->GetNode(), &message->GetNode().ById("character")}) {
            EXPECT_FALSE(ScreenRect(*part).Overlaps(bridge)) << part->Name() << " at " << width << "x" << height;
            for (const Label* label : buttons.GetAllInChildren<Label>()) {
                if (!label->GetNode().IsActiveInHierarchy() || label->GetNode().Alpha() == 0) continue;
                EXPECT_FALSE(ScreenRect(*part).Overlaps(ScreenRect(label->GetNode())))
                    << part->Name() << " over " << label->GetNode().Name() << " at " << width << "x" << height;
            }
        }
    }
}

// The first level's note stands clear of the level's buttons, whatever the shape of the window: at 1600x900 it stood
// over the gear.
TEST_F(IntroductionTest, TheFirstLevelsNoteLeavesTheLevelsButtonsFree) {
    game.Resize(1600, 900);
    Start();
    PlayUntilOpen("TutorialMatch3IntroUI");
    for (const auto& [width, height] : {std::pair(1600, 900), std::pair(1366, 768), std::pair(1920, 1080),
                                        std::pair(2560, 1080), std::pair(640, 960), std::pair(1600, 900)}) {
        game.Resize(width, height);
        game.Wait(1);
        const auto* message = Stage::Root().GetInChildren<TutorialMessageUI>();
        ASSERT_TRUE(message);
        for (const Node* part : {&message->GetNode(), &message->GetNode().ById("character")}) {
            for (const Button* button : UiManager::GetUI<Match3MainUI>()->GetNode().GetAllInChildren<Button>()) {
                if (!button->GetNode().IsActiveInHierarchy()) continue;
                EXPECT_FALSE(ScreenRect(*part).Overlaps(ScreenRect(button->GetNode())))
                    << part->Name() << " over " << button->GetNode().Path() << " at " << width << "x" << height;
            }
        }
    }
}

TEST_F(IntroductionTest, TurningToSomethingElseEndsTheBeginnersTutorials) {
    Start();
    PlayUntilOpen("TutorialShowQuestUI");
    LevelDriver::OpenBriefing(game, LevelDriver::AssignLevel(game, 1));

    EXPECT_FALSE(game.IsOpen("TutorialShowQuestUI"));
    EXPECT_TRUE(Flags().IntroShowQuestTutorialCompleted && Flags().IntroCollectMaterialTutorialCompleted &&
                Flags().IntroFindMaterialTutorialCompleted && Flags().IntroBriefingTutorialCompleted);
}

TEST_F(IntroductionTest, AbortingRunsAStepsExitButAResetDoesNot) {
    Start();
    PlayUntilOpen("TutorialDisenchantedIntroUI");

    game.Session().FSM.SetState(std::make_shared<ResetGameState>(game.Session()));
    game.WaitForState("TownState");
    game.WaitForWindow("TutorialDisenchantedIntroUI");
    EXPECT_FALSE(Flags().IntroTutorialCompleted);

    TutorialManager::Instance().AbortTutorials();
    EXPECT_TRUE(Flags().IntroTutorialCompleted);
    EXPECT_FALSE(game.IsOpen("TutorialDisenchantedIntroUI"));
}

class IntroductionStepTest : public IntroductionTest, public testing::WithParamInterface<const char*> {};

TEST_P(IntroductionStepTest, ARestartLosesNothing) {
    Start();
    PlayUntilOpen(GetParam());
    Restart();

    // The collect step waits for the quest's window, which nothing points at any more.
    if (Flags().IntroShowQuestTutorialCompleted && !Flags().IntroCollectMaterialTutorialCompleted)
        game.Tap("questButton");
    const std::string_view step = GetParam();
    ExpectToFinishWithFullLives(step == "TutorialBridgeIntroUI" || step == "TutorialDisenchantIntroUI" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(At, IntroductionStepTest,
                         testing::Values("CutsceneUI", "TutorialTownIntroUI", "TutorialMatch3IntroUI",
                                         "TutorialMatch3TurnsUI", "TutorialBridgeIntroUI", "TutorialDisenchantIntroUI",
                                         "DisenchantRewardPopupUI", "TutorialDisenchantedIntroUI",
                                         "TutorialShowQuestUI", "TutorialCollectMaterialUI",
                                         "TutorialTownFindMaterialIntroUI"),
                         [](const auto& step) { return step.param; });

TEST_F(IntroductionTest, TheBackKeyAndResizingDisturbNoStep) {
    Start();

    bool isLandscape = false;
    for (const char* window :
         {"TutorialTownIntroUI", "TutorialMatch3IntroUI", "TutorialMatch3TasksUI", "TutorialMatch3TurnsUI",
          "TutorialBridgeIntroUI", "TutorialDisenchantIntroUI", "TutorialDisenchantedIntroUI", "TutorialShowQuestUI",
          "TutorialCollectMaterialUI", "TutorialTownFindMaterialIntroUI"}) {
        PlayUntilOpen(window);
        isLandscape = !isLandscape;
        isLandscape ? game.Resize(1100, 500) : game.Resize(420, 900);
        game.PressKey(Key::Back);
        game.Wait(1);
        ASSERT_TRUE(game.IsOpen(window)) << game.DescribeScreen();
    }
    ExpectToFinishWithFullLives();
}

// A new game in a folder that a former one left its downloaded bundles in: the live content's windows are ready at
// once, and wait as they do in an empty folder, where the bundles come only later.
TEST_F(IntroductionTest, LiveWindowsWaitForTheIntroductionThoughTheirBundlesAreCached) {
    game.Boot();
    GalleryOffers::WaitForOffer<COManager>(game, "the cryptex", false);
    const auto hasConfig = [&] {
        const auto& repositories = game.Session().Managers.Get<COManager>().Repositories();
        return std::ranges::any_of(repositories, [](const auto& repository) { return repository->HasConfig(); });
    };
    game.Quit();
    ASSERT_TRUE(std::filesystem::remove(Constants::GetPlayerProgressPath()));

    Start();
    ASSERT_FALSE(Flags().IntroTutorialCompleted);
    ASSERT_TRUE(hasConfig()) << "the bundle is read from the cache at the start";
    bool hasCome = false;
    TutorialDriver::PlayUntil(
        game,
        [&] {
            hasCome |= game.IsOpen("COInfoPopup");
            return game.IsOpen("TutorialBriefingIntroUI");
        },
        "the second level's briefing");
    EXPECT_FALSE(hasCome) << "the cryptex's window came over the introduction";
}

}  // namespace
}  // namespace Kavro

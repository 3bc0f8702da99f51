// The town's step that opens a cryptex offer as it spawns, in the whole game.
#include "app/GameTest.h"
#include "cutscenes/window/CutsceneUI.h"
#include "events/Marathon.h"
#include "events/SELevel.h"
#include "events/map/MarathonMainUI.h"
#include "events/map/SECore.h"
#include "offers/EndsDuringWelcome.h"
#include "offers/cryptex/COManager.h"
#include "offers/cryptex/COWindows.h"
#include "playtest/gallery/LiveEvents.h"
#include "playtest/gallery/LiveOffers.h"
#include "tournaments/airships/TOAManager.h"
#include "tournaments/airships/TOAWindows.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// The offer may run out while its welcome plays: its popup never comes, and the town's queue goes on once the scene
// has ended.
TEST_F(GameTest, ACryptexThatEndsDuringItsWelcomeLeavesTheTownsQueueFree) {
    game.Boot();
    const auto model = GalleryOffers::WaitForOffer<COManager>(game, "a cryptex offer", false);
    GalleryOffers::LetOthersPass(game);
    Progress().OffersState.COTutorialSceneSeen = false;
    model->TypedState()->WelcomeRepeatSceneSeen = false;

    QueueInTown<COSpawnedPopupAction>(game.Session(), model->OfferId());
    EndDuringWelcome<COSpawnedPopupAction>(game, *model, "the cryptex's welcome");
    EXPECT_FALSE(game.IsOpen("COInfoPopup"));
}

// The sky race's choice of an airship opens the race's board as its step ends. A cryptex that spawned meanwhile starts
// its welcome as its step comes, beneath the board; the scene waits there, and the offer follows it once the board is
// closed.
TEST_F(GameTest, ACryptexThatComesWhileTheSkyRacesBoardIsOpenWelcomesThePlayerOnceTheBoardIsClosed) {
    game.Boot();
    PlayerProgress& progress = Progress();
    progress.LeagueAirships = 1;
    progress.OffersState.TOAWelcomeSceneSeen = true;
    progress.OffersState.TOAInitialInfoSeen = true;
    progress.TutorialsState.TOAMatch3TutorialCompleted = true;
    const auto cryptex = GalleryOffers::WaitForOffer<COManager>(game, "a cryptex offer", false);
    const auto& races = game.Session().Managers.Get<TOAManager>();
    game.WaitClearing([&] { return !races.AllModels().empty(); }, "a sky race", 1900);
    const auto race = races.AllModels().front();
    TownActionQueueManager& queue = TownActionQueueManager::Instance();
    game.WaitClearing([&] { return queue.IsIdle(); }, "the town's queue to be idle", 120);
    GalleryOffers::LetOthersPass(game);
    game.WaitClearing([&] { return queue.IsIdle(); }, "the town's queue to be idle", 120);
    Progress().OffersState.COTutorialSceneSeen = false;
    cryptex->TypedState()->WelcomeRepeatSceneSeen = false;

    QueueInTown<TOASpawnedPopupAction>([race] { race->OnClickInitialState(); }, race->State->Id, game.Session());
    game.WaitUntil([&] { return dynamic_cast<TOASpawnedPopupAction*>(queue.CurrentAction()) != nullptr; },
                   "the race's step");
    // Queued once the race's step runs: the two have one priority, and either could come first.
    QueueInTown<COSpawnedPopupAction>(game.Session(), cryptex->OfferId());
    game.WaitUntil(
        [&] {
            if (game.FindControl("CutsceneUI/skipButton")) game.Tap("CutsceneUI/skipButton");
            return game.IsOpen("TOAAirshipChoosePopup");
        },
        "the choice of an airship", 30);
    game.Wait(1);
    game.Tap("TOAAirshipChoosePopup/airship_2/button");
    game.Tap("TOAAirshipChoosePopup/chooseButton");
    game.WaitForWindow("TOALeaderboardPopup");

    game.WaitUntil([&] { return dynamic_cast<COSpawnedPopupAction*>(queue.CurrentAction()) != nullptr; },
                   "the cryptex's step");
    game.WaitForWindow("CutsceneUI");
    for (int i = 0; i < 20; ++i) {
        game.Wait(0.25f);
        ASSERT_TRUE(game.IsOpen("TOALeaderboardPopup")) << game.DescribeScreen();
        ASSERT_TRUE(game.IsOpen("CutsceneUI")) << "the welcome waits beneath the board";
    }

    race->GetLeaderboardPopup().CloseUI();
    game.WaitUntil(
        [&] {
            if (game.FindControl("CutsceneUI/skipButton")) game.Tap("CutsceneUI/skipButton");
            return game.FindControl("COInfoPopup/playButton");
        },
        "the cryptex after its welcome", 30);
    EXPECT_NE(dynamic_cast<COSpawnedPopupAction*>(queue.CurrentAction()), nullptr);
}

// A marathon's counter stands over its map for as long as the map is shown, and lets the taps through to it: a cryptex
// that comes on that map opens there, and the map's own steps go on after it.
TEST_F(GameTest, ACryptexOnAMarathonsMapOpensThere) {
    game.Boot();
    const auto marathon = GalleryOffers::WaitForEvent<SEMarathonModel>(game, "a marathon", "");
    const auto cryptex = GalleryOffers::WaitForOffer<COManager>(game, "a cryptex offer", false);
    ASSERT_TRUE(marathon->State->IsActive());
    TownActionQueueManager& queue = TownActionQueueManager::Instance();
    SELevelFlow::EnterMap(game.Session(), marathon->OfferId());
    game.WaitForState("SEGameState");
    game.WaitClearing([&] { return queue.IsIdle() && game.IsOpen("MarathonMainUI"); }, "the marathon's map", 120,
                      {"SEMainUI", "MarathonMainUI"});
    Progress().OffersState.COTutorialSceneSeen = false;
    cryptex->TypedState()->WelcomeRepeatSceneSeen = false;
    // The counter is part of the map's screen, which is the window in front.
    ASSERT_EQ(UiManager::ActiveUI(), UiManager::GetUI<SEMainUI>());

    QueueInTown<COSpawnedPopupAction>(game.Session(), cryptex->OfferId());
    game.WaitUntil(
        [&] {
            if (game.FindControl("CutsceneUI/skipButton")) game.Tap("CutsceneUI/skipButton");
            return game.IsOpen("COInfoPopup");
        },
        "the cryptex's popup", 30);
    EXPECT_EQ(game.StateName(), "SEGameState");
    UiManager::GetUI<COInfoPopup>()->CloseUI();
    game.WaitUntil([&] { return queue.CurrentAction() == nullptr; }, "the town's queue to go on", 10);
}

}  // namespace
}  // namespace Kavro

// The train race's map in the whole game: its window under the windows that open over it.
#include "app/GameTest.h"
#include "core/events/GlobalEventManager.h"
#include "playtest/TownDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/train/TROManager.h"
#include "tournaments/train/TROMap.h"
#include "tournaments/train/TROWindows.h"
#include "ui/windows/UIEvents.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// A window that wants the top panel gone, a cutscene's, fades the map window's panel out while it is open, and the
// panel comes back once the last such window has closed.
TEST_F(GameTest, TheTrainMapsPanelMakesWayForAWindowThatAsksForIt) {
    game.Boot({.Prepare = [](GameSession& session) {
        PlayerProgress& progress = session.PlayerProgress();
        PassTheFirstLevels(progress);
        progress.OffersState.TROWelcomeSceneSeen = true;
        progress.TutorialsState.TROMapTutorialCompleted = true;
    }});
    const auto& manager = game.Session().Managers.Get<TROManager>();
    // The calendar's first race starts a few days into the game; its bundle comes in within the hour that follows.
    if (manager.AllModels().empty()) game.Skip(std::chrono::hours(24 * 4));
    game.WaitClearing([&] { return !manager.AllModels().empty(); }, "a train race", 4000);
    const auto model = manager.AllModels().front();
    model->Race().TrainSceneSeen = model->Race().WindowWasOpened = true;
    game.Session().FSM.SetState(std::make_shared<ToTROLoaderState>(game.Session(), model->OfferId(), ""));
    game.WaitForState("TROGameState");
    game.WaitForWindow("TROMainUI");
    const Node& panel = UiManager::GetUI<TROMainUI>()->GetNode().ById("panel");
    EXPECT_EQ(panel.Alpha(), 1);

    UIOverlayConfig top;
    top.HideTopPanelWhenOpen = true;
    UIOverlayConfig side;
    side.HideRightPanelWhenOpen = true;
    GlobalEventManager::Publish(UIOverlayHideEvent{side, "side"});
    game.Wait(0.6f);
    EXPECT_EQ(panel.Alpha(), 1);
    GlobalEventManager::Publish(UIOverlayHideEvent{top, "first"});
    GlobalEventManager::Publish(UIOverlayHideEvent{top, "second"});
    game.Wait(0.6f);
    EXPECT_EQ(panel.Alpha(), 0);
    GlobalEventManager::Publish(UIOverlayShowEvent{top, "second"});
    game.Wait(0.6f);
    EXPECT_EQ(panel.Alpha(), 0);
    GlobalEventManager::Publish(UIOverlayShowEvent{top, "first"});
    game.Wait(0.6f);
    EXPECT_EQ(panel.Alpha(), 1);
}

}  // namespace
}  // namespace Kavro

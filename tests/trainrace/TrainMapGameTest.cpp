// The train race's map in the whole game: its window under the windows that open over it.
#include "app/GameTest.h"
#include "core/events/GlobalEventManager.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Label.h"
#include "platform/input/Input.h"
#include "platform/window/Screen.h"
#include "playtest/TownDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/train/TROCommands.h"
#include "tournaments/train/TROManager.h"
#include "tournaments/train/TROMap.h"
#include "tournaments/train/TROWindows.h"
#include "town/screen/TownLoaderStates.h"
#include "trainrace/TrainRaceGame.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UIEvents.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// Enters a new game's first train race on its map, with the race as `prepare` leaves it.
std::shared_ptr<TROModel> OpenTheFirstRacesMap(GameDriver& game, const std::function<void(TROModel&)>& prepare = {}) {
    const auto model = BootUntilTheFirstTrainRace(
        game, [](PlayerProgress& progress) { progress.TutorialsState.TROMapTutorialCompleted = true; });
    model->Race().TrainSceneSeen = model->Race().WindowWasOpened = true;
    if (prepare) prepare(*model);
    game.Session().FSM.SetState(std::make_shared<ToTROLoaderState>(game.Session(), model->OfferId(), ""));
    game.WaitForState("TROGameState");
    game.WaitForWindow("TROMainUI");
    return model;
}

// A window that wants the top panel gone, a cutscene's, fades the map window's panel out while it is open, and the
// panel comes back once the last such window has closed.
TEST_F(GameTest, TheTrainMapsPanelMakesWayForAWindowThatAsksForIt) {
    OpenTheFirstRacesMap(game);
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

// The town's queue runs in the town and on an event's map only: what the town has to show waits while the player is on
// the race's map, and comes once the town is back.
TEST_F(GameTest, TheTownsStepsWaitWhileThePlayerIsOnTheTrainMap) {
    struct Step final : BaseQueueAction {
        using BaseQueueAction::BaseQueueAction;
        int GetPriority() const override { return QueueActionPriority::Immediate; }
        void DoExecute() override {
            Started = true;
            Complete();
        }
        bool Started = false;
    };

    OpenTheFirstRacesMap(game);
    const auto step = std::make_shared<Step>(game.Session());
    TownActionQueueManager::Instance().AddAction(step);
    game.Wait(1);
    EXPECT_FALSE(step->Started);

    game.Session().FSM.SetState(std::make_shared<ToTownLoaderState>(game.Session()));
    game.WaitForState("TownState");
    game.WaitClearing([&] { return step->Started; }, "the town's step", 60);
}

// Meanwhile the map tells its own story: the first station's cutscene plays on it, and the station's prizes follow.
TEST_F(GameTest, TheFirstStationsStoryAndItsPrizesComeOnTheTrainMap) {
    const auto model = OpenTheFirstRacesMap(game);
    ASSERT_FALSE(Progress().OffersState.TROFirstStationSceneSeen);
    model->Race().RewardPendingForStation = 0;
    model->ShowStationRewardPopup(0);

    game.WaitClearing([&] { return game.IsOpen("TROStationRewardUI"); }, "the first station's prizes", 120,
                      {"TROMainUI", "TROStationRewardUI"});
    EXPECT_EQ(game.StateName(), "TROGameState");
    EXPECT_TRUE(Progress().OffersState.TROFirstStationSceneSeen);
}

// A station's prizes: the first card taken, its pictures fly off while their counts stay on the card, the other card
// hides, and the window closes on its own a moment later, however often the player taps meanwhile. The race has won
// the tickets of two stations, so a second tap that was heard would take the next station's prize as well.
TEST_F(GameTest, TakingAStationsPrizeFliesItsPicturesAndClosesOnce) {
    const auto model = OpenTheFirstRacesMap(game, [&](TROModel& race) {
        const int tickets = TROHelper::GetTicketsNeededForStation(race.TypedConfig(), race.Race().Iteration, 1);
        ASSERT_TRUE(
            game.Session().CommandProcessor().TryExecute(TROAddTicketsCommand(nullptr, race.OfferId(), tickets)));
    });
    EXPECT_EQ(model->Race().RewardPendingForStation, 0);
    game.WaitClearing([&] { return game.IsOpen("TROStationRewardUI"); }, "the first station's prizes", 120,
                      {"TROMainUI", "TROStationRewardUI"});
    game.Wait(1);
    const Node& window = UiManager::GetUI<TROStationRewardUI>()->GetNode();
    const Node& card = window.ById("variant1");
    const Node& row = card.ById("rewardsRow");
    std::vector<const Node*> prizes;
    for (const Node* child : row.Children()) {
        if (child->IsActiveSelf() && child->FindById("count")) prizes.push_back(child);
    }
    ASSERT_FALSE(prizes.empty());
    const int score = model->Race().Score;
    // Each picture takes off as large as it shows on the card.
    std::vector<std::pair<Handle<const Node>, Vec2>> pictures;
    for (const Node* prize : prizes) {
        const Node& picture = prize->ById("icon");
        pictures.emplace_back(&picture, ScreenRect(picture).Size());
    }

    // The player taps the taken card again as soon as its flying pictures have left its button, while it fades.
    const Node& button = card.ById("variantButton");
    const auto reachable = [&] { return Input::PressTargetAt(ScreenRect(button).Center()) == &button; };
    game.Tap(ScreenRect(button).Center());
    for (const auto& [picture, size] : pictures) {
        ASSERT_TRUE(picture) << "the picture is still on its way";
        const Vec2 flying = ScreenRect(*picture).Size();
        EXPECT_NEAR(flying.x, size.x, 1) << "the flying picture keeps its size";
        EXPECT_NEAR(flying.y, size.y, 1) << "the flying picture keeps its size";
    }
    for (int frame = 0; frame < 20 && !reachable(); ++frame) game.Wait(1.0f / 60);
    ASSERT_TRUE(reachable());
    const Vec2 standing = ScreenRect(UiManager::GetUI<TROStationRewardUI>()->Popup()).Center();
    game.Tap(ScreenRect(button).Center());
    for (const Node* prize : prizes) {
        EXPECT_TRUE(prize->FindById("count")) << "the count stays on the card";
        EXPECT_FALSE(prize->FindById("icon")) << "the picture flies";
    }
    game.Wait(0.1f);
    // The window stays where it stands until its own time comes.
    const Vec2 now = ScreenRect(UiManager::GetUI<TROStationRewardUI>()->Popup()).Center();
    EXPECT_NEAR(now.x, standing.x, 1) << "a second tap moves the window on";
    EXPECT_NEAR(now.y, standing.y, 1) << "a second tap moves the window on";
    EXPECT_TRUE(game.IsOpen("TROStationRewardUI")) << "a second tap waits for the first";
    game.WaitUntil([&] { return !game.IsOpen("TROStationRewardUI"); }, "the window's close", 3);
    EXPECT_EQ(model->Race().RewardPendingForStation, 1) << "the second station's prize is still to take";
    EXPECT_GE(model->Race().Score, score);
    game.WaitClearing([&] { return game.IsOpen("TROStationRewardUI"); }, "the second station's prizes", 120,
                      {"TROMainUI", "TROStationRewardUI"});
}

// A turn or a resize of the screen while the train drives keeps the view on the station it drives to: the view stands
// at once where the drive's pan ends.
TEST_F(GameTest, TurningTheScreenDuringADriveKeepsTheStationInView) {
    // Past the second station, on the way to the third, which lies in the middle of the map.
    const auto model = OpenTheFirstRacesMap(game, [](TROModel& race) {
        const auto tickets = [&](int station) {
            return TROHelper::GetTicketsNeededForStation(race.TypedConfig(), race.Race().Iteration, station);
        };
        race.Race().LastScoreSeenOnMap = tickets(1) + 1;
        race.Race().Score = (tickets(1) + tickets(2)) / 2;
    });
    ASSERT_EQ(model->Race().RewardPendingForStation, -1);
    auto* state = dynamic_cast<TROGameState*>(game.Session().FSM.CheatGetCurrentState());
    ASSERT_TRUE(state);
    state->Core().TryShowProgress();
    const auto camera = [] { return Vec2(Camera::Main()->GetNode().WorldPosition()); };

    game.Wait(1);
    ASSERT_TRUE(state->Core().Map()->IsTrainMoving());
    const Vec2 beforeTurn = camera();
    Screen::Resize(720, 1000);
    game.Wait(0.02f);
    const Vec2 afterTurn = camera();
    game.WaitUntil([&] { return !state->Core().Map()->IsTrainMoving(); }, "the end of the drive", 10);
    game.Wait(1);
    EXPECT_GT(glm::distance(beforeTurn, camera()), 0.05f) << "the pan was already over";
    EXPECT_LT(glm::distance(afterTurn, camera()), 0.05f);
}

// The consolation after the race counts the player's tickets in words of the race's own texts.
TEST_F(GameTest, TheConsolationCountsTheTicketsInTheRacesWords) {
    const auto model = BootUntilTheFirstTrainRace(game);
    model->Race().Score = 21;
    model->ShowConsolationRewardPopup();
    game.WaitForWindow("TROConsolationRewardUI");
    const auto* window = UiManager::GetUI<TROConsolationRewardUI>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetNode().ById("ticketsText").Require<Label>().Text(), "You collected 21 tickets.");
}

}  // namespace
}  // namespace Kavro

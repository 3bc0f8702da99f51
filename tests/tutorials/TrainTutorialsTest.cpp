// The train race's tutorials: its map's on the first visit only, and its level's in the first level after that.
#include <fmt/format.h>

#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Mask.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Resources.h"
#include "playtest/ServicesHost.h"
#include "playtest/TownDriver.h"
#include "tournaments/train/TROManager.h"
#include "tournaments/train/TROMap.h"
#include "tournaments/train/TROWindows.h"
#include "town/screen/TownLoaderStates.h"
#include "tutorials/TutorialTest.h"
#include "tutorials/overlay/BaseTutorialUI.h"
#include "tutorials/train/TROTutorials.h"
#include "ui/widgets/TutorialWidgets.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// Only the train race in the calendar, so that its bundle comes in soon and no other offer opens over its windows.
class TrainCalendar {
protected:
    TrainCalendar() {
        ServicesHost::UseCalendarFile(Resources::ShippedFolder().parent_path() / "services/calendar/train_race.json");
    }
    ~TrainCalendar() { ServicesHost::UseCalendarFile({}); }
};

class TrainTutorialsTest : private TrainCalendar, public TutorialTest {
protected:
    // A player past the first levels, for whom the calendar has a race running; its welcome has been seen. The booted
    // game has every tutorial done, and starts again with these two as asked.
    std::shared_ptr<TROModel> Race(bool mapTutorialDone, bool levelTutorialDone = true) {
        game.Boot();
        PlayerProgress& progress = Progress();
        PassTheFirstLevels(progress);
        progress.OffersState.TROWelcomeSceneSeen = true;
        progress.TutorialsState.TROMapTutorialCompleted = mapTutorialDone;
        progress.TutorialsState.TROMatch3TutorialCompleted = levelTutorialDone;
        progress.SavePlayerProgress();
        // The services open the race to a player of that level from the next start on.
        game.Quit();
        game.Launch();
        game.WaitForState("TownState");
        const auto& manager = game.Session().Managers.Get<TROManager>();
        game.WaitUntil([&] { return !manager.AllModels().empty(); }, "a train race", 5000);
        return manager.AllModels().front();
    }

    void EnterMap(const TROModel& model) {
        game.Session().FSM.SetState(std::make_shared<ToTROLoaderState>(game.Session(), model.OfferId(), ""));
        game.WaitForState("TROGameState");
    }

    bool ButtonsTakeTaps() { return game.FindControl("TROMainUI/leaderboardButton") != nullptr; }
};

TEST_F(TrainTutorialsTest, TheFirstVisitOfTheMapShowsTheFinalStationAndTheBoardOnce) {
    const auto model = Race(false);
    EnterMap(*model);
    game.WaitForWindow("TutorialTROMapFinalStationUI");
    // The flag is set before anything is shown, so that leaving the map now would not bring the tutorial back.
    EXPECT_TRUE(Flags().TROMapTutorialCompleted);

    game.Tap("TutorialTROMapFinalStationUI/screenButton");
    game.WaitForWindow("TutorialTROMapLeaderboardUI");
    EXPECT_FALSE(game.IsOpen("TutorialTROMapFinalStationUI"));
    game.Tap("TutorialTROMapLeaderboardUI/screenButton");
    // The camera pans back to the first station, and the buttons are the player's again.
    game.WaitUntil([&] { return ButtonsTakeTaps(); }, "the map's buttons");
    EXPECT_FALSE(game.IsOpen("TutorialTROMapLeaderboardUI"));

    game.Session().FSM.SetState(std::make_shared<ToTownLoaderState>(game.Session()));
    game.WaitForState("TownState");
    EnterMap(*model);
    game.Wait(5);
    EXPECT_FALSE(UiManager::GetUI<BaseTutorialUI>());
    EXPECT_TRUE(ButtonsTakeTaps());
}

// The board's arrow stands to the right of its button and points left at it, upright and sideways alike.
TEST_F(TrainTutorialsTest, TheBoardsArrowPointsAtItsButtonFromTheRight) {
    const auto model = Race(false);
    for (const auto& [width, height] : {std::pair{640, 960}, std::pair{1366, 768}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        game.Resize(width, height);
        EnterMap(*model);
        game.WaitForWindow("TutorialTROMapFinalStationUI");
        game.Tap("TutorialTROMapFinalStationUI/screenButton");
        game.WaitForWindow("TutorialTROMapLeaderboardUI");
        game.Wait(1);
        const auto* arrow = UiManager::GetUI<TutorialTROMapLeaderboardUI>()->GetNode().GetInChildren<TutorialArrowUI>();
        ASSERT_TRUE(arrow && arrow->GetNode().IsActiveInHierarchy());
        const Rect pointer = ScreenRect(arrow->GetNode().ById("picture"));
        const Rect board = ScreenRect(UiManager::GetUI<TROMainUI>()->GetNode().ById("leaderboardButton"));
        EXPECT_EQ(arrow->GetNode().Rotation(), -90);
        EXPECT_GT(pointer.min.x, board.Center().x) << "the arrow stands to the right";
        EXPECT_NEAR(pointer.Center().y, board.Center().y, board.Height() / 2);

        // The next entry into the map shows the tutorial again.
        game.Tap("TutorialTROMapLeaderboardUI/screenButton");
        game.WaitUntil([&] { return ButtonsTakeTaps(); }, "the map's buttons");
        Progress().TutorialsState.TROMapTutorialCompleted = false;
        game.Session().FSM.SetState(std::make_shared<ToTownLoaderState>(game.Session()));
        game.WaitForState("TownState");
    }
}

// The final station shows through with some of the line around it: its cut-out opens at once as widely as the town's
// does after a tap beside the building.
TEST_F(TrainTutorialsTest, TheFinalStationsCutOutOpensWideAtOnce) {
    const auto model = Race(false);
    EnterMap(*model);
    game.WaitForWindow("TutorialTROMapFinalStationUI");
    const auto* window = UiManager::GetUI<TutorialTROMapFinalStationUI>();
    const auto* map = Stage::Root().GetInChildren<TROMapController>();
    ASSERT_TRUE(window && map);

    const Veil& veil = window->GetNode().ById("veil").Require<Veil>();
    ASSERT_EQ(veil.Holes().size(), 1u);
    const float unit = window->GetNode().Require<Canvas>().ScaleFactor();
    // The window's own cut-out: the chest with its padding, and no smaller than its least size.
    const float plain = std::max(ScreenRect(map->GetFinalStation().Chest().GetNode()).Width() / unit + 2 * 16, 260.0f);
    EXPECT_NEAR(veil.Holes()[0].rect.Size().x / plain, 1.6f, 0.02f);
}

TEST_F(TrainTutorialsTest, TheFirstLevelAfterTheMapPointsAtTheTicketsUntilItsWindowIsClosed) {
    const auto model = Race(true, false);
    model->Race().TrainSceneSeen = true;

    // The window holds the board, so the level is started by hand.
    LevelDriver::OpenBriefing(game, LevelDriver::AssignLevel(game, 15));
    game.Tap("playButton");
    game.WaitForWindow("TutorialTROMatch3UI");
    int tickets = 0;
    Match3::Core().Grid->ForeachExistingChip([&](const Match3::Chip& chip) { tickets += chip.Properties.HasTicket; });
    EXPECT_GT(tickets, 0);
    EXPECT_FALSE(Flags().TROMatch3TutorialCompleted);

    game.Tap("TutorialTROMatch3UI/screenButton");
    EXPECT_TRUE(Flags().TROMatch3TutorialCompleted);
    LevelDriver::WaitForBoard(game);
}

TEST_F(TrainTutorialsTest, NoLevelTutorialBeforeTheMapWasSeen) {
    const auto model = Race(true, false);
    model->Race().TrainSceneSeen = false;

    LevelDriver::StartLevel(game, 15);
    LevelDriver::WaitForBoard(game);
    EXPECT_FALSE(game.IsOpen("TutorialTROMatch3UI"));
}

}  // namespace
}  // namespace Kavro

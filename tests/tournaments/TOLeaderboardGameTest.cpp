// The tournament's leaderboard in the whole game: what a row's reward shows, how the town's queue goes on past the
// board, a save whose league lies past the top, and the league strips beside the information page.
#include <optional>

#include "app/GameTest.h"
#include "platform/window/Screen.h"
#include "playtest/TownDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/TOManager.h"
#include "tournaments/TOStateDataBase.h"
#include "tournaments/TOWindows.h"
#include "town/screen/TownMainUI.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

class TournamentLeaderboard : public GameTest {
protected:
    // A player past the tournaments' first levels, joined to the tournament of the moment, with its board in.
    std::shared_ptr<TOModel> JoinedTournament() {
        game.Boot({.Prepare = [](GameSession& session) {
            PassTheFirstLevels(session.PlayerProgress());
            session.PlayerProgress().League = 2;
        }});
        const auto& manager = game.Session().Managers.Get<TOManager>();
        game.WaitClearing([&] { return !manager.AllModels().empty(); }, "a tournament", 1900);
        const auto model = manager.AllModels().front();
        model->TypedState().Score = 40;
        model->JoinTO();
        game.WaitUntil([&] { return model->IsLeaderboardDownloaded(); }, "the tournament's board", 60);
        for (int i = 0; i < 8; ++i) {
            game.ClearTheWay();
            game.Wait(0.5f);
        }
        return model;
    }
};

// The chest's window hands the reward over as its chest opens; after the tap, what follows it gets under way while the
// window still stands, and the window closes after.
TEST_F(TournamentLeaderboard, TheChestsFollowUpRunsBeforeItsWindowCloses) {
    const auto model = JoinedTournament();
    bool granted = false;
    std::optional<bool> openAtFollowUp;
    model->GetTournamentRewardUi().InitializeAsInitialReward(
        model->OfferId(), [&] { granted = true; }, [&] { openAtFollowUp = UiManager::GetUI<TORewardUI>() != nullptr; });
    game.WaitForWindow("TORewardUI");
    game.WaitUntil([&] { return granted; }, "the reward handed over", 10);
    // Handed over before the tap: the top bar, which would count it at once, is out of sight until the window closes.
    const Node& top = UiManager::GetUI<TownMainUI>()->GetNode().ById("topPanel");
    EXPECT_LT(top.Alpha(), 0.05f);
    game.Wait(3);
    game.PressKey(Key::Back);
    game.WaitUntil([] { return UiManager::GetUI<TORewardUI>() == nullptr; }, "the chest's window to close", 10);
    ASSERT_TRUE(openAtFollowUp.has_value());
    EXPECT_TRUE(*openAtFollowUp);
    game.Wait(1);
    EXPECT_EQ(top.Alpha(), 1);
}

TEST_F(TournamentLeaderboard, ARowsRewardShowsWhatThatPlaceWins) {
    const auto model = JoinedTournament();
    model->GetLeaderboardPopup().Initialize(model, model->LeaderBoard());
    game.WaitForWindow("TOLeaderboardPopup");
    game.Wait(2);

    // Each row's reward button, the board's own among them: the tooltip comes up beside it, the board stays.
    game.Tap("TOLeaderboardPopup/tooltipButton");
    game.Wait(0.5f);
    EXPECT_TRUE(game.IsOpen("TOLeaderboardPopup"));
}

// The board that the town's queue opened goes without closing, as when what holds it is taken away first: the queue
// goes on all the same.
TEST_F(TournamentLeaderboard, TheTownGoesOnWhenItsBoardIsGoneWithoutClosing) {
    const auto model = JoinedTournament();
    model->ShowLeaderboardUI(model->LeaderBoard());
    game.WaitForWindow("TOLeaderboardPopup");
    ASSERT_NE(dynamic_cast<TOLeaderboardPopupAction*>(TownActionQueueManager::Instance().CurrentAction()), nullptr);

    UiManager::GetUI<TOLeaderboardPopup>()->GetNode().Destroy();
    game.WaitUntil(
        [] { return !dynamic_cast<TOLeaderboardPopupAction*>(TownActionQueueManager::Instance().CurrentAction()); },
        "the town's queue past the board", 10);
}

// The board is asked for again while the queue's board step shows it: the step that runs is not a waiting one, so it
// ends when its board closes, and the board asked for comes next.
TEST_F(TournamentLeaderboard, ABoardAskedForWhileOneIsUpComesAfterIt) {
    const auto model = JoinedTournament();
    model->TypedState().IsProfileScreenSeen = true;
    model->ShowLeaderboardUI(model->LeaderBoard());
    game.WaitForWindow("TOLeaderboardPopup");
    const auto& queue = TownActionQueueManager::Instance();
    const BaseQueueAction* first = queue.CurrentAction();
    ASSERT_NE(dynamic_cast<const TOLeaderboardPopupAction*>(first), nullptr);

    model->ShowLeaderboard();
    game.Wait(1);
    UiManager::GetUI<TOLeaderboardPopup>()->CloseWithTween();
    game.WaitUntil([&] { return queue.CurrentAction() != first; }, "the town's queue past the first board", 10);
    game.WaitForWindow("TOLeaderboardPopup");
    UiManager::GetUI<TOLeaderboardPopup>()->CloseWithTween();
    game.WaitUntil([&] { return queue.IsIdle(); }, "the town's queue at rest", 10);
}

// A save of an earlier build holds leagues past the top: the game loads it without a fault, and the player's league of
// each kind is the top one, as is the league of the tournament that starts.
TEST_F(TournamentLeaderboard, ASavedLeaguePastTheTopLoadsAsTheTop) {
    game.Boot({.Prepare = [](GameSession& session) {
        PassTheFirstLevels(session.PlayerProgress());
        session.PlayerProgress().League = 6;
        session.PlayerProgress().LeagueMedals = 8;
        session.PlayerProgress().LeagueAirships = 5;
    }});
    const auto& manager = game.Session().Managers.Get<TOManager>();
    game.WaitClearing([&] { return !manager.AllModels().empty(); }, "a tournament", 1900);
    const auto model = manager.AllModels().front();
    const int top = model->TypedConfig().GetTopLeagueIndex();
    EXPECT_EQ(game.Session().PlayerProgress().League, top);
    EXPECT_EQ(model->TypedState().LeagueStartedWith, top);
    game.WaitClearing([&] { return game.Session().PlayerProgress().LeagueMedals == top; }, "the medal league mended",
                      1900);
    game.WaitClearing([&] { return game.Session().PlayerProgress().LeagueAirships == top; },
                      "the airship league mended", 1900);
}

TEST_F(TournamentLeaderboard, TheLeagueStripsListEveryLeagueAndGoWithTheirPage) {
    const auto model = JoinedTournament();
    model->ShowInfoPopupLeagueInfo();
    game.WaitForWindow("TOLeaguePanelUI");
    const auto* strips = UiManager::GetUI<TOLeaguePanelUI>();
    ASSERT_TRUE(strips);
    const int leagues = model->TypedConfig().GetTopLeagueIndex() + 1;
    const auto ids = [&](std::string_view strip) {
        std::vector<std::string> order;
        for (const auto* item : strips->GetNode().FindById(strip)->GetAllInChildren<TOLeaguePanelItem>())
            order.push_back(item->GetNode().Id());
        return order;
    };
    // The row lists the lowest league first, the column the top one.
    const std::vector<std::string> row = ids("verticalPanel"), column = ids("horizontalPanel");
    ASSERT_EQ(static_cast<int>(row.size()), leagues);
    ASSERT_EQ(static_cast<int>(column.size()), leagues);
    EXPECT_EQ(row.front(), "league_0");
    EXPECT_EQ(column.front(), "league_" + std::to_string(leagues - 1));
    // The strips slide out with their page.
    game.Tap("TOInfoPopup/playButton");
    game.WaitUntil([] { return !UiManager::GetUI<TOLeaguePanelUI>(); }, "the league strips leaving", 5);
}

// The page opens 20 higher than made; once the device turns it is sized for the orientation, as the league page is.
TEST_F(TournamentLeaderboard, TurningTheDeviceSizesTheInformationPageForItsOrientation) {
    const auto model = JoinedTournament();
    model->ShowInfoPopupAsJoinedToTournament();
    game.WaitForWindow("TOInfoPopup");
    auto* page = UiManager::GetUI<TOInfoPopup>();
    ASSERT_TRUE(page);
    const float made = page->Popup().Size().y - 20;
    const int width = Screen::Width(), height = Screen::Height();
    Screen::Resize(960, 640);
    game.Wait(0.5f);
    EXPECT_FLOAT_EQ(page->Popup().Size().y, made);
    Screen::Resize(640, 960);
    game.Wait(0.5f);
    EXPECT_FLOAT_EQ(page->Popup().Size().y, made + 470);
    Screen::Resize(width, height);
}

}  // namespace
}  // namespace Kavro

// The train race's board in the whole game.
#include "app/GameTest.h"
#include "core/events/CoreEvents.h"
#include "platform/draw/Camera.h"
#include "playtest/TownDriver.h"
#include "playtest/gallery/LiveOffers.h"
#include "tournaments/train/TROLeaderboard.h"
#include "tournaments/train/TROManager.h"
#include "trainrace/TrainRaceGame.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// Rows of the list as much as they show in it.
std::vector<Rect> RowsInView(const Node& tab, const Node* own) {
    const Rect view = ScreenRect(tab.ById("scroller"));
    std::vector<Rect> rows;
    for (const auto* row : tab.GetAllInChildren<TROLeaderBoardRenderer>()) {
        if (&row->GetNode() == own || !row->GetNode().IsActiveInHierarchy()) continue;
        Rect rect = ScreenRect(row->GetNode());
        rect.min = glm::max(rect.min, view.min);
        rect.max = glm::min(rect.max, view.max);
        if (rect.min.x < rect.max.x && rect.min.y < rect.max.y) rows.push_back(rect);
    }
    return rows;
}

// While the player's place lies further down the board, the player's row rests below the rows in view and covers
// none of them, in landscape as in portrait.
TEST_F(GameTest, TheTrainBoardsOwnRowCoversNoRowInView) {
    game.Resize(1280, 720);
    game.Boot();
    PassTheFirstLevels(Progress());
    Progress().OffersState.TROWelcomeSceneSeen = true;
    Progress().SavePlayerProgress();
    GalleryOffers::Relaunch(game);
    const auto& manager = game.Session().Managers.Get<TROManager>();
    // The race's bundle comes last among the live content's.
    game.WaitClearing([&] { return !manager.AllModels().empty(); }, "a train race", 5000);
    const auto model = manager.AllModels().front();
    model->Race().TrainSceneSeen = model->Race().WindowWasOpened = true;
    model->TrySendInitialScoreLeaderboard();
    game.WaitUntil([&] { return model->LeaderBoard() != nullptr; }, "the race's board", 600);
    GalleryOffers::LetOthersPass(game);
    model->ShowLeaderboard();
    game.WaitForWindow("TROLeaderboardUI");

    for (const Vec2 size : {Vec2(1280, 720), Vec2(640, 960)}) {
        game.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
        game.Wait(1);
        const Node& board = UiManager::GetUI<TROLeaderboardUI>()->GetNode();
        const Node& tab = board.ById("tabGlobal");
        const Node& own = tab.ById("ownRow");
        ASSERT_TRUE(own.IsActiveInHierarchy());
        const std::vector<Rect> rows = RowsInView(tab, &own);
        EXPECT_FALSE(rows.empty());
        for (const Rect& row : rows) EXPECT_FALSE(ScreenRect(own).Overlaps(row)) << size.x;
    }
}

struct NoConnectionTold : ISubscriber<NoInternetEvent> {
    NoConnectionTold() { Subscribe(); }
    void OnEvent(const NoInternetEvent&) override { ++Count; }
    int Count = 0;
};

// The map's board button opens the board held now. Without one the player is told at once that there is no
// connection, and the board is fetched, for the next tap to open.
TEST_F(GameTest, TheTrainBoardWithoutADownloadSaysSoAndFetchesIt) {
    const auto model = BootUntilTheFirstTrainRace(game);
    // Joined, without the join's request: the race holds no board yet.
    model->Race().InitRewardTaken = model->Race().TrainSceneSeen = model->Race().WindowWasOpened = true;
    ASSERT_FALSE(model->LeaderBoard());

    NoConnectionTold told;
    model->ShowLeaderboard();
    EXPECT_EQ(told.Count, 1);
    EXPECT_FALSE(UiManager::GetUI<TROLeaderboardUI>());
    game.WaitUntil([&] { return model->LeaderBoard() != nullptr; }, "the race's board", 600);
    EXPECT_FALSE(UiManager::GetUI<TROLeaderboardUI>()) << "the board opens on the next tap, not by itself";
}

}  // namespace
}  // namespace Kavro

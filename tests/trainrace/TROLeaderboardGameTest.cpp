// The train race's board in the whole game.
#include <set>
#include <string>

#include "app/GameTest.h"
#include "core/events/CoreEvents.h"
#include "platform/controls/ScrollView.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Label.h"
#include "playtest/TownDriver.h"
#include "playtest/gallery/LiveOffers.h"
#include "social/account/IFacebookManager.h"
#include "tournaments/train/TROLeaderboard.h"
#include "tournaments/train/TROManager.h"
#include "trainrace/TrainRaceGame.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// The race joined, its board fetched and its window open, once the other offers have had their say.
void OpenTheBoard(GameDriver& game, TROModel& model) {
    model.Race().TrainSceneSeen = model.Race().WindowWasOpened = true;
    model.TrySendInitialScoreLeaderboard();
    game.WaitUntil([&] { return model.LeaderBoard() != nullptr; }, "the race's board", 600);
    GalleryOffers::LetOthersPass(game);
    model.ShowLeaderboard();
    game.WaitForWindow("TROLeaderboardUI");
}

// The row of the list that keeps the player's place: its content is hidden, as the player's own row stands for it.
const Node* Placeholder(const Node& tab, const Node& own) {
    for (const auto* row : tab.GetAllInChildren<TROLeaderBoardRenderer>()) {
        const Node& node = row->GetNode();
        if (&node != &own && node.IsActiveInHierarchy() && !node.ById("wrapper").IsActiveSelf()) return &node;
    }
    return nullptr;
}

// While the player's place lies further down the board, the player's row rests inside the list on its edge on that
// side, and the list reaches the foot of the tab, with no empty band beside the row; in landscape as in portrait.
TEST_F(GameTest, TheTrainBoardsOwnRowRestsOnTheListsEdge) {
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
    OpenTheBoard(game, *model);

    for (const Vec2 size : {Vec2(1280, 720), Vec2(640, 960)}) {
        game.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
        game.Wait(1);
        const Node& board = UiManager::GetUI<TROLeaderboardUI>()->GetNode();
        const Node& tab = board.ById("tabGlobal");
        const Node& own = tab.ById("ownRow");
        ASSERT_TRUE(own.IsActiveInHierarchy());
        const Node* placeholder = Placeholder(tab, own);
        ASSERT_TRUE(placeholder);
        const Rect view = ScreenRect(tab.ById("scroller")), row = ScreenRect(own), place = ScreenRect(*placeholder);
        const Rect whole = ScreenRect(tab);
        const bool beyondMax = place.Center().y > view.max.y, beyondMin = place.Center().y < view.min.y;
        ASSERT_TRUE(beyondMax || beyondMin) << "the player's place lies in view at " << size.x;
        EXPECT_GE(row.min.y, view.min.y - 1) << size.x;
        EXPECT_LE(row.max.y, view.max.y + 1) << size.x;
        EXPECT_NEAR(beyondMax ? row.max.y : row.min.y, beyondMax ? view.max.y : view.min.y, 1) << size.x;
        EXPECT_NEAR(beyondMax ? view.max.y : view.min.y, beyondMax ? whole.max.y : whole.min.y, 1) << size.x;
    }
}

// The text of a tab's raised face: the name of the list that the tab shows.
std::string ShownTabName(const Node& board) {
    for (const char* id : {"tabGlobal", "tabFriends"}) {
        const Node& tab = board.ById(id);
        if (tab.Alpha() > 0.5f) return tab.ById("tabName").GetInChildren<Label>()->Text();
    }
    return "";
}

// The board opens on everyone's rows under a face that says so; its one other tab, the player's friends, opens under
// its own name and holds no stranger, and once the player has logged in there, the friends.
TEST_F(GameTest, TheTrainBoardNamesTheListItShows) {
    const auto model = BootUntilTheFirstTrainRace(game);
    OpenTheBoard(game, *model);
    game.Wait(1);
    const Node& board = UiManager::GetUI<TROLeaderboardUI>()->GetNode();
    EXPECT_EQ(ShownTabName(board), "Everyone");
    EXPECT_GT(board.ById("tabGlobal").GetAllInChildren<TROLeaderBoardRenderer>().size(), 10u);

    game.Tap("TROLeaderboardUI/tabGlobal/tabButton");
    game.Wait(1);
    EXPECT_EQ(ShownTabName(board), "Friends");
    const auto names = [&] {
        std::set<std::string> shown;
        for (const auto* row : board.ById("tabFriends").GetAllInChildren<TROLeaderBoardRenderer>()) {
            if (row->GetNode().IsActiveInHierarchy() && row->ItemData() && !row->ItemData()->IsPlayer)
                shown.insert(row->ItemData()->Name);
        }
        return shown;
    };
    EXPECT_EQ(names(), std::set<std::string>{});

    // Logged in, the tab lists the player's friends and nobody else.
    game.Tap("TROLeaderboardUI/tabFriends/connectButton");
    game.WaitUntil([&] { return game.WhereToTap("logInButton").has_value(); }, "the login", 10);
    game.Tap("logInButton");
    game.WaitUntil([&] { return !names().empty(); }, "the friends' rows", 30);
    EXPECT_EQ(names(), (std::set<std::string>{"Hazel", "Otto", "Marigold"}));
}

// A finger dragged up the list of the tab in view moves that list, though the other tab, hidden, lies over it with a
// list of its own (the player's friends, once logged in); and so after the tabs have changed places and back.
TEST_F(GameTest, TheTrainBoardsListFollowsAFingerUnderTheHiddenTab) {
    game.Resize(1152, 864);
    const auto model = BootUntilTheFirstTrainRace(game);
    bool loggedIn = false;
    game.Session().Managers.Get<IFacebookManager>().LoginAndLoadUserData(
        false, {Owner::Process(), [&](bool) { loggedIn = true; }});
    game.Tap("logInButton");
    game.WaitUntil([&] { return loggedIn; }, "the social profile");
    OpenTheBoard(game, *model);
    game.Wait(1);
    const Node& board = UiManager::GetUI<TROLeaderboardUI>()->GetNode();
    const auto dragged = [&](const char* tabId) {
        const ScrollView& list = board.ById(tabId).ById("scroller").Require<ScrollView>();
        EXPECT_GT(list.MaxOffset(), 0) << tabId << "'s list is longer than its view";
        const float before = list.Offset();
        const Rect view = ScreenRect(list.GetNode());
        const Vec2 centre = view.Center(), reach(0, view.Size().y / 4);
        game.Drag(centre - reach, centre + reach, 0.4f);
        game.Wait(1);
        return list.Offset() - before;
    };
    EXPECT_GT(dragged("tabGlobal"), 20);

    game.Tap("TROLeaderboardUI/tabGlobal/tabButton");
    game.Wait(1);
    game.Tap("TROLeaderboardUI/tabFriends/tabButton");
    game.Wait(1);
    EXPECT_GT(dragged("tabGlobal"), 20);
}

// The screen blocked for the reachability probe: the one block that carries no text.
struct ProbeBlocks : ISubscriber<ShowBlockUIEvent> {
    ProbeBlocks() { Subscribe(); }
    void OnEvent(const ShowBlockUIEvent& e) override { Count += e.Show && e.Text.empty(); }
    int Count = 0;
};

// The friends tab's connect button asks the web itself whether it can be reached before it starts the login: a device
// that reports a network may still reach nothing.
TEST_F(GameTest, TheFriendsTabsConnectAsksTheWebBeforeTheLogin) {
    const auto model = BootUntilTheFirstTrainRace(game);
    OpenTheBoard(game, *model);
    game.Wait(1);
    game.Tap("TROLeaderboardUI/tabGlobal/tabButton");
    game.Wait(1);

    ProbeBlocks probes;
    game.Tap("TROLeaderboardUI/tabFriends/connectButton");
    game.WaitUntil([&] { return game.WhereToTap("logInButton").has_value(); }, "the login", 10);
    EXPECT_EQ(probes.Count, 1);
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

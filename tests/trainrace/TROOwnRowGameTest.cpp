// The player's own row of the train race's board: its appearance and its button for the social network's login.
#include "app/GameTest.h"
#include "platform/motion/Animator.h"
#include "social/account/IFacebookManager.h"
#include "tournaments/train/TROLeaderboard.h"
#include "trainrace/TrainRaceGame.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// The row pops up once it stands in the list and offers the login while the player is not logged in; a login made
// anywhere else takes the offer away, and the row's own button starts one.
TEST_F(GameTest, TheTrainBoardsOwnRowOffersTheLoginUntilThePlayerIsLoggedIn) {
    const auto model = BootUntilTheFirstTrainRace(game);
    model->Race().TrainSceneSeen = model->Race().WindowWasOpened = true;
    model->TrySendInitialScoreLeaderboard();
    game.WaitUntil([&] { return model->LeaderBoard() != nullptr; }, "the race's board", 600);
    model->ShowLeaderboard();
    game.WaitForWindow("TROLeaderboardUI");
    game.Wait(1);

    const Node& own = UiManager::GetUI<TROLeaderboardUI>()->GetNode().ById("tabGlobal").ById("ownRow");
    const Animator& animator = own.Require<Animator>();
    const Node& connect = own.ById("fbConnectButton");
    EXPECT_TRUE(animator.GetBool("initialized"));
    EXPECT_TRUE(animator.GetBool("show_facebook"));
    EXPECT_TRUE(connect.IsActiveInHierarchy());

    game.Tap("fbConnectButton");
    game.WaitUntil([&] { return game.WhereToTap("logInButton").has_value(); }, "the login", 10);
    game.Tap("cancelButton");
    game.Wait(1);
    EXPECT_TRUE(connect.IsActiveInHierarchy());

    auto& account = game.Session().Managers.Get<IFacebookManager>();
    bool loggedIn = false;
    account.LoginAndLoadUserData(false, {Owner::Process(), [&](bool) { loggedIn = true; }});
    game.Tap("logInButton");
    game.WaitUntil([&] { return loggedIn; }, "the social profile");
    game.Wait(1);
    EXPECT_FALSE(animator.GetBool("show_facebook"));
    EXPECT_FALSE(connect.IsActiveInHierarchy());
}

}  // namespace
}  // namespace Kavro

// Who the train race's board shows: the player as the profile has them, and the friends with their own pictures.
#include "app/GameTest.h"
#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "playtest/gallery/LiveOffers.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/player/ProfileCommands.h"
#include "social/account/IFacebookManager.h"
#include "tournaments/train/TROLeaderboard.h"
#include "trainrace/TrainRaceGame.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// The picture that a row shows: the loader's when it is in sight, else the built-in one beneath it.
std::string ShownPicture(const Node& row) {
    const Node& loader = row.ById("avatar");
    const Node& shown = loader.IsActiveInHierarchy() ? loader.ById("picture") : row.ById("defaultAvatar");
    return shown.Require<Image>().GetSprite().Name();
}

std::string ShownName(const Node& row) {
    return row.ById("userName").Require<Label>().Text();
}

TEST_F(GameTest, TheTrainBoardShowsTheProfileAndTheFriendsPictures) {
    const auto model = BootUntilTheFirstTrainRace(game);
    auto& account = game.Session().Managers.Get<IFacebookManager>();
    bool loggedIn = false;
    account.LoginAndLoadUserData(false, {Owner::Process(), [&](bool) { loggedIn = true; }});
    game.WaitUntil([&] { return game.WhereToTap("logInButton").has_value(); }, "the login", 10);
    game.Tap("logInButton");
    game.WaitUntil([&] { return loggedIn; }, "the social profile");
    // The first login takes the social network's name and picture into the profile; the player then chooses others.
    game.Session().CommandProcessor().Execute(SetPlayerProfileNickname("Wren Tester"));
    game.Session().CommandProcessor().Execute(SetPlayerProfileAvatar(false, "4"));

    model->Race().TrainSceneSeen = model->Race().WindowWasOpened = true;
    model->TrySendInitialScoreLeaderboard();
    game.WaitUntil([&] { return model->LeaderBoard() != nullptr; }, "the race's board", 600);
    GalleryOffers::LetOthersPass(game);
    model->ShowLeaderboard();
    game.WaitForWindow("TROLeaderboardUI");
    game.Wait(2);

    const Node& board = UiManager::GetUI<TROLeaderboardUI>()->GetNode();
    for (const char* tab : {"tabGlobal", "tabFriends"}) {
        const Node& own = board.ById(tab).ById("ownRow");
        EXPECT_EQ(ShownName(own), "Wren Tester") << tab;
        EXPECT_EQ(ShownPicture(own), "avatars/avatar_4") << tab;
    }
    std::map<std::string, std::string> friends;
    for (const auto* row : board.ById("tabFriends").GetAllInChildren<TROLeaderBoardRenderer>()) {
        if (row->GetNode().IsActiveInHierarchy() && row->ItemData() && !row->ItemData()->IsPlayer)
            friends[row->ItemData()->Name] = ShownPicture(row->GetNode());
    }
    EXPECT_EQ(friends,
              (std::map<std::string, std::string>{
                  {"Hazel", "avatars/avatar_2"}, {"Otto", "avatars/avatar_5"}, {"Marigold", "avatars/avatar_7"}}));
}

}  // namespace
}  // namespace Kavro

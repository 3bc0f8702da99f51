// Lives between friends, against the local services' friends: what they send is accepted up to the cap, one life a
// friend, and a friend sent a life is not offered again the same day.

#include "core/Constants.h"
#include "platform/scene/Stage.h"
#include "shop/ShopTest.h"
#include "social/account/IFacebookManager.h"
#include "social/gifts/GiftsManager.h"

namespace Kavro {
namespace {

using namespace testing;

class Gifts : public ShopTest {
protected:
    GiftsManager& Manager() { return game.Session().Managers.Get<GiftsManager>(); }
    int Lives() { return Progress().LivesState.GetCurrentLives(); }

    void LogInAndLoad() {
        Start();
        bool loaded = false;
        auto& account = game.Session().Managers.Get<IFacebookManager>();
        account.LoginAndLoadUserData(false, {Owner::Process(), [&](bool) {
                                                 Manager().WaitForLoadGifts({Owner::Process(), [&] { loaded = true; }});
                                             }});
        game.Tap("logInButton");
        game.WaitUntil([&] { return loaded; }, "the gifts");
    }
};

TEST_F(Gifts, FriendsGiftsAreAcceptedUpToTheCapOneLifeAFriend) {
    LogInAndLoad();
    const auto gifts = Manager().GetAcceptGiftFriends();
    ASSERT_THAT(gifts, SizeIs(3));
    EXPECT_THAT(Manager().GetFriendsRequestedGift(), SizeIs(3));

    Progress().HasMaxLivesLimit = true;
    while (Lives() > Constants::MaxLives - 2) Progress().LivesState.RemoveOneLife();
    const GiftsTake take = Manager().TakeWithinCap(static_cast<int>(gifts.size()));
    EXPECT_FALSE(take.IsFull);
    ASSERT_EQ(take.Count, 2);

    const std::string me = *Progress().FacebookID;
    // A friend named twice still brings one life.
    Manager().AcceptGifts(me, {gifts[0].User->Id(), gifts[0].User->Id(), gifts[1].User->Id()});
    EXPECT_EQ(Lives(), Constants::MaxLives + 1) << "three senders named, three lives, as the command counts";
    EXPECT_THAT(Manager().GetAcceptGiftFriends(), SizeIs(1));
    EXPECT_TRUE(Manager().TakeWithinCap(1).IsFull);

    GiftsManager::ForceNoMaxLivesLimit = true;
    EXPECT_EQ(Manager().TakeWithinCap(1).Count, 1);
    GiftsManager::ForceNoMaxLivesLimit = false;
}

TEST_F(Gifts, TheWindowSendsToTheFriendsLeftSelected) {
    LogInAndLoad();
    Manager().OpenFriendsPopup(GiftMode::SendGift, {});
    game.WaitForWindow("FriendsGiftPopup");
    game.Tap("friend_local-friend-2");
    game.Tap("FriendsGiftPopup/actionButton");
    WaitUntilClosed("FriendsGiftPopup");
    game.Wait(1);

    const auto left = Manager().GetSendGiftFriends();
    ASSERT_THAT(left, SizeIs(1));
    EXPECT_EQ(left[0].User->Id(), "local-friend-2");
}

TEST_F(Gifts, AFriendSentALifeIsNotOfferedAgainForADay) {
    LogInAndLoad();
    ASSERT_THAT(Manager().GetSendGiftFriends(), SizeIs(3));

    Manager().SendGifts(*Progress().FacebookID, {"local-friend-1", "local-friend-3"}, false, false);
    game.Wait(1);

    const auto left = Manager().GetSendGiftFriends();
    ASSERT_THAT(left, SizeIs(1));
    EXPECT_EQ(left[0].User->Id(), "local-friend-2");
    game.Skip(std::chrono::hours(24) + std::chrono::seconds(2));
    EXPECT_THAT(Manager().GetSendGiftFriends(), SizeIs(3));
}

}  // namespace
}  // namespace Kavro

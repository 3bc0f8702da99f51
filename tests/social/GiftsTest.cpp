// Lives between friends, against the local services' friends: what they send is accepted up to the cap, one life a
// friend, and a friend sent a life is not offered again the same day.

#include <fmt/format.h>

#include "core/Constants.h"
#include "platform/base/Log.h"
#include "platform/draw/Image.h"
#include "platform/scene/Stage.h"
#include "progress/SessionTest.h"
#include "shop/ShopTest.h"
#include "social/account/IFacebookManager.h"
#include "social/gifts/FriendsGiftPopup.h"
#include "social/gifts/GiftsManager.h"
#include "social/profile/AvatarsManager.h"
#include "town/news/NewsGiftItems.h"
#include "town/news/NewsMessagesUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using namespace testing;

class Gifts : public ShopTest {
protected:
    GiftsManager& Manager() { return game.Session().Managers.Get<GiftsManager>(); }
    int Lives() { return Progress().LivesState.GetCurrentLives(); }

    // The item that the list shows, not its template.
    template <class Item>
    static Item* Shown() {
        for (Item* item : Stage::Root().GetAllInChildren<Item>())
            if (item->GetNode().IsActiveInHierarchy()) return item;
        return nullptr;
    }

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
    for (int extra = Lives() - (Constants::MaxLives - 2); extra > 0; --extra) Progress().LivesState.RemoveOneLife();
    const GiftsTake take = Manager().TakeWithinCap(static_cast<int>(gifts.size()));
    EXPECT_FALSE(take.IsFull);
    ASSERT_EQ(take.Count, 2);

    const std::string me = *Progress().FacebookID;
    // A friend named twice still brings one life. The lives come once the service has told that it deleted them.
    Manager().AcceptGifts(me, {gifts[0].User->Id(), gifts[0].User->Id(), gifts[1].User->Id()});
    game.WaitUntil([&] { return Lives() == Constants::MaxLives; }, "the lives");
    EXPECT_THAT(Manager().GetAcceptGiftFriends(), SizeIs(1));
    EXPECT_TRUE(Manager().TakeWithinCap(1).IsFull);

    GiftsManager::ForceNoMaxLivesLimit = true;
    EXPECT_EQ(Manager().TakeWithinCap(1).Count, 1);
    GiftsManager::ForceNoMaxLivesLimit = false;
}

TEST_F(Gifts, ExtraGiftsOfOneFriendGoAndBringNoMoreLives) {
    LogInAndLoad();
    const std::string me = *Progress().FacebookID;
    // The service answers on a thread of its own, so the test waits for the replies that it reads in the log.
    int sent = 0, deleted = 0;
    const Log::Listener listener([&](LogLevel, std::string_view line) {
        sent += line.find("Message sent to: ") != line.npos;
        deleted += line.find("DeleteMessage response") != line.npos;
    });
    // Two more from the first friend, as the service would take them from his game.
    for (int extra = 0; extra < 2; ++extra)
        Manager().Inbox().SendMessage(MessageInfo(me, "local-friend-1", 0, "gifts.gift.received", false));
    game.WaitUntil([&] { return sent == 2; }, "the sends");
    bool loaded = false;
    Manager().LoadGifts(me, [&] { loaded = true; });
    game.WaitUntil([&] { return loaded; }, "the inbox");

    const auto& inbox = Manager().Inbox().GetInbox();
    EXPECT_EQ(std::ranges::count_if(
                  inbox, [](const MessageInfo& m) { return m.SenderId() == "local-friend-1" && m.TypeId() == 0; }),
              1);
    Progress().HasMaxLivesLimit = false;
    const int before = Lives();
    Manager().AcceptGifts(me, {"local-friend-1"});

    // What was deleted stays deleted at the service.
    game.WaitUntil([&] { return deleted == 3; }, "the deletes");
    game.Wait(0.1f);
    EXPECT_EQ(Lives(), before + 1);
    loaded = false;
    Manager().LoadGifts(me, [&] { loaded = true; });
    game.WaitUntil([&] { return loaded; }, "the inbox");
    EXPECT_EQ(
        std::ranges::count_if(Manager().Inbox().GetInbox(),
                              [](const MessageInfo& m) { return m.SenderId() == "local-friend-1" && m.TypeId() == 0; }),
        0);
}

// The player's inbox is read on two devices: a gift that the other one took first brings no life here, so that two
// devices claiming one gift get one life between them, and the other friends' gifts still bring theirs.
TEST_F(Gifts, AGiftClaimedOnTwoDevicesBringsOneLife) {
    LogInAndLoad();
    const std::string me = *Progress().FacebookID;
    Progress().HasMaxLivesLimit = false;
    const auto gifts = Manager().GetAcceptGiftFriends();
    ASSERT_THAT(gifts, SizeIs(3));
    const auto& inbox = Manager().Inbox().GetInbox();
    const auto taken = std::ranges::find_if(
        inbox, [&](const MessageInfo& m) { return m.SenderId() == gifts[0].User->Id() && m.TypeId() == 0; });
    ASSERT_NE(taken, inbox.end());

    // The other device, which has the same inbox and takes the first friend's gift first.
    MessageManager other;
    std::optional<bool> otherTook;
    other.DeleteMessage(me, *taken, {Owner::Process(), [&](bool deleted) { otherTook = deleted; }});
    game.WaitUntil([&] { return otherTook.has_value(); }, "the other device's delete");
    EXPECT_TRUE(*otherTook);

    Heard<GiftsUpdateEvent> told;
    const int before = Lives();
    Manager().AcceptGifts(me, {gifts[0].User->Id(), gifts[1].User->Id()});
    game.WaitUntil(
        [&] { return std::ranges::count(told, GiftUpdateState::GiftAccepted, &GiftsUpdateEvent::State) > 0; },
        "the accept");
    EXPECT_EQ(Lives(), before + 1);
    EXPECT_THAT(Manager().GetAcceptGiftFriends(), SizeIs(1));

    // Taken here first, it is the other device that gets nothing.
    const auto last = std::ranges::find_if(Manager().Inbox().GetInbox(), [&](const MessageInfo& m) {
        return m.SenderId() == gifts[2].User->Id() && m.TypeId() == 0;
    });
    ASSERT_NE(last, Manager().Inbox().GetInbox().end());
    const MessageInfo lastGift = *last;
    Manager().AcceptGifts(me, {gifts[2].User->Id()});
    game.WaitUntil([&] { return Lives() == before + 2; }, "the third life");
    otherTook.reset();
    other.DeleteMessage(me, lastGift, {Owner::Process(), [&](bool deleted) { otherTook = deleted; }});
    game.WaitUntil([&] { return otherTook.has_value(); }, "the other device's delete");
    EXPECT_FALSE(*otherTook);
}

TEST_F(Gifts, TheClanLivesAreAcceptedAllAtOnceAndOnlyOnce) {
    Start();
    ClansState& clan = Progress().ClansState;
    clan.UserId = "me-in-clan";
    clan.ClanId = "clan-1";
    clan.LifeResponders = {{.UserId = "a", .Accepted = true}, {.UserId = "b"}, {.UserId = "c"}};
    Progress().HasMaxLivesLimit = false;
    std::vector<std::string> told;
    Manager().OnClanLifeReceived = [&](const std::string& clanId, const std::string& userId) {
        told.push_back(clanId + "/" + userId);
    };

    const int before = Lives();
    Manager().AcceptClanGiftLives();
    EXPECT_EQ(Lives(), before + 2);
    EXPECT_THAT(told, ElementsAre("clan-1/me-in-clan", "clan-1/me-in-clan"));
    EXPECT_TRUE(std::ranges::all_of(clan.LifeResponders, &ClansState::LifeResponder::Accepted));

    Manager().AcceptClanGiftLives();
    EXPECT_EQ(Lives(), before + 2);
    EXPECT_THAT(told, SizeIs(2));
}

// Lives that clan members send mark the News tab as soon as they come, not only when the tab is next opened.
TEST_F(Gifts, ClanLivesThatComeMarkTheNewsTabAtOnce) {
    Start();
    auto* tab = Stage::Find<NewsTab>();
    ASSERT_TRUE(tab);
    const Node& badge = tab->GetNode().ById("livesBadge");
    ASSERT_FALSE(badge.IsActiveSelf());
    ClansState& clan = Progress().ClansState;
    clan.UserId = "me-in-clan";
    clan.ClanId = "clan-1";
    clan.LifeResponders = {{.UserId = "a"}};
    GlobalEventManager::Publish(ClanLivesUpdatedEvent{});
    EXPECT_TRUE(badge.IsActiveSelf());
    EXPECT_EQ(tab->TabIcon, NewsTabIcon::Lives);
}

// The clan members who sent lives are pictured in the news by their built-in avatars, as the clan's own windows
// show them.
TEST_F(Gifts, TheNewsShowsTheClanMembersWhoSentLivesByTheirAvatars) {
    Start();
    ClansState& clan = Progress().ClansState;
    clan.UserId = "me-in-clan";
    clan.ClanId = "clan-1";
    clan.LifeResponders = {{.UserId = "a", .Avatar = "images://avatars/3.png"},
                           {.UserId = "b", .Avatar = "images://avatars/7.png"}};
    game.Tap("newsTab/foldedState");
    game.Wait(0.5f);
    std::vector<std::string> shown;
    for (const auto* cell : Stage::Root().GetAllInChildren<NewsGiftClanMemberItem>()) {
        if (!cell->GetNode().IsActiveInHierarchy()) continue;
        const Node& builtIn = cell->GetNode().ById("defaultAvatar");
        EXPECT_TRUE(builtIn.IsActiveSelf());
        EXPECT_FALSE(cell->GetNode().ById("avatar").IsActiveSelf());
        shown.push_back(builtIn.Require<Image>().GetSprite().Name());
    }
    Sprite three, seven;
    const auto& avatars = game.Session().Managers.Get<AvatarsManager>();
    ASSERT_TRUE(avatars.TryGetAvatarSprite("3", three) && avatars.TryGetAvatarSprite("7", seven));
    EXPECT_THAT(shown, ElementsAre(three.Name(), seven.Name()));
}

// The list is scaled to the screen, so the message is placed in the list's own units: its top just under the list's.
TEST_F(Gifts, ScrollingToAMessageBringsItsTopToTheTopOfTheList) {
    Start();
    ClansState& clan = Progress().ClansState;
    clan.UserId = "me-in-clan";
    clan.ClanId = "clan-1";
    clan.LifeResponders = {{.UserId = "a", .Avatar = "images://avatars/3.png"}};
    game.Tap("newsTab/foldedState");
    game.Wait(0.5f);
    // Items that stand for messages: the list finds a message's item by its name.
    const auto* shown = Shown<NewsClanSentYouGiftLivesItem>();
    ASSERT_TRUE(shown);
    for (int i = 1; i <= 12; ++i)
        shown->GetNode().Clone(shown->GetNode().Parent()).SetName(fmt::format("message{}", i));
    game.Wait(0.1f);

    auto* news = Stage::Find<NewsMessagesUI>();
    ASSERT_TRUE(news && news->GetMessageItemById("message3"));
    news->ScrollToMessage("message3");
    game.Wait(0.1f);
    const Node& view = Stage::Root().ById("newsScroll");
    const Affine toView = view.LocalToWorld().Inverse();
    const Node& item = *news->GetMessageItemById("message3");
    EXPECT_NEAR(toView(view.WorldRect()).max.y - toView(item.WorldRect()).max.y, 20, 1);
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

TEST_F(Gifts, TheSelectAllToggleFollowsTheRowsAndLeadsThem) {
    LogInAndLoad();
    Manager().OpenFriendsPopup(GiftMode::AskGift, {});
    game.WaitForWindow("FriendsGiftPopup");
    const auto& popup = *UiManager::GetUI<FriendsGiftPopup>();
    const auto& toggle = Stage::Root().ById("selectAll").Require<UniversalButton>();
    const auto& button = Stage::Root().ById("actionButton").Require<UniversalButton>();
    const auto selected = [&] {
        return std::ranges::count_if(popup.Rows(), [](const auto& row) { return row->IsSelected(); });
    };
    EXPECT_EQ(selected(), 3);
    EXPECT_TRUE(toggle.Selected());

    game.Tap("friend_local-friend-1");
    EXPECT_EQ(selected(), 2);
    EXPECT_FALSE(toggle.Selected());
    EXPECT_TRUE(button.Enabled());
    game.Tap("friend_local-friend-1");
    EXPECT_TRUE(toggle.Selected());

    game.Tap("selectAll");
    EXPECT_EQ(selected(), 0);
    EXPECT_FALSE(button.Enabled());
    EXPECT_FALSE(Stage::Root().ById("askIcon").IsActiveSelf());
    game.Tap("selectAll");
    EXPECT_EQ(selected(), 3);
    EXPECT_TRUE(button.Enabled());
}

TEST_F(Gifts, TheNewsListAcceptsWhatTheLivesHoldAndAnswersAsks) {
    LogInAndLoad();
    Progress().HasMaxLivesLimit = true;
    for (int extra = Lives() - (Constants::MaxLives - 2); extra > 0; --extra) Progress().LivesState.RemoveOneLife();
    EXPECT_TRUE(Stage::Root().ById("livesBadge").IsActiveSelf());
    EXPECT_FALSE(Stage::Root().ById("newsBadge").IsActiveSelf());
    EXPECT_EQ(Stage::Find<NewsTab>()->TabIcon, NewsTabIcon::Lives);
    game.Tap("newsTab/foldedState");
    game.Wait(0.5f);
    EXPECT_TRUE(Progress().TutorialsState.InboxLivesSeen);

    game.Tap("sentTemplate/button");
    EXPECT_EQ(Lives(), Constants::MaxLives);
    const auto* gifts = Shown<NewsFriendSentYouGiftItem>();
    ASSERT_TRUE(gifts) << "one friend's gift waits";
    EXPECT_EQ(gifts->GetNode().ById("amount").Require<Label>().Text(), "1");
    game.Tap("sentTemplate/button");
    EXPECT_TRUE(game.IsOpen("TutorialFullLivesUI")) << "the lives are full";
    EXPECT_EQ(Lives(), Constants::MaxLives);
    game.Tap("TutorialFullLivesUI/screenButton");
    game.Wait(0.5f);
    EXPECT_FALSE(game.IsOpen("TutorialFullLivesUI"));

    game.Tap("askedTemplate/button");
    game.Wait(1);
    EXPECT_FALSE(Shown<NewsFriendAskedGiftItem>());
    EXPECT_THAT(Manager().GetFriendsRequestedGift(), IsEmpty());
    EXPECT_THAT(Manager().GetSendGiftFriends(), IsEmpty()) << "each asker was sent a life";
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

#include "clans/ClanTestSupport.h"
#include "clans/commands/ClanCommands.h"

namespace Kavro {
namespace {

using namespace testing;

class ClanProfile : public ClanTest {
protected:
    Heard<ClansUnlockedEvent> unlocked;
};

TEST_F(ClanProfile, NothingIsAskedBeforeTheUnlockAndOneProfileRequestAfter) {
    server.Reply("profile/edit", R"({"id":"u7","name":"Tess","level":36})");
    CompleteLevels(35);
    RunFrames(2);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(Manager().IsClansUnlocked());

    CompleteLevels(36);
    CompleteLevels(36);
    EXPECT_EQ(unlocked.size(), 1u);
    RunFrames(1.5f);
    const auto requests = server.Requests("profile/edit");
    ASSERT_EQ(requests.size(), 1u) << "two changes within a second make one request";
    EXPECT_EQ(requests[0].body["level"].AsInt(), 36);
    EXPECT_EQ(requests[0].body["locale"].AsString(), "en");
    EXPECT_EQ(requests[0].body.Find("avatar"), nullptr) << "no avatar chosen, none sent";
    EXPECT_TRUE(requests[0].body["query"].AsBool());
    EXPECT_TRUE(Manager().IsProfileReceived());
    EXPECT_EQ(State().UserId, "u7");

    // Each later change saves the profile, and only when something changed.
    CompleteLevels(37);
    RunFrames(1.5f);
    EXPECT_EQ(server.Requests("profile/edit").size(), 2u);
    GlobalEventManager::Publish(PlayerProgressChangedEvent{});
    RunFrames(1.5f);
    EXPECT_EQ(server.Requests("profile/edit").size(), 2u);
}

TEST_F(ClanProfile, AProfileWithoutTheSavedClanRaisesTheKickedNoticeAndSettlesWhatWaits) {
    JoinClan("c1");
    Heard<ClanKickedNoticeEvent> notices;
    SentAnalytics analytics;

    // The server lost the player's clan while the device still holds it.
    Manager().ReloadUserProfile();
    State().UserId = "u7";
    ReceiveProfile();
    EXPECT_TRUE(Manager().KickedFromClanNotice());
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_FALSE(State().IsInClan());
    EXPECT_FALSE(State().AwaitLeaveClan);
    EXPECT_THAT(analytics.Values("clanLeave", "reason"), ElementsAre("kick"));

    Manager().KickedFromClanNoticeSeen();
    EXPECT_FALSE(Manager().KickedFromClanNotice());
    EXPECT_EQ(notices.size(), 2u);
}

TEST_F(ClanProfile, AnAnswerLostWhileACreationWaitedIsSettledByTheNextProfile) {
    ReceiveProfile();
    Give("ruby", 100);
    auto local = std::make_shared<ClanModel>();
    local->Id = ClansManager::CreatedClanTempId;
    local->Name = "Ours";
    ASSERT_TRUE(Run(CreateClanCommand(local)));
    const int paid = Count("ruby");

    // No clan on the server: the creation failed and the rubies come back.
    Manager().ReloadUserProfile();
    ReceiveProfile();
    EXPECT_FALSE(State().AwaitCreateClan);
    EXPECT_FALSE(State().IsInClan());
    EXPECT_EQ(Count("ruby"), paid + 100);
}

TEST_F(ClanProfile, ANewProfileIdDropsEverythingAndLoadsAtOnce) {
    JoinClan("c1");
    CompleteLevels(36);
    RunFrames(1.5f);
    Heard<ClanProfileIdChangedEvent> changed;
    server.ClearRequests();
    server.Reply("profile/edit", R"({"id":"synced","name":"Tess"})");
    State().UserId = "synced";
    CompleteLevels(36);
    EXPECT_EQ(changed.size(), 1u);
    EXPECT_EQ(Manager().ProfileId(), "synced");
    EXPECT_FALSE(Manager().Clans.Get("c1"));
    FinishRequests();
    const auto requests = server.Requests("profile/edit");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_THAT(requests[0].query, HasSubstr("user=synced&"));
}

TEST_F(ClanProfile, TheMinuteRefreshAsksOnlyInAClanAndWhileActive) {
    ReceiveProfile();
    server.ClearRequests();
    RunFrames(61);
    EXPECT_TRUE(server.Requests("profile/get").empty()) << "no clan";

    JoinClan("c1");
    server.Reply("profile/get", R"({"id":"u7","last_community_activity":900,"muted_until":77,"community":)" +
                                    ClanJson("c1", {"u7"}) + "}");
    server.ClearRequests();
    RunFrames(61);
    EXPECT_EQ(server.Requests("profile/get").size(), 1u);
    EXPECT_EQ(State().MutedUntil, 77);
    EXPECT_EQ(State().LastClanActivity, 900);

    Manager().OnApplicationPause(true);
    RunFrames(61);
    EXPECT_EQ(server.Requests("profile/get").size(), 1u);
}

}  // namespace
}  // namespace Kavro

/*
 * Follows the player's own profile between the game and the server. Reaching level 36 unlocks the
 * clans and starts the first profile/edit, and later changes are gathered for about a second into
 * one request. A profile reply also settles what the saved state still holds, such as a lost clan
 * or a creation without an answer. In a clan, a refresh each minute brings the server's copy
 * through profile/get, and where that copy differs from the game's own name, picture or level, the
 * game shows its own and sends it again.
 */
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
    // The reply is set before the unlock, since the request leaves by itself once the level is
    // reached.
    server.Reply("profile/edit", R"({"id":"u7","name":"Tess","level":36})");
    CompleteLevels(35);
    RunFrames(2);
    // Asked without a method name, so no request of any kind may have gone out.
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(Manager().IsClansUnlocked());

    CompleteLevels(36);
    // Reaching the same level again must not announce the unlock a second time.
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
    // One and a half seconds are enough for the gathering time to pass and the request to leave.
    RunFrames(1.5f);
    EXPECT_EQ(server.Requests("profile/edit").size(), 2u);
    // The event alone, with nothing changed behind it: the profile equals what was sent last, so
    // the count stays at two.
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
    // No leave was asked for by the player, so the reason comes from the missing clan in the
    // profile.
    EXPECT_THAT(analytics.Values("clanLeave", "reason"), ElementsAre("kick"));

    Manager().KickedFromClanNoticeSeen();
    EXPECT_FALSE(Manager().KickedFromClanNotice());
    // Seeing the notice raises the same event again, so a listener has to read
    // KickedFromClanNotice to know whether to show or hide it.
    EXPECT_EQ(notices.size(), 2u);
}

TEST_F(ClanProfile, AnAnswerLostWhileACreationWaitedIsSettledByTheNextProfile) {
    ReceiveProfile();
    Give("ruby", 100);
    auto local = std::make_shared<ClanModel>();
    local->Id = ClansManager::CreatedClanTempId;
    local->Name = "Ours";
    // The command is run without the manager, so no community/create goes out. What remains is a
    // paid creation that waits, as after a lost answer.
    ASSERT_TRUE(Run(CreateClanCommand(local)));
    // Taken after the payment, so paid + 100 is the balance from before it.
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
    // The id changes in the state without any notice to the manager, which finds out at the next
    // change of progress.
    State().UserId = "synced";
    // The level is the same as before, so it is the new id and not the progress that causes the
    // load.
    CompleteLevels(36);
    EXPECT_EQ(changed.size(), 1u);
    EXPECT_EQ(Manager().ProfileId(), "synced");
    EXPECT_FALSE(Manager().Clans.Get("c1"));
    // No gathering time is run here, unlike after a change of progress: the load for a new id
    // starts at once.
    FinishRequests();
    const auto requests = server.Requests("profile/edit");
    ASSERT_EQ(requests.size(), 1u);
    // The & closes the value, so a longer id that starts the same would not match.
    EXPECT_THAT(requests[0].query, HasSubstr("user=synced&"));
}

TEST_F(ClanProfile, TheMinuteRefreshAsksOnlyInAClanAndWhileActive) {
    ReceiveProfile();
    server.ClearRequests();
    // One second more than the minute after which the refresh is due.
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

    // The requests are not cleared, so the one from before the pause must stay the only one.
    Manager().OnApplicationPause(true);
    RunFrames(61);
    EXPECT_EQ(server.Requests("profile/get").size(), 1u);
}

// The player's own record on the server as another copy of the game on the same profile left it, in a profile and
// in the clan's member list.
constexpr char RecordWrittenElsewhere[] =
    R"j("id":"u7","name":"Player (#8516ac)","avatar":"https://pictures.test/u7.png","level":39)j";

// The record is a list of fields without braces, so it fits into a profile as well as into a
// member. The braces of the member are added here.
std::string ClanWithRecordWrittenElsewhere() {
    return std::string(R"({"id":"c1","owner":"u7","name":"Clan c1","logo":3,"level":1,"members":[{)") +
           RecordWrittenElsewhere + R"(},{"id":"u9","name":"Wren","level":52}]})";
}

TEST_F(ClanProfile, TheOwnRecordWrittenElsewhereShowsThisGamesAndIsReportedAgain) {
    Progress().ProfileState.SetNickname("Tess");
    Progress().ProfileState.SetAvatar(false, "11");
    // At first the server's copy agrees with the game, so nothing waits to be sent when the cases
    // below begin.
    server.Reply("profile/edit", R"({"id":"u7","name":"Tess","avatar":"11","level":40,"community":)" +
                                     ClanJson("c1", {"u7", "u9"}) + "}");
    CompleteLevels(40);
    RunFrames(1.5f);
    ASSERT_TRUE(State().IsInClan());

    // One way in which the server's copy can reach the game: the method, its reply, and what makes
    // the game ask for it.
    struct Case {
        const char* method;
        std::string reply;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"profile/get",
         "{" + std::string(RecordWrittenElsewhere) + R"(,"community":)" + ClanWithRecordWrittenElsewhere() + "}",
         [] { RunFrames(61); }},
        {"community/get", ClanWithRecordWrittenElsewhere(), [this] { Manager().RefreshUserClan(false); }},
    };
    for (const Case& written : cases) {
        SCOPED_TRACE(written.method);
        server.Reply(written.method, written.reply);
        // The cases share one clan and one server. These seconds let the refresh wait and any
        // gathered profile of the case before run out, so that the requests counted below belong
        // to this case.
        RunFrames(3.5f);
        server.ClearRequests();
        written.ask();
        FinishRequests();
        ASSERT_EQ(server.Requests(written.method).size(), 1u);

        // My clan and the chat show of the player what the Ratings card shows.
        const auto self = Manager().Members.Get("u7");
        ASSERT_TRUE(self);
        EXPECT_EQ(self->Name, "Tess");
        EXPECT_EQ(self->Avatar, "11");
        EXPECT_EQ(self->Level, 40);

        RunFrames(1.5f);
        const auto sent = server.Requests("profile/edit");
        ASSERT_EQ(sent.size(), 1u) << "the server's copy is put right";
        EXPECT_EQ(sent[0].body["name"].AsString(), "Tess");
        EXPECT_EQ(sent[0].body["avatar"].AsString(), "11");
        EXPECT_EQ(sent[0].body["level"].AsInt(), 40);
        // The reply that differed is still set on the server. A second wait shows that one
        // difference is reported once and not again and again.
        RunFrames(1.5f);
        EXPECT_EQ(server.Requests("profile/edit").size(), 1u) << "and only once";
    }
}

TEST_F(ClanProfile, APictureOnTheServerIsKeptWhenTheGameHasNone) {
    // A name is set and no picture, so the "5" exists on the server alone.
    Progress().ProfileState.SetNickname("Tess");
    const std::string profile = R"({"id":"u7","name":"Tess","avatar":"5","level":40,"community":{"id":"c1",)"
                                R"("owner":"u7","members":[{"id":"u7","name":"Tess","avatar":"5","level":40}]}})";
    server.Reply("profile/edit", profile);
    server.Reply("profile/get", profile);
    CompleteLevels(40);
    RunFrames(3.5f);
    ASSERT_TRUE(State().IsInClan());
    server.ClearRequests();

    RunFrames(61);
    EXPECT_EQ(server.Requests("profile/get").size(), 1u);
    // The missing picture doesn't count as a difference. If it did, the game would try to put the
    // server right after such a reply.
    EXPECT_TRUE(server.Requests("profile/edit").empty()) << "nothing to put right";
    EXPECT_EQ(Manager().Members.Get("u7")->Avatar, "5");
}

TEST_F(ClanProfile, ANameThatCameWhileTheProfileLoadedIsSentAfterIt) {
    CompleteLevels(40);
    server.Reply("profile/edit", R"({"id":"u7","level":40,"community":)" + ClanJson("c1", {"u7"}) + "}");
    // The social network's first name arrives while the load, sent under the made-up name, is on its way.
    Manager().LoadUserProfileFromRemote();
    Progress().ProfileState.SetNickname("Tess");
    // The event tells of the new name while the load is still open. Sending it must wait for the
    // answer, and must not be lost.
    GlobalEventManager::Publish(PlayerProgressChangedEvent{});
    Manager().TrackClanPlayerProgress();
    // Long enough for the load and for the gathered request that follows it.
    RunFrames(2.5f);

    const auto sent = server.Requests("profile/edit");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_THAT(sent[0].body["name"].AsString(), HasSubstr(" (#"));
    EXPECT_EQ(sent[1].body["name"].AsString(), "Tess");
    // The reply named u7 in its member list by another name, and the game's own name still wins.
    EXPECT_EQ(Manager().Members.Get("u7")->Name, "Tess");
}

}  // namespace
}  // namespace Kavro

/*
 * Drives the clan chat through a fake server and a real manager: messages, life requests, reports,
 * clean-up, the unread badge, history polling and notices of being kicked. Entries come in two
 * ways: the player's own actions add pending ones at once, and Arrive feeds server JSON through
 * the parser into the manager. Tests then look at the manager's history map, the clan state, the
 * sent requests and the analytics. Requests are answered only when FinishRequests runs, so checks
 * before it see the optimistic state and checks after it the settled one.
 */
#include "clans/ClanTestSupport.h"
#include "support/ExpectedErrors.h"
#include "town/screen/TownState.h"

namespace Kavro {
namespace {

using namespace testing;

// The player is u7, and b1 and b2 are fellow members. Entries with u7 as the user therefore count
// as the player's own.
class ClanChat : public ClanTest {
protected:
    // The event carries a raw pointer to the town, so the fixture keeps the shared pointer for as
    // long as the test runs.
    ClanChat() {
        JoinClan("c1", {"u7", "b1", "b2"});
        _town = std::make_shared<TownState>(session, nullptr, false);
        GlobalEventManager::Publish(OnGameStateEnterEvent{_town.get()});
    }

    // Server time in milliseconds. Tests build expiry times from it, so they stay right when the
    // test clock is skipped forward.
    std::int64_t Now() { return Manager().CurrentServerTimestamp(); }

    // Hands over one entry without any request, so a test controls exactly when and in which order
    // copies arrive.
    void Arrive(const std::string& json) {
        const JsonValue value = JsonValue::Parse(json);
        Manager().AddRemoteHistoryEntry(
            ClanHistoryResponse::ToHistoryEntry(&value, Manager().Clans, Manager().Members));
    }
    // The strings are pasted in unescaped: an id, user or text with a quote or backslash would
    // break the JSON.
    std::string Message(const std::string& id, const std::string& text, const std::string& user, std::int64_t at) {
        return R"({"type":0,"id":")" + id + R"(","created_at":)" + std::to_string(at) + R"(,"user":")" + user +
               R"(","text":")" + text + R"("})";
    }
    // The responders are the raw inside of a JSON array, objects joined by commas, which lets a
    // test put malformed answers among good ones.
    std::string LifeRequest(const std::string& id, const std::string& user, const std::string& responders,
                            std::int64_t respondUntil) {
        return R"({"type":3,"id":")" + id + R"(","created_at":)" + std::to_string(Now()) + R"(,"user":")" + user +
               R"(","respond_until":)" + std::to_string(respondUntil) + R"(,"responses":[)" + responders + "]}";
    }

    // Uses find rather than indexing, since a lookup must not insert a key: several tests count
    // the entries afterwards. A missing id gives null, which EXPECT_FALSE accepts.
    std::shared_ptr<BaseHistoryEntryModel> Entry(const std::string& id) {
        const auto found = Manager().ChatHistoryEntries.find(id);
        return found == Manager().ChatHistoryEntries.end() ? nullptr : found->second;
    }

    SentAnalytics analytics;
    std::shared_ptr<TownState> _town;
};

TEST_F(ClanChat, TheServersCopyOfAPostedMessageReplacesThePendingOne) {
    server.Status("chat/post", 0);
    Manager().PostChatMessage("same words");
    // The same text twice makes the match ambiguous, so the test can show that the older pending
    // entry is taken first.
    Manager().PostChatMessage("same words");
    ASSERT_TRUE(Entry("clientId1"));
    // Kept to compare identity later: the entry must move to the key s1 as the same object, not as
    // an equal new one.
    const auto first = Entry("clientId1");
    FinishRequests();
    EXPECT_EQ(server.Requests("chat/post")[0].body, JsonValue::Parse(R"({"text":"same words"})"));

    Arrive(Message("s1", "same words", "u7", Now()));
    EXPECT_FALSE(Entry("clientId1"));
    EXPECT_EQ(Entry("s1"), first) << "the panel's object stays, under the server's id";
    EXPECT_TRUE(Entry("clientId2")) << "the newer pending one waits for its own copy";
    EXPECT_EQ(Manager().ChatHistoryEntries.size(), 2u);
}

TEST_F(ClanChat, APendingLifeRequestIsReplacedOnlyByALifeRequest) {
    Manager().PostChatMessage("hello");
    // Pending ids share one counter across kinds: the message took clientId1, so this request is
    // clientId2.
    Manager().RequestChatLife();
    const auto pendingLife = Entry("clientId2");
    ASSERT_TRUE(pendingLife);
    EXPECT_EQ(std::static_pointer_cast<ClanLifeRequestModel>(pendingLife)->RespondUntil,
              std::numeric_limits<std::int64_t>::max())
        << "an ask on its way is open";
    FinishRequests();
    EXPECT_THAT(analytics.Values("livesAsked", "asker"), ElementsAre("u7"));

    Arrive(LifeRequest("l1", "u7", R"({"user":"b1","created_at":1},{"user":"b2","created_at":2})", Now() + 60'000));
    EXPECT_EQ(Entry("l1"), pendingLife);
    EXPECT_TRUE(Entry("clientId1")) << "the pending message stays";
    EXPECT_EQ(State().LifeRequestId, "l1");
    ASSERT_EQ(State().LifeResponders.size(), 2u);
    EXPECT_EQ(State().LifeResponders[1].UserId, "b2");

    // A copy past its answering time takes the request away, and the responders with it.
    Arrive(LifeRequest("l1", "u7", "", Now() - 1));
    EXPECT_FALSE(Entry("l1"));
}

// The answers to the player's ask are other members': one that can't be believed is left out alone, and the lives
// of the others still come.
TEST_F(ClanChat, AHostileAnswerToAnAskCostsOnlyItself) {
    // Of the five answers, the number as user, the bare string and the one with the largest 64-bit
    // time are refused, one error line each. That leaves b1 and b2, in their order.
    ExpectedErrors errors{"An answer to a life request is left out"};
    Arrive(LifeRequest("l1", "u7",
                       R"({"user":"b1","created_at":1},{"user":7,"created_at":2},"junk",)"
                       R"({"user":"b3","created_at":9223372036854775807},{"user":"b2","created_at":3})",
                       Now() + 60'000));
    EXPECT_EQ(State().LifeRequestId, "l1");
    ASSERT_EQ(State().LifeResponders.size(), 2u);
    EXPECT_EQ(State().LifeResponders[0].UserId, "b1");
    EXPECT_EQ(State().LifeResponders[1].UserId, "b2");
    EXPECT_EQ(errors.Lines().size(), 3u);
}

TEST_F(ClanChat, FailedActionsTakeBackWhatTheyShowed) {
    server.Status("chat/post", 503);
    server.Status("chat/request", 503);
    server.Status("chat/respond", 503);
    Manager().PostChatMessage("lost");
    Manager().RequestChatLife();
    // Both are pending entries, shown before the server has answered.
    EXPECT_EQ(Manager().ChatHistoryEntries.size(), 2u);

    Arrive(LifeRequest("l9", "b1", R"({"user":"b2","created_at":1})", Now() + 60'000));
    const auto request = std::dynamic_pointer_cast<ClanLifeRequestModel>(Entry("l9"));
    Manager().SendChatLife(request);
    // One answer from b2 plus the player's own, added before the request is answered. The failure
    // takes back only the latter, so the count returns to 1.
    EXPECT_EQ(request->Responses.size(), 2u);
    FinishRequests();
    EXPECT_EQ(Manager().ChatHistoryEntries.size(), 1u);
    EXPECT_EQ(request->Responses.size(), 1u) << "only the earlier answers";
}

TEST_F(ClanChat, SendingALifeCountsItForThePlayer) {
    Arrive(LifeRequest("l9", "b1", "", Now() + 60'000));
    const auto request = std::dynamic_pointer_cast<ClanLifeRequestModel>(Entry("l9"));
    // Read before sending, because the count is compared with its own earlier value and not with a
    // fixed number.
    const int lives = Manager().Members.Get("u7")->Lives;
    Manager().SendChatLife(request);
    FinishRequests();
    EXPECT_EQ(Manager().Members.Get("u7")->Lives, lives + 1);
    EXPECT_THAT(analytics.Values("livesSent", "receiver"), ElementsAre("b1"));
    EXPECT_EQ(server.Requests("chat/respond")[0].body, JsonValue::Parse(R"({"request":"l9"})"));
}

TEST_F(ClanChat, AReportedMessageIsGoneAndStaysGone) {
    Arrive(Message("m1", "rude", "b1", Now()));
    const auto message = std::dynamic_pointer_cast<ClanChatMessageModel>(Entry("m1"));
    Manager().ReportChatMessage(message);
    FinishRequests();
    EXPECT_FALSE(Entry("m1"));
    EXPECT_THAT(analytics.Values("clanClaim", "post_id"), ElementsAre("m1"));
    EXPECT_THAT(analytics.Values("clanClaim", "author_user_fk"), ElementsAre("b1"));
    ASSERT_EQ(State().ReportedChatMessages.size(), 1u);

    // The same id again, as a later history reply could bring it. The reported list, not the
    // history map, has to stop it, since the entry is already gone from the map.
    Arrive(Message("m1", "rude", "b1", Now()));
    EXPECT_FALSE(Entry("m1")) << "a later copy is dropped";
    Arrive(R"({"type":0,"id":"m2","text":"x","user":"b2","deleted":true})");
    EXPECT_FALSE(Entry("m2"));
}

TEST_F(ClanChat, TheCleanUpKeepsTheHundredNewestAndExpiredRequestsGo) {
    Heard<ClanChatUpdatedEvent> updates;
    // Times run from 1000 to 1129, so a higher number means a newer message.
    for (int i = 0; i < 130; ++i) Arrive(Message("m" + std::to_string(i), "x", "b1", 1000 + i));
    Arrive(R"({"type":1,"id":"j1","status":0,"created_at":)" + std::to_string(Now()) + R"(,"expire_after":)" +
           std::to_string(Now() + 1000) + R"(,"user":{"id":"b9"}})");
    // Drops what the arrivals published, so the next count belongs to the clean-up alone.
    updates.clear();
    Manager().ClanChatHistoryCleanup();
    EXPECT_EQ(updates.size(), 1u);
    // There are 131 entries: j1 and the 99 newest messages, m31 to m129, make up the hundred.
    EXPECT_EQ(Manager().ChatHistoryEntries.size(), 100u);
    EXPECT_FALSE(Entry("m30"));
    EXPECT_TRUE(Entry("m31"));
    EXPECT_TRUE(Entry("j1")) << "the newest";

    // Two seconds pass the request's expiry, set one second ahead. Only j1 goes, leaving 99.
    TestClock().Skip(std::chrono::seconds(2));
    Manager().ClanChatHistoryCleanup();
    EXPECT_FALSE(Entry("j1"));
    EXPECT_EQ(Manager().ChatHistoryEntries.size(), 99u);
    updates.clear();
    Manager().ClanChatHistoryCleanup();
    EXPECT_TRUE(updates.empty()) << "nothing to remove";
}

TEST_F(ClanChat, TheBadgeShowsAMessageNewerThanTheLastSeen) {
    Manager().SetClanChatLastSeenMessageTimestamp(10'000);
    Heard<ClanChatMessageNoticeEvent> notices;
    Arrive(Message("a", "x", "b1", 12'500));
    EXPECT_TRUE(Manager().ClanChatMessageNotice());
    EXPECT_EQ(notices.size(), 1u);
    Arrive(Message("b", "x", "b1", 11'000));
    // This one is also newer than 10'000, but the badge is already up, so no second event is sent.
    EXPECT_EQ(notices.size(), 1u);
    Manager().ClanChatMessageNoticeSeen();
    EXPECT_FALSE(Manager().ClanChatMessageNotice());
    // Clearing the badge publishes the event too, so listeners learn of both changes.
    EXPECT_EQ(notices.size(), 2u);
}

TEST_F(ClanChat, TheHistoryIsAskedWithTheCursorAtMostEveryThreeSeconds) {
    server.Reply("chat/history", R"({"history":[)" + Message("h1", "hi", "b1", 5) + "]}");
    RunFrames(4);
    // Forgets requests sent while the frames ran, so the count below covers only the two
    // refreshes, of which the second comes too soon.
    server.ClearRequests();
    Manager().RefreshClanHistory();
    Manager().RefreshClanHistory();
    FinishRequests();
    ASSERT_EQ(server.Requests("chat/history").size(), 1u);
    EXPECT_TRUE(Entry("h1"));

    // A failure asks for the same period again.
    RunFrames(4);
    // Must be read before ClearRequests empties the list. It is the cursor of the first,
    // successful request, so the later one has to be greater.
    const std::int64_t since = server.Requests("chat/history")[0].body["since"].AsLong();
    server.Status("chat/history", 500);
    Manager().RefreshClanHistory();
    FinishRequests();
    RunFrames(4);
    server.Status("chat/history", 0);
    server.ClearRequests();
    Manager().RefreshClanHistory();
    FinishRequests();
    ASSERT_EQ(server.Requests("chat/history").size(), 1u);
    EXPECT_GT(server.Requests("chat/history")[0].body["since"].AsLong(), since);
}

// The server tells more changes of a member than the chat has lines for, a promotion among them.
TEST_F(ClanChat, StatusesThatNoWindowNamesAreTakenAsTheServerSentThem) {
    // Starts with a comma, so it can only follow another field. The expiry lies ahead, so no entry
    // here goes for its age.
    const std::string live =
        R"(,"created_at":)" + std::to_string(Now()) + R"(,"expire_after":)" + std::to_string(Now() + 1000);
    Arrive(R"({"type":2,"id":"p1","status":3)" + live + R"(,"user":{"id":"b1"}})");
    const auto status = std::dynamic_pointer_cast<ClanMemberStatusModel>(Entry("p1"));
    ASSERT_TRUE(status);
    EXPECT_EQ(static_cast<int>(status->Status), 3);
    // The change concerns b1, not the player, and its status is not the 2 used for a kick below.
    EXPECT_FALSE(Manager().KickedFromClanNotice());

    // A join request that is not pending is let go, whatever its status.
    Arrive(R"({"type":1,"id":"j7","status":77)" + live + R"(,"user":{"id":"b9"}})");
    EXPECT_FALSE(Entry("j7"));
    Arrive(R"({"type":1,"id":"j8","status":0)" + live + R"(,"user":{"id":"b9"}})");
    EXPECT_TRUE(Entry("j8"));
}

TEST_F(ClanChat, AKickOfThePlayerNewerThanTheClanStateRaisesTheNotice) {
    Arrive(R"({"type":2,"id":"k0","status":2,"created_at":1,"user":{"id":"u7"}})");
    EXPECT_FALSE(Manager().KickedFromClanNotice()) << "older than the last update";

    // Set before the kick arrives, because the kick makes the manager ask for the clan state, and
    // this reply holds no clan.
    server.Reply("community/get", "{}");
    RunFrames(4);
    Arrive(R"({"type":2,"id":"k1","status":2,"created_at":)" + std::to_string(Now() + 1) + R"(,"user":{"id":"u7"}})");
    EXPECT_TRUE(Manager().KickedFromClanNotice());
    FinishRequests();
    EXPECT_FALSE(State().IsInClan()) << "the server's clan state follows";
    EXPECT_THAT(analytics.Values("clanLeave", "reason"), ElementsAre("kick"));
    // Leaving the clan empties the history as well, the kick entry included.
    EXPECT_TRUE(Manager().ChatHistoryEntries.empty());
}

}  // namespace
}  // namespace Kavro

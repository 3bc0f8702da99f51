/*
 * Checks what the server's later word does to a clan the game already holds: join requests that
 * change, refreshes of the own clan, and replies that cross the player's own actions. ClanSync
 * sets a reply and lets it finish before it looks. ClanRace keeps a reply waiting at the server
 * behind a gate while other requests go through, and so fixes the order in which the game sees
 * them. The rule behind the races is that a reply asked for before a leave, a kick or a creation
 * must not undo it, even when it comes in afterwards.
 */
#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "clans/ClanTestSupport.h"
#include "platform/network/Http.h"
#include "platform/scene/Stage.h"
#include "support/WallClock.h"

namespace Kavro {
namespace {

using namespace testing;

class ClanSync : public ClanTest {
protected:
    // Makes the given requests the server's whole list and has the game read it. The four seconds
    // come first because a refresh within three seconds of the last one is dropped. Several
    // requests are passed as one text with commas between them.
    void Status(const std::string& requests) {
        server.Reply("community/status", R"({"requests":[)" + requests + "]}");
        RunFrames(4);
        Manager().RefreshOutcomeClanRequests();
        FinishRequests();
    }
    // The status is written as the number of the enum. expireAfter is a point in time on the
    // server's clock and not a duration: Timestamp() - 1 has already expired.
    static std::string Request(const std::string& id, const std::string& clan, ClanRequestStatus status,
                               std::int64_t expireAfter = 0) {
        return R"({"id":")" + id + R"(","community":")" + clan + R"(","type":)" +
               std::to_string(static_cast<int>(status)) + R"(,"expire_after":)" + std::to_string(expireAfter) + "}";
    }

    SentAnalytics analytics;
    Heard<ClanRequestStatusChangedEvent> statusChanges;
    Heard<ClanKickedNoticeEvent> notices;
};

TEST_F(ClanSync, AKickFromTheOwnClanRaisesTheNoticeAndALaterAcceptanceCancelsIt) {
    JoinClan("c1", {"u7", "b1"});
    // This reply still lists u7, so the notice below comes from the kicked request and not from a
    // clan without the player.
    server.Reply("community/get", ClanJson("c1", {"u7", "b1"}));
    Status(Request("r1", "c1", ClanRequestStatus::Kicked));
    EXPECT_TRUE(Manager().KickedFromClanNotice());
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(statusChanges.size(), 1u);
    // A kick makes the game look at its own clan, once.
    EXPECT_EQ(server.Requests("community/get").size(), 1u);

    Manager().KickedFromClanNoticeSeen();
    // The old kick comes again beside the new acceptance and must not bring back a notice the
    // player has already seen.
    Status(Request("r1", "c1", ClanRequestStatus::Kicked) + "," + Request("r2", "c2", ClanRequestStatus::Accepted));
    EXPECT_FALSE(Manager().KickedFromClanNotice());
    EXPECT_EQ(statusChanges.size(), 2u);
}

TEST_F(ClanSync, OnlyAChangeOfTheRequestsIsAnnounced) {
    ReceiveProfile();
    const std::int64_t later = ClanServer::Timestamp() + 3'600'000;
    Status(Request("r1", "c1", ClanRequestStatus::Pending, later));
    EXPECT_EQ(statusChanges.size(), 1u) << "one more request than held";
    Status(Request("r1", "c1", ClanRequestStatus::Pending, later));
    EXPECT_EQ(statusChanges.size(), 1u) << "the same as held";

    // The pending request has expired by the server's clock.
    Status(Request("r1", "c1", ClanRequestStatus::Pending, ClanServer::Timestamp() - 1));
    // The id, the clan and the type are the same as before, so the expiry alone makes this a
    // change.
    EXPECT_EQ(statusChanges.size(), 2u);
    EXPECT_EQ(ClansHelper::GetOutcomeRequestStatus(
                  session, Manager().Clans.Add(ClanDataResponse::Read(JsonValue::Parse(ClanJson("c1")))).get()),
              ClanRequestStatus::Expired);
}

TEST_F(ClanSync, ARequestWithAnUnknownStatusIsLeftOutAndTheOthersStand) {
    ReceiveProfile();
    const std::int64_t later = ClanServer::Timestamp() + 3'600'000;
    // Written by hand, because Request takes a status of the enum and 77 is not one of them.
    const std::string unknown =
        R"({"id":"r2","community":"c2","type":77,"expire_after":)" + std::to_string(later) + "}";
    {
        ExpectedErrors expected{"The join request r2 of clan c2 has the unknown status 77"};
        Status(Request("r1", "c1", ClanRequestStatus::Pending, later) + "," + unknown);
    }
    EXPECT_TRUE(Manager().CurrentOutcomeJoinRequests.contains("c1"));
    EXPECT_FALSE(Manager().CurrentOutcomeJoinRequests.contains("c2"));
    EXPECT_EQ(ClansHelper::GetOutcomeRequestStatus(
                  session, Manager().Clans.Add(ClanDataResponse::Read(JsonValue::Parse(ClanJson("c2")))).get()),
              ClanRequestStatus::Expired)
        << "the clan is open to a join";
}

TEST_F(ClanSync, AnEmptyClanFromTheServerTakesThePlayerOutOfTheSavedOne) {
    JoinClan("c1", {"u7", "b1"});
    Analytics().SetVar(AnalyticsVar::ClanLeftReason, "kick");
    // An empty object is the server's way to say that the player has no clan.
    server.Reply("community/get", "{}");
    RunFrames(4);
    Manager().RefreshUserClan(false);
    FinishRequests();
    EXPECT_FALSE(State().IsInClan());
    EXPECT_FALSE(State().AwaitLeaveClan);
    EXPECT_THAT(analytics.Values("clanLeave", "clan"), ElementsAre("c1"));
    // A player without a clan is shown clans to join, so the list is asked for as well.
    EXPECT_FALSE(server.Requests("community/list").empty());
}

TEST_F(ClanSync, AFailedRefreshMayBeRepeatedAtOnce) {
    JoinClan("c1");
    RunFrames(4);
    server.ClearRequests();
    server.Status("community/get", 500);
    Manager().RefreshUserClan(true);
    FinishRequests();
    EXPECT_FALSE(Manager().IsLoadingLocker());
    // No time has passed since the failed refresh. Were the wait counted from it, this call would
    // be dropped and the count would stay at one.
    Manager().RefreshUserClan(false);
    FinishRequests();
    EXPECT_EQ(server.Requests("community/get").size(), 2u);
}

TEST_F(ClanSync, AClanArrivingWhileALeaveWaitsIsRefused) {
    JoinClan("c1", {"u7", "b1"});
    RunFrames(4);
    server.ClearRequests();
    // The answer is cut off in the middle, so the leave fails once it is read. Until
    // FinishRequests runs, the leave goes on waiting.
    server.Answer("community/leave", [](const JsonValue&) { return std::string("{"); });
    Manager().LeaveClan();
    ASSERT_TRUE(State().AwaitLeaveClan);
    Heard<ClanJoinedEvent> joined;
    // Hands in the clan as a refresh would, with u7 still in it. While the leave waits, it must
    // neither put the player back nor announce a join.
    Manager().UpdateClanStateWithRemoteState(Manager().Clans.Get("c1"));
    EXPECT_FALSE(State().IsInClan());
    EXPECT_TRUE(joined.empty());

    // The leave's answer is broken: the player is back in the clan.
    ExpectedErrors expected{"response is not json"};
    FinishRequests();
    // The ratings are asked for again after the failed leave.
    EXPECT_FALSE(server.Requests("community/rating").empty());
    EXPECT_EQ(State().ClanId, "c1");
}

// Replies of the server cross the player's own leave or creation of a clan: each of them is held back at the server
// till the test lets it go.
class ClanRace : public ClanSync {
protected:
    // Shared between the test and the server's handler, which wait and open on different threads,
    // so open is read and written under the lock.
    struct Gate {
        std::mutex lock;
        std::condition_variable opened;
        bool open = false;
    };

    // Lets a held reply go before the base fixture is torn down, so that a test that ended early
    // doesn't sit out the handler's ten seconds.
    ~ClanRace() override { Open(); }

    // Gives the method a reply that waits for the gate. The handler holds its own pointer to the
    // gate, so the gate outlives the fixture if the handler is still running. There is one gate
    // for the whole test, and opening it frees whatever was held back.
    void HoldBack(const std::string& method, const std::string& response) {
        server.Answer(method, [gate = _gate, response](const JsonValue&) {
            // The condition is checked under the lock before the wait, so a request that comes
            // after the gate was opened is answered at once.
            std::unique_lock guard(gate->lock);
            // A test that fails before it opens the gate still ends.
            gate->opened.wait_for(guard, std::chrono::seconds(10), [&] { return gate->open; });
            // Answer takes the full text of the response, so the envelope is written here. The
            // timestamp is read after the wait and tells when the reply left, not when it was
            // asked for.
            return R"({"timestamp":)" + std::to_string(ClanServer::Timestamp()) + R"(,"response":)" + response + "}";
        });
    }
    // The flag is set under the lock, so a handler that is just about to wait can't miss the call
    // that wakes it. Nothing closes the gate again.
    void Open() {
        {
            const std::lock_guard guard(_gate->lock);
            _gate->open = true;
        }
        _gate->opened.notify_all();
    }
    /// Runs frames without game time, while a reply is held back, till the condition holds (at most the wall clock's
    /// bound).
    static bool StepUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + WallClockBound;
        // The condition is asked before the first frame, so one that already holds costs no time.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Stage::Step(0);
            // Gives the server's threads time to work between two frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    /// Waits till the game has handled the reply of an own clan refresh, which always asks for the ratings.
    void AwaitRatingsAsked() {
        // The requests must have been cleared before the refresh, or an older request for the
        // ratings would end this wait before the reply was handled.
        ASSERT_TRUE(StepUntil([this] { return !server.Requests("community/rating").empty(); }));
    }

private:
    std::shared_ptr<Gate> _gate = std::make_shared<Gate>();
};

TEST_F(ClanRace, TheOwnClanAnsweredWhileTheLeaveWaitsKeepsThePlayerOutQuietly) {
    JoinClan("c1", {"u7", "b1"});
    RunFrames(4);
    server.ClearRequests();
    Heard<ClanJoinedEvent> joined;
    server.Reply("community/get", ClanJson("c1", {"u7", "b1"}));
    HoldBack("community/leave", "{}");

    Manager().LeaveClan();
    Manager().RefreshUserClan(false);
    // From here on the game has handled the own clan with u7 in it, while the leave is still held
    // back.
    AwaitRatingsAsked();
    EXPECT_FALSE(State().IsInClan());
    EXPECT_TRUE(State().AwaitLeaveClan);

    Open();
    FinishRequests();
    EXPECT_FALSE(State().IsInClan());
    EXPECT_FALSE(State().AwaitLeaveClan);
    EXPECT_TRUE(joined.empty());
    // One entry: the leave is reported once, although a refresh came in between.
    EXPECT_THAT(analytics.Values("clanLeave", "clan"), ElementsAre("c1"));
}

TEST_F(ClanRace, AnOwnClanAskedForBeforeALeaveAndAnsweredAfterItDoesNotPutThePlayerBack) {
    JoinClan("c1", {"u7", "b1"});
    RunFrames(4);
    server.ClearRequests();
    Heard<ClanJoinedEvent> joined;
    HoldBack("community/get", ClanJson("c1", {"u7", "b1"}));

    Manager().RefreshUserClan(false);
    // The refresh must have reached the server before the leave starts. Otherwise the two could
    // swap, and the test would check another order.
    ASSERT_TRUE(StepUntil([this] { return !server.Requests("community/get").empty(); }));
    Manager().LeaveClan();
    // The leave is settled before the gate opens, so AwaitLeaveClan no longer keeps the old clan
    // out. The game has to know that the refresh was asked for earlier.
    ASSERT_TRUE(StepUntil([this] { return !State().AwaitLeaveClan; }));

    Open();
    AwaitRatingsAsked();
    FinishRequests();
    EXPECT_FALSE(State().IsInClan());
    EXPECT_TRUE(joined.empty());
    EXPECT_THAT(analytics.Values("clanJoin", "clan"), ElementsAre("c1")) << "the first join alone";
}

TEST_F(ClanRace, AnOwnClanAskedForBeforeAKickDoesNotBringTheMemberBack) {
    JoinClan("c1", {"u7", "b1", "b2"});
    RunFrames(4);
    server.ClearRequests();
    HoldBack("community/get", ClanJson("c1", {"u7", "b1", "b2"}));

    Manager().RefreshUserClan(false);
    ASSERT_TRUE(StepUntil([this] { return !server.Requests("community/get").empty(); }));
    Manager().KickClanMember("b1");
    // The test has no flag in the state to wait on for a kick, so it waits until no kick is left
    // among the pending requests.
    ASSERT_TRUE(StepUntil([] {
        const auto pending = Http::PendingUrls();
        return std::ranges::none_of(pending,
                                    [](const auto& url) { return url.find("community/kick") != std::string::npos; });
    }));

    Open();
    AwaitRatingsAsked();
    FinishRequests();
    // The reply that was held back still lists b1, and it is not taken over.
    EXPECT_THAT(State().ClanModel()->Members, ElementsAre("u7", "b2"));

    // A reply asked for after the kick is the server's word again.
    server.Reply("community/get", ClanJson("c1", {"u7", "b1", "b2"}));
    // Gets past the refresh wait, without which the next refresh would be dropped and the members
    // would stay as they are.
    RunFrames(4);
    Manager().RefreshUserClan(false);
    FinishRequests();
    // b1 is back because the server says so: the kick holds off older replies, not later ones.
    EXPECT_THAT(State().ClanModel()->Members, ElementsAre("u7", "b1", "b2"));
}

TEST_F(ClanRace, AnEmptyClanAnsweredWhileACreationWaitsKeepsTheNewClan) {
    ReceiveProfile();
    RunFrames(4);
    server.ClearRequests();
    // Sets the balance to 150, enough for the price of 100.
    Give("ruby", 150 - Count("ruby"));
    Heard<ClanLeftEvent> left;
    server.Reply("community/get", "{}");
    HoldBack("community/create", ClanJson("c77", {"u7"}));

    auto founded = std::make_shared<ClanModel>();
    founded->Id = ClansManager::CreatedClanTempId;
    founded->Name = "Fenwatch";
    Manager().CreateClan(founded);
    Manager().RefreshUserClan(false);
    // The empty answer has been handled by now, while the server still holds the creation back.
    AwaitRatingsAsked();
    // To the server the clan doesn't exist yet, so an empty answer is no sign that the player has
    // lost it.
    EXPECT_EQ(State().ClanId, ClansManager::CreatedClanTempId);
    EXPECT_TRUE(left.empty());

    Open();
    FinishRequests();
    EXPECT_EQ(State().ClanId, "c77");
    EXPECT_FALSE(State().AwaitCreateClan);
    EXPECT_TRUE(left.empty());
    EXPECT_THAT(analytics.Values("clanLeave", "clan"), IsEmpty());
}

TEST_F(ClanRace, AnEmptyClanAskedForBeforeACreationDoesNotTakeTheNewClanAway) {
    ReceiveProfile();
    RunFrames(4);
    server.ClearRequests();
    Give("ruby", 150 - Count("ruby"));
    Heard<ClanLeftEvent> left;
    // The other way round from the test above: the refresh is held back and the creation is
    // answered at once.
    HoldBack("community/get", "{}");
    server.Reply("community/create", ClanJson("c77", {"u7"}));

    Manager().RefreshUserClan(false);
    ASSERT_TRUE(StepUntil([this] { return !server.Requests("community/get").empty(); }));
    auto founded = std::make_shared<ClanModel>();
    founded->Id = ClansManager::CreatedClanTempId;
    founded->Name = "Fenwatch";
    Manager().CreateClan(founded);
    // The creation is confirmed before the old answer is let go, so the waiting flag can't be what
    // keeps the clan.
    ASSERT_TRUE(StepUntil([this] { return !State().AwaitCreateClan; }));
    ASSERT_EQ(State().ClanId, "c77");

    Open();
    AwaitRatingsAsked();
    FinishRequests();
    EXPECT_EQ(State().ClanId, "c77");
    EXPECT_TRUE(left.empty());
    EXPECT_THAT(analytics.Values("clanLeave", "clan"), IsEmpty());
    // 150 - 100: the price was paid once, and the old answer gave nothing back.
    EXPECT_EQ(Count("ruby"), 50);
}

TEST_F(ClanSync, AnEqualMemberCountAddsTheOwnClanToTheRatingsWithoutAsking) {
    JoinClan("c1", {"u7", "b1"});
    server.Reply("community/rating", R"({"communities":[)" + ClanJson("r1") + "]}");
    RunFrames(4);
    Manager().RefreshClansRatings();
    FinishRequests();
    server.ClearRequests();
    // Takes the own clan out of one rating by hand, so that its return can be seen below.
    Manager().ClanRatings.at(ClanRatingType::World).ClanIds.erase("c1");

    // With the refresh wait over, a missing request means that none was wanted and not that one
    // was held back.
    RunFrames(4);
    // The clan handed in is the one already held, with the same two members. So the game puts it
    // into the ratings it has and doesn't ask for them again.
    Manager().UpdateClanStateWithRemoteState(Manager().Clans.Get("c1"));
    FinishRequests();
    EXPECT_TRUE(server.Requests("community/rating").empty());
    EXPECT_TRUE(Manager().ClanRatings.at(ClanRatingType::World).ClanIds.contains("c1"));
}

}  // namespace
}  // namespace Kavro

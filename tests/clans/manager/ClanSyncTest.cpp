#include "clans/ClanTestSupport.h"

namespace Kavro {
namespace {

using namespace testing;

class ClanSync : public ClanTest {
protected:
    void Status(const std::string& requests) {
        server.Reply("community/status", R"({"requests":[)" + requests + "]}");
        RunFrames(4);
        Manager().RefreshOutcomeClanRequests();
        FinishRequests();
    }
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
    server.Reply("community/get", ClanJson("c1", {"u7", "b1"}));
    Status(Request("r1", "c1", ClanRequestStatus::Kicked));
    EXPECT_TRUE(Manager().KickedFromClanNotice());
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(statusChanges.size(), 1u);
    EXPECT_EQ(server.Requests("community/get").size(), 1u);

    Manager().KickedFromClanNoticeSeen();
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
    EXPECT_EQ(statusChanges.size(), 2u);
    EXPECT_EQ(ClansHelper::GetOutcomeRequestStatus(
                  session, Manager().Clans.Add(ClanDataResponse::Read(JsonValue::Parse(ClanJson("c1")))).get()),
              ClanRequestStatus::Expired);
}

TEST_F(ClanSync, AnEmptyClanFromTheServerTakesThePlayerOutOfTheSavedOne) {
    JoinClan("c1", {"u7", "b1"});
    Analytics().SetVar(AnalyticsVar::ClanLeftReason, "kick");
    server.Reply("community/get", "{}");
    RunFrames(4);
    Manager().RefreshUserClan(false);
    FinishRequests();
    EXPECT_FALSE(State().IsInClan());
    EXPECT_FALSE(State().AwaitLeaveClan);
    EXPECT_THAT(analytics.Values("clanLeave", "clan"), ElementsAre("c1"));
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
    Manager().RefreshUserClan(false);
    FinishRequests();
    EXPECT_EQ(server.Requests("community/get").size(), 2u);
}

TEST_F(ClanSync, AClanArrivingWhileALeaveWaitsIsRefused) {
    JoinClan("c1", {"u7", "b1"});
    server.Answer("community/leave", [](const JsonValue&) { return std::string("{"); });
    Manager().LeaveClan();
    ASSERT_TRUE(State().AwaitLeaveClan);
    ExpectedErrors expected{"Tried to Execute command with failed preconditions", "response is not json"};
    Manager().UpdateClanStateWithRemoteState(Manager().Clans.Get("c1"));
    EXPECT_FALSE(State().IsInClan());
    FinishRequests();
}

TEST_F(ClanSync, AnEqualMemberCountAddsTheOwnClanToTheRatingsWithoutAsking) {
    JoinClan("c1", {"u7", "b1"});
    server.Reply("community/rating", R"({"communities":[)" + ClanJson("r1") + "]}");
    RunFrames(4);
    Manager().RefreshClansRatings();
    FinishRequests();
    server.ClearRequests();
    Manager().ClanRatings.at(ClanRatingType::World).ClanIds.erase("c1");

    RunFrames(4);
    Manager().UpdateClanStateWithRemoteState(Manager().Clans.Get("c1"));
    FinishRequests();
    EXPECT_TRUE(server.Requests("community/rating").empty());
    EXPECT_TRUE(Manager().ClanRatings.at(ClanRatingType::World).ClanIds.contains("c1"));
}

}  // namespace
}  // namespace Kavro

/*
 * Drives the clan manager against a scripted server and checks the requests sent, the state, the
 * events and the analytics. A test sets the server's replies, calls the manager, looks at what
 * changed at once, and then lets FinishRequests bring the answers in. Creating and leaving change
 * the state before the server has answered, and a refusal takes that change back. A profile has to
 * be received first, through ReceiveProfile or JoinClan, and tests that refresh run four seconds
 * of frames to get past the three-second wait between refreshes.
 */
#include "clans/ClanTestSupport.h"
#include "shop/ShopEvents.h"

namespace Kavro {
namespace {

using namespace testing;

class ClanOperations : public ClanTest {
protected:
    // Joins ready JSON texts as they are, with a comma before each one but the first. No clans
    // give an empty array.
    static std::string List(const std::vector<std::string>& clans) {
        std::string json = R"({"communities":[)";
        for (std::size_t i = 0; i < clans.size(); ++i) json += (i ? "," : "") + clans[i];
        return json + "]}";
    }

    // The clan as the player fills it in, under the temporary id it keeps until the server names
    // it. The description holds markup so that a test can see it reach the server unchanged.
    std::shared_ptr<ClanModel> LocalClan() {
        auto model = std::make_shared<ClanModel>();
        model->Id = ClansManager::CreatedClanTempId;
        model->Name = "Fenwatch";
        model->Description = "<i>all</i> welcome";
        model->LogoId = 12;
        model->MinLevel = 5;
        return model;
    }

    SentAnalytics analytics;
};

TEST_F(ClanOperations, ACreationThatTheServerRefusesGivesTheRubiesBack) {
    ReceiveProfile();
    // Sets the balance to exactly 150, so the price shows as 50 and the refund as 150 again.
    Give("ruby", 150 - Count("ruby"));
    server.Reply("community/create", R"({"error":{"category":"name","message":"taken"}})");
    ExpectedErrors expected{"'community/create' error: 'name' - 'taken'"};
    Heard<ClanRequestErrorEvent> errors;

    Manager().CreateClan(LocalClan());
    // No frame has run yet: the payment and the temporary clan come from the call itself and not
    // from the server's answer.
    EXPECT_EQ(Count("ruby"), 50) << "paid at once";
    EXPECT_EQ(State().ClanId, ClansManager::CreatedClanTempId);
    const auto sent = server.Requests("community/create");
    FinishRequests();
    ASSERT_EQ(server.Requests("community/create").size(), 1u);
    // The whole body is compared, so a field too many fails as well. The temporary id is not among
    // the fields sent.
    EXPECT_EQ(
        server.Requests("community/create")[0].body,
        JsonValue::Parse(
            R"({"name":"Fenwatch","description":"<i>all</i> welcome","logo":12,"min_level":5,"is_private":false})"));
    EXPECT_EQ(Count("ruby"), 150);
    EXPECT_FALSE(State().IsInClan());
    EXPECT_FALSE(State().AwaitCreateClan);
    ASSERT_EQ(errors.size(), 1u);
    // The server did answer, though with an error, so this must not be shown as a lost connection.
    EXPECT_FALSE(errors[0].IsConnectionError);
}

TEST_F(ClanOperations, ACreationWithoutRubiesOpensTheBankAndGoesOnAfterAPurchase) {
    ReceiveProfile();
    // Taking away the player's own balance leaves exactly zero.
    Give("ruby", -Count("ruby"));
    server.Reply("community/create", ClanJson("c77", {"u7"}));
    Heard<OpenBankClickedEvent> bank;

    Manager().CreateClan(LocalClan());
    ASSERT_EQ(bank.size(), 1u);
    EXPECT_EQ(analytics.GetVarString(AnalyticsVar::BankPopupSource), "clan");
    EXPECT_TRUE(server.Requests("community/create").empty());

    // The rubies are added by hand, because the callback just tells that the purchase is done. It
    // then goes on with the clan from the first call, and 120 - 100 leaves 20.
    Give("ruby", 120);
    bank[0].Completed(true);
    FinishRequests();
    EXPECT_EQ(State().ClanId, "c77");
    EXPECT_EQ(Count("ruby"), 20);
    EXPECT_THAT(analytics.Values("clanCreate", "clan"), ElementsAre("c77"));
}

TEST_F(ClanOperations, AJoinThatWaitsForTheLeaderLeavesAProvisionalRequest) {
    ReceiveProfile();
    // The third argument of ClanJson goes into the object as raw text, which is why it starts with
    // a comma.
    auto clan =
        Manager().Clans.Add(ClanDataResponse::Read(JsonValue::Parse(ClanJson("c3", {}, R"(,"is_private":true)"))));
    server.Reply("community/join", R"({"request":"r1","status":0})");
    std::vector<std::string> order;
    Heard<ClanRequestStatusChangedEvent> status;
    Heard<ClanJoinPendingEvent> pending;

    Manager().JoinClan(clan);
    // The locker stands and the request is reported before the server has answered.
    EXPECT_TRUE(Manager().IsLoadingLocker());
    EXPECT_THAT(analytics.Values("clanSendRequest", "clan"), ElementsAre("c3"));
    FinishRequests();
    EXPECT_FALSE(Manager().IsLoadingLocker());
    ASSERT_TRUE(Manager().CurrentOutcomeJoinRequests.contains("c3"));
    const auto& request = *Manager().CurrentOutcomeJoinRequests.at("c3");
    // The request is kept under a temporary id and not under the reply's r1. The reply has no
    // expiry either, so the lifetime is a fixed 10'800'000 from its creation.
    EXPECT_EQ(request.Id, "tempClientId");
    EXPECT_EQ(request.ExpiredAt - request.CreatedAt, 10'800'000);
    EXPECT_GE(status.size(), 1u);
    EXPECT_EQ(pending.size(), 1u);
    EXPECT_FALSE(State().IsInClan()) << "the server lets the player in";
}

// A status the game does not name would hold the clan closed with no reason shown for the request's lifetime.
TEST_F(ClanOperations, AJoinAnsweredWithAnUnknownStatusCostsOnlyThatRequest) {
    ReceiveProfile();
    auto clan =
        Manager().Clans.Add(ClanDataResponse::Read(JsonValue::Parse(ClanJson("c3", {}, R"(,"is_private":true)"))));
    // Lets the refresh wait run out. Otherwise the look at the own clan after the failed join
    // could be held back and the count below would miss it.
    RunFrames(4);
    server.Reply("community/join", R"({"request":"r1","status":77})");
    server.Reply("community/get", "{}");
    Heard<ClanJoinPendingEvent> pending;
    {
        ExpectedErrors expected{"The join of clan c3 came back with the unknown status 77"};
        Manager().JoinClan(clan);
        FinishRequests();
    }
    EXPECT_FALSE(Manager().IsLoadingLocker());
    EXPECT_FALSE(Manager().CurrentOutcomeJoinRequests.contains("c3"));
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(server.Requests("community/get").size(), 1u) << "the own clan is looked at as after a failed join";
    EXPECT_FALSE(State().IsInClan());

    // With no request held for the clan, the helper answers Expired, and that status leaves the
    // clan open.
    EXPECT_EQ(ClansHelper::GetOutcomeRequestStatus(session, clan.get()), ClanRequestStatus::Expired)
        << "the clan is open to the next try";
}

TEST_F(ClanOperations, AnAcceptedJoinShowsTheClanAlsoRightAfterALookThatFoundNone) {
    ReceiveProfile();
    RunFrames(4);
    // This look finds no clan and starts the refresh wait anew. The accepted join below has to ask
    // for the clan in spite of that wait.
    Manager().RefreshUserClan(false);
    FinishRequests();
    ASSERT_FALSE(State().IsInClan());

    auto clan = Manager().Clans.Add(ClanDataResponse::Read(JsonValue::Parse(ClanJson("c3", {"b1"}))));
    server.Reply("community/join", R"({"status":1})");
    // The answer to the join carries a status and no clan, so the clan with u7 in it has to come
    // from this second request.
    server.Reply("community/get", ClanJson("c3", {"b1", "u7"}));
    Manager().JoinClan(clan);
    FinishRequests();
    EXPECT_EQ(State().ClanId, "c3");
    EXPECT_FALSE(Manager().IsLoadingLocker());
}

TEST_F(ClanOperations, LeavingAsTheLastMemberDisbandsAndAFailedLeaveReturns) {
    // u7 is the one member, so leaving also closes the clan.
    JoinClan("c1", {"u7"});
    server.Status("community/leave", 500);
    Manager().LeaveClan();
    // The clan is marked as gone before the answer. The failure must undo this mark along with the
    // leave, or a clan the player is still in would count as disbanded.
    EXPECT_TRUE(Manager().LeftAndDisbandedClansCache.contains("c1"));
    EXPECT_FALSE(State().IsInClan());
    FinishRequests();
    EXPECT_FALSE(Manager().LeftAndDisbandedClansCache.contains("c1"));
    EXPECT_EQ(State().ClanId, "c1");
    EXPECT_FALSE(State().AwaitLeaveClan);

    // Status 0 lifts the forced 500, so that the reply below is used.
    server.Status("community/leave", 0);
    server.Reply("community/leave", "{}");
    Manager().LeaveClan();
    FinishRequests();
    EXPECT_FALSE(State().IsInClan());
    // Two leaves were tried and one is reported: the failed one sends no analytics.
    EXPECT_THAT(analytics.Values("clanLeave", "reason"), ElementsAre("leave"));
    EXPECT_THAT(analytics.Values("clanClose", "clan"), ElementsAre("c1"));
}

TEST_F(ClanOperations, RefreshesWaitThreeSecondsOfTheServersClock) {
    ReceiveProfile();
    RunFrames(4);
    server.ClearRequests();
    Manager().RefreshClansRatings();
    // One millisecond short of the three seconds, so the second call is dropped and the two
    // requests both belong to the first.
    TestClock().Skip(std::chrono::milliseconds(2999));
    Manager().RefreshClansRatings();
    FinishRequests();
    EXPECT_EQ(server.Requests("community/rating").size(), 2u) << "one per list";
    // One list is asked with local set and the other without. Their order is left open.
    EXPECT_FALSE(server.Requests("community/rating")[0].body["local"].AsBool() ==
                 server.Requests("community/rating")[1].body["local"].AsBool());

    Manager().RefreshClansList();
    Manager().RefreshClansList();
    FinishRequests();
    EXPECT_EQ(server.Requests("community/list").size(), 1u);
}

TEST_F(ClanOperations, TheClansToJoinKeepTheServersOrderOnceEach) {
    ReceiveProfile();
    RunFrames(4);
    // zz comes twice and the ids are not in alphabetical order, so both sorting and a kept
    // duplicate would show.
    server.Reply("community/list", List({ClanJson("zz"), ClanJson("aa"), ClanJson("zz"), ClanJson("mm")}));
    TestClock().Skip(std::chrono::seconds(5));
    Manager().RefreshClansList();
    FinishRequests();
    EXPECT_THAT(Manager().ClansList, ElementsAre("zz", "aa", "mm"));
}

TEST_F(ClanOperations, TheOwnClanIsInEveryRating) {
    JoinClan("c1", {"u7", "b1"});
    // Neither rating from the server holds c1, so its place in both comes from the manager.
    server.Reply("community/rating", List({ClanJson("r1"), ClanJson("r2")}));
    Heard<ClanRatingReceivedEvent> ratings;
    RunFrames(4);
    Manager().RefreshClansRatings();
    FinishRequests();
    ASSERT_EQ(Manager().ClanRatings.size(), 2u);
    for (const auto& [type, rating] : Manager().ClanRatings)
        EXPECT_THAT(rating.ClanIds, UnorderedElementsAre("r1", "r2", "c1")) << EnumName(type);
    EXPECT_GE(ratings.size(), 4u);
}

TEST_F(ClanOperations, MembersAreAskedOnlyWhenOutdatedAndOnce) {
    ReceiveProfile();
    auto clan = Manager().Clans.Add(ClanDataResponse::Read(JsonValue::Parse(ClanJson("c5"))));
    server.Reply("community/members", List({ClanJson("c5", {"m1", "m2"})}));
    Heard<ClanMembersReceivedEvent> received;
    Manager().GetClanMembers(clan);
    // The first request is still on its way, and this call must not send a second one.
    Manager().GetClanMembers(clan);
    FinishRequests();
    EXPECT_EQ(server.Requests("community/members").size(), 1u);
    EXPECT_THAT(clan->Members, ElementsAre("m1", "m2"));
    EXPECT_FALSE(clan->MembersDataOutdated);
    // The members are up to date now, so this call sends nothing and doesn't announce them again
    // either.
    Manager().GetClanMembers(clan);
    FinishRequests();
    EXPECT_EQ(server.Requests("community/members").size(), 1u);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].ClanId, "c5");
}

TEST_F(ClanOperations, TheLoadingLockerLiftsItselfAfterThirtySeconds) {
    Manager().ShowLoadingLocker();
    // Showing the locker twice doesn't stack: one lapse of thirty seconds lifts it.
    Manager().ShowLoadingLocker();
    EXPECT_TRUE(Manager().IsLoadingLocker());
    TestClock().Skip(std::chrono::milliseconds(30'001));
    EXPECT_FALSE(Manager().IsLoadingLocker());
    // An answer may come after the locker has lifted itself, so hiding it once more must change
    // nothing.
    Manager().HideLoadingLocker();
    EXPECT_FALSE(Manager().IsLoadingLocker());
}

}  // namespace
}  // namespace Kavro

// The values that have a meaning of their own in the clan server's replies (an expired request, a time that never
// comes, a change time that any other replaces) reach the game as a real server sends them, with no line of error.
#include "clans/ClanTestSupport.h"
#include "town/screen/TownState.h"

namespace Kavro {
namespace {

using namespace testing;

class ClanReplies : public ClanTest {
protected:
    std::int64_t Later() { return ClanServer::Timestamp() + 3'600'000; }
    std::string Now() { return std::to_string(ClanServer::Timestamp()); }

    std::shared_ptr<ClanOutcomeRequestModel> Request(const std::string& clanId) {
        const auto found = Manager().CurrentOutcomeJoinRequests.find(clanId);
        return found == Manager().CurrentOutcomeJoinRequests.end() ? nullptr : found->second;
    }
};

TEST_F(ClanReplies, HistoryEntriesThatNeverExpireOrHaveExpiredAreRead) {
    JoinClan("c1", {"u7", "b1"});
    const auto town = std::make_shared<TownState>(session, nullptr, false);
    GlobalEventManager::Publish(OnGameStateEnterEvent{town.get()});
    struct Case {
        std::string json;
        std::string id;
        bool shown;
    };
    const std::string at = R"(,"created_at":)" + Now();
    const Case cases[] = {
        {R"({"type":0,"id":"m1","user":"b1","text":"hi","expire_after":-1)" + at + "}", "m1", true},
        {R"({"type":0,"id":"m2","user":"b1","text":"hi","expire_after":0)" + at + "}", "m2", true},
        {R"({"type":1,"id":"j1","status":0,"expire_after":-1,"user":{"id":"b9","updated_at":-1})" + at + "}", "j1",
         true},
        // An expired request to join is read, and the chat lets it go as it does every one that is not pending.
        {R"({"type":1,"id":"j2","status":-1,"expire_after":)" + std::to_string(Later()) + R"(,"user":{"id":"b8"})" +
             at + "}",
         "j2", false},
        {R"({"type":2,"id":"s1","status":0,"updated_at":-1,"expire_after":-1,"user":{"id":"b1"})" + at + "}", "s1",
         true},
        {R"({"type":5,"id":"r1","name":"Newer","expire_after":-1)" + at + "}", "r1", true},
        // A change of the clan shows no line: it goes to the clan.
        {R"({"type":4,"id":"u1","community":{"id":"c1","updated_at":-1,"name":"Renamed","logo":3})" + at + "}", "u1",
         false},
        // A request for lives that takes no answers: the chat drops it on arrival.
        {R"({"type":3,"id":"l1","user":"b1","respond_until":-1,"expire_after":-1,"responses":[])" + at + "}", "l1",
         false},
    };
    std::string history;
    for (const Case& entry : cases) history += (history.empty() ? "" : ",") + entry.json;
    server.Reply("chat/history", R"({"history":[)" + history + "]}");
    RunFrames(4);
    Manager().RefreshClanHistory();
    FinishRequests();

    for (const Case& entry : cases) {
        const auto found = Manager().ChatHistoryEntries.find(entry.id);
        EXPECT_EQ(found != Manager().ChatHistoryEntries.end(), entry.shown) << entry.json;
        if (found != Manager().ChatHistoryEntries.end()) {
            EXPECT_EQ(found->second->ExpiredAt, BaseHistoryEntryModel::Never) << entry.json;
        }
    }
    EXPECT_TRUE(Manager().Members.Get("b8")) << "the member of the expired request is known";
    EXPECT_EQ(Manager().Clans.Get("c1")->Name, "Renamed");
}

TEST_F(ClanReplies, JoinRequestsThatExpiredOrNeverExpireAreHeld) {
    ReceiveProfile();
    server.Reply("community/status",
                 R"({"requests":[{"id":"q1","community":"c1","type":-1,"created_at":5,"expire_after":)" +
                     std::to_string(Later()) +
                     R"(},{"id":"q2","community":"c2","type":0,"expire_after":-1,"updated_at":-1},)"
                     R"({"id":"q3","community":"c3","type":2,"expire_after":0}]})");
    RunFrames(4);
    Manager().RefreshOutcomeClanRequests();
    FinishRequests();

    const std::pair<std::string, ClanRequestStatus> held[] = {
        {"c1", ClanRequestStatus::Expired}, {"c2", ClanRequestStatus::Pending}, {"c3", ClanRequestStatus::Declined}};
    for (const auto& [clanId, status] : held) {
        const auto request = Request(clanId);
        ASSERT_TRUE(request) << clanId;
        EXPECT_EQ(request->GetActualStatus(ClanServer::Timestamp() + 86'400'000), status) << clanId;
    }
    EXPECT_EQ(Request("c2")->ExpiredAt, BaseHistoryEntryModel::Never);
}

TEST_F(ClanReplies, AJoinAnsweredAsExpiredLeavesTheClanOpen) {
    ReceiveProfile();
    auto clan =
        Manager().Clans.Add(ClanDataResponse::Read(JsonValue::Parse(ClanJson("c3", {}, R"(,"is_private":true)"))));
    server.Reply("community/join", R"({"request":"r1","status":-1})");
    Manager().JoinClan(clan);
    FinishRequests();
    EXPECT_FALSE(Manager().IsLoadingLocker());
    ASSERT_TRUE(Request("c3"));
    EXPECT_EQ(Request("c3")->Status, ClanRequestStatus::Expired);
    EXPECT_EQ(ClansHelper::GetOutcomeRequestStatus(session, clan.get()), ClanRequestStatus::Expired);
}

// A change time of 0 or below is always taken, in the player's profile, their clan and its members alike.
TEST_F(ClanReplies, AChangeTimeBelowZeroReplacesWhatIsHeld) {
    ReceiveProfile(ClanJson("c1", {"u7"}, R"(,"updated_at":500)"));
    ASSERT_TRUE(State().IsInClan());
    server.Reply("community/get", R"({"id":"c1","owner":"u7","name":"Renamed","logo":4,"updated_at":-1,)"
                                  R"("members":[{"id":"u7","level":2,"updated_at":-1}]})");
    RunFrames(4);
    Manager().RefreshUserClan(false);
    FinishRequests();
    EXPECT_EQ(Manager().Clans.Get("c1")->Name, "Renamed");
    EXPECT_EQ(Manager().Members.Get("u7")->Level, 2);
}

}  // namespace
}  // namespace Kavro

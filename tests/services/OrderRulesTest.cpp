// The rules of order that the services keep, each from both sides: a board keeps a player's best score whether a
// later join sends a lower or a higher one, and a clan whose leader leaves is led by its longest-standing member,
// however recently that member changed its profile.

#include <nlohmann/json.hpp>

#include "ServicesFixture.h"

namespace Kavro::Services {
namespace {

using Json = nlohmann::json;
using OrderRulesTest = ServicesTest;

Json Insert(const httplib::Client& client, const std::string& user, int score) {
    const auto reply = const_cast<httplib::Client&>(client).Get("/leaderboards",
                                                                httplib::Params{{"method", "insertScore"},
                                                                                {"sn", "an"},
                                                                                {"userID", user},
                                                                                {"name", "Me"},
                                                                                {"photoURL", ""},
                                                                                {"offerID", "colors_1"},
                                                                                {"avgSpent", "0"},
                                                                                {"lastMonthVisits", "3"},
                                                                                {"regDate", "1767000000"},
                                                                                {"league", "0"},
                                                                                {"score", std::to_string(score)},
                                                                                {"avatarID", "3"},
                                                                                {"avgLevelWins", "2.5"}},
                                                                httplib::Headers{});
    EXPECT_EQ(reply->status, 200) << reply->body;
    return Json::parse(reply->body);
}

// The player's own row of the board that an insert answers.
int64_t OwnScore(const Json& inserted) {
    const Json board = Json::parse(inserted["data"].get<std::string>());
    return board["leaderboard"][board["index"].get<int>()]["score"].get<int64_t>();
}

TEST_F(OrderRulesTest, AJoinSentAgainKeepsThePlayersBestScore) {
    const auto client = Client();
    EXPECT_EQ(OwnScore(Insert(client, "alice", 40)), 40);
    EXPECT_EQ(OwnScore(Insert(client, "alice", 10)), 40);
    EXPECT_EQ(OwnScore(Insert(client, "alice", 70)), 70);
    EXPECT_EQ(OwnScore(Insert(client, "alice", 0)), 70);
    EXPECT_EQ(Rows("SELECT score FROM leaderboard_players WHERE user_id = 'alice'").at(0).at(0), DbValue(int64_t{70}));
}

Json Call(const httplib::Client& client, const std::string& method, const std::string& user, const Json& body) {
    const auto reply = const_cast<httplib::Client&>(client).Post(
        "/clans/" + method + "?user=" + user + "&v=1&version=1.0&velqor=true", body.dump(), "application/json");
    if (!reply) return Json::object({{"error", "no answer"}});
    EXPECT_EQ(reply->status, 200) << reply->body;
    const Json response = Json::parse(reply->body)["response"];
    EXPECT_FALSE(response.contains("error")) << method << ": " << response.dump();
    return response;
}

// The game sends its player's profile at every start and after every level it wins.
void SendProfile(const httplib::Client& client, const std::string& id, int level) {
    Call(client, "profile/edit", id, {{"name", id}, {"level", level}, {"query", true}});
}

TEST_F(OrderRulesTest, ALeaderWhoLeavesIsFollowedByTheLongestStandingMember) {
    const auto client = Client();
    // Each case: who joins the leader's clan (true) or leaves it (false), in turn, and who leads once the leader goes.
    struct Case {
        const char* Name;
        std::vector<std::pair<std::string, bool>> Steps;
        std::string Next;
    };
    const Case cases[] = {
        {"two members", {{"ana", true}, {"bea", true}}, "ana"},
        {"the first left before", {{"ana", true}, {"bea", true}, {"cid", true}, {"ana", false}}, "bea"},
        {"one who came back stands anew", {{"ana", true}, {"bea", true}, {"ana", false}, {"ana", true}}, "bea"},
    };
    int clans = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string suffix = "-" + std::to_string(++clans);
        const std::string lead = "lead" + suffix;
        SendProfile(client, lead, 50);
        const std::string clan =
            Call(client, "community/create", lead, {{"name", "Ferry Folk" + suffix}, {"is_private", true}})["id"];
        // The members, the longest-standing first.
        std::vector<std::string> members;
        for (const auto& [who, joins] : test.Steps) {
            const std::string id = who + suffix;
            _now += 60'000;
            std::erase(members, id);
            if (joins) {
                SendProfile(client, id, 50);
                const std::string asked = Call(client, "community/join", id, {{"community", clan}})["request"];
                Call(client, "community/accept", lead, {{"request", asked}});
                members.push_back(id);
            } else {
                Call(client, "community/leave", id, Json::object());
            }
        }
        // Everyone plays on, the longest-standing last: what each sends of its profile changes nothing of its place.
        for (auto member = members.rbegin(); member != members.rend(); ++member) {
            _now += 60'000;
            SendProfile(client, *member, 51);
        }

        _now += 60'000;
        Call(client, "community/leave", lead, Json::object());
        EXPECT_EQ(Call(client, "community/get", members.front(), Json::object())["owner"], test.Next + suffix);
    }
}

// The clans of an earlier build, which kept no moment of joining, still read, and a member's last change stands for it.
TEST_F(OrderRulesTest, TheMembersOfAClanOfAnEarlierBuildStillStandInTheOrderItKnew) {
    const auto client = Client();
    SendProfile(client, "lead", 50);
    const std::string clan =
        Call(client, "community/create", "lead", {{"name", "Old Quay"}, {"is_private", true}})["id"];
    for (const char* id : {"ana", "bea"}) {
        _now += 60'000;
        SendProfile(client, id, 50);
        Call(client, "community/accept", "lead",
             {{"request", Call(client, "community/join", id, {{"community", clan}})["request"]}});
    }
    _services->Stop();
    Database(_folder / "data" / LocalServices::DatabaseFileName)
        .Execute("ALTER TABLE clan_profiles DROP COLUMN joined_at");
    _services->Start();

    _now += 60'000;
    Call(Client(), "community/leave", "lead", Json::object());
    EXPECT_EQ(Call(Client(), "community/get", "bea", Json::object())["owner"], "ana");
    EXPECT_EQ(Rows("SELECT joined_at FROM clan_profiles WHERE profile_id = 'bea'").at(0).at(0),
              DbValue(int64_t{Start + 120'000}));
}

}  // namespace
}  // namespace Kavro::Services

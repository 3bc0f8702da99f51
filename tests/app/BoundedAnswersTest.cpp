// What the services answer once one client has filled a shared thing to its bounds, read as the game reads it: the
// history of a clan flooded with join requests of made-up profiles, and a board of the longest rows, each within what
// the game takes in one reply and read without an error line.

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "clans/models/ClanRepositories.h"
#include "clans/network/ClanResponses.h"
#include "core/json/JsonValue.h"
#include "core/time/TimeHelper.h"
#include "platform/network/Http.h"
#include "services/Database.h"
#include "services/Endpoints.h"
#include "services/Services.h"
#include "tournaments/LeaderBoardData.h"

namespace Kavro {
namespace {

using Json = nlohmann::json;

// Gives each test its own LocalServices in a temporary folder, which the tests reach over real
// HTTP. A test may also open the database file under the folder's data directory, to set up rows
// that a request could not carry.
class BoundedAnswers : public testing::Test {
protected:
    BoundedAnswers() {
        // The process id and the test's name keep the folders of tests running side by side apart.
        // Whatever an earlier process with the same id left there is removed first, so the
        // services start with no data.
        _folder =
            std::filesystem::temp_directory_path() / ("bounded-answers-" + std::to_string(getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder / "content/bundles");
        std::ofstream(_folder / "calendar.json") << R"({"entries": []})";
        // Port 0 lets the system pick a free port, which is why Client() asks the services for
        // theirs. The clock is handed over in milliseconds, hence the seconds times 1000.
        _services = std::make_unique<Services::LocalServices>(
            Services::ServicesOptions{.DataDir = _folder / "data",
                                      .ContentDir = _folder / "content",
                                      .CalendarFile = _folder / "calendar.json",
                                      .Port = 0,
                                      .PushPort = -1,
                                      .Now = [] { return TimeHelper::NowTotalSeconds() * 1000; }});
        _services->Start();
    }
    ~BoundedAnswers() override {
        // The services go before their folder: members are destroyed only after this body, so
        // without the reset the files would be deleted under running services.
        _services.reset();
        std::filesystem::remove_all(_folder);
    }

    httplib::Client Client() const { return httplib::Client("127.0.0.1", _services->Port()); }
    // Posts one clan method as the given user and returns the whole reply, whose payload the
    // caller takes from "response". A refused call is reported but does not end the test; with no
    // reply at all the result is a null Json.
    Json Clan(const std::string& method, const std::string& user, const Json& body) const {
        const auto reply = Client().Post("/clans/" + method + "?user=" + user, body.dump(), "application/json");
        EXPECT_TRUE(reply && reply->status == 200) << method;
        return reply ? Json::parse(reply->body) : Json();
    }

    std::filesystem::path _folder;
    std::unique_ptr<Services::LocalServices> _services;
};

// The longest text of a field, in characters that take four bytes each.
std::string Longest(int characters) {
    std::string text;
    // One character of four UTF-8 bytes, so Longest(20) is 80 bytes and Longest(2048) is 8192.
    for (int i = 0; i < characters; ++i) text += "\xF0\x9F\x98\x80";
    return text;
}

TEST_F(BoundedAnswers, AFloodedClansHistoryIsReadWholeWithTheLeadersChat) {
    Clan("profile/edit", "lead", {{"name", "Lead"}, {"level", 50}});
    const std::string clan =
        Clan("community/create", "lead", {{"name", "Harbour"}, {"is_private", true}})["response"]["id"];
    // Posted before the 300 requests, so a history that kept just the latest entries of all kinds
    // would lose it; the last check looks for this text.
    Clan("chat/post", "lead", {{"text", "before the flood"}});
    for (int i = 0; i < 300; ++i) {
        const std::string id = "made-up-" + std::to_string(i);
        // The avatars alone come to 300 times 8192 bytes, about 2.4 MB, so the size check below
        // fails if the history repeats them all.
        Clan("profile/edit", id, {{"name", Longest(20)}, {"level", 50}, {"avatar", Longest(2048)}});
        Clan("community/join", id, {{"community", clan}});
    }

    const auto reply = Client().Post("/clans/chat/history?user=lead", R"({"since": 0})", "application/json");
    ASSERT_TRUE(reply);
    EXPECT_LT(reply->body.size(), HttpRequest().sizeLimit / 8);
    const JsonValue envelope = JsonValue::Parse(reply->body);
    const ClanHistoryResponse history = ClanHistoryResponse::Read(*envelope.Find("response"));
    MembersRepository members;
    ClansRepository clans(members);
    const auto entries = history.ToHistoryEntries(clans, members);
    ASSERT_TRUE(history.History);
    // Equal counts mean that the reader turned each history item into an entry and dropped none.
    EXPECT_EQ(entries.size(), history.History->size());
    EXPECT_LE(entries.size(), 4u * 100 + 1);
    EXPECT_NE(reply->body.find("before the flood"), std::string::npos);
}

TEST_F(BoundedAnswers, ABoardOfTheLongestRowsIsReadWithThePlayersOwnRow) {
    // Sends a score of zero for the user and returns the reply, which carries the board. The first
    // call creates the row that the others are copied from, the second reads the filled board.
    const auto insert = [&](const std::string& user) {
        httplib::Params query{{"method", "insertScore"}, {"userID", user}, {"offerID", "t1"},
                              {"league", "0"},           {"score", "0"},   {"name", "Ana"}};
        return Client().Get("/leaderboards", query, httplib::Headers{});
    };
    ASSERT_EQ(insert("u0")->status, 200);
    {
        // The board's other players, as many as it takes, of the longest names and pictures that a row may hold
        // (longer than a query carries them).
        Services::Database db(_folder / "data" / Services::LocalServices::DatabaseFileName);
        // Adds u1 to u999 by copying u0's row, which puts them on the same offer and board and
        // makes 1000 players. Their scores run from 100001 to 100999 against u0's zero, so u0 is
        // last, far outside the 100 rows listed.
        for (int i = 1; i < 1000; ++i)
            db.Run(
                "INSERT INTO leaderboard_players (user_id, offer_id, leaderboard_id, name, photo_url, avatar_id, "
                "score) SELECT ?, offer_id, leaderboard_id, ?, ?, avatar_id, ? FROM leaderboard_players WHERE "
                "user_id = 'u0'",
                {"u" + std::to_string(i), Longest(20), Longest(2048), int64_t{100'000 + i}});
    }
    const auto reply = insert("u0");
    ASSERT_TRUE(reply);
    EXPECT_LT(reply->body.size(), HttpRequest().sizeLimit / 2);
    const TournamentData ids = TournamentData::Parse(reply->body);
    const LeaderBoardData board = ids.GetData();
    ASSERT_TRUE(board.Me);
    // The player's row comes apart from the listed ones and is recognised by the internal id that
    // the same reply names.
    EXPECT_EQ(board.Me->InternalId, std::to_string(ids.InternalUserID()));
    ASSERT_TRUE(board.Leaderboard);
    EXPECT_EQ(board.Leaderboard->size(), 100u);
    ASSERT_TRUE(board.Before);
    EXPECT_EQ(board.Before->size(), 5u);
}

}  // namespace
}  // namespace Kavro

// The stores' ceilings of rows, as well as of bytes, each reached and then passed by one: the log and analytics stores
// and a clan's history of each kind. Reaching one keeps every row; one past it drops the oldest and no more.

#include <fmt/format.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "ServicesFixture.h"

namespace Kavro::Services {
namespace {

class RowCeilingsTest : public ServicesTest {
protected:
    Database Db() const { return Database(_folder / "data" / LocalServices::DatabaseFileName); }

    int64_t Count(const std::string& sql) const { return Integer(Db().Query(sql).at(0).at(0)); }
};

// One of the stores: its ceiling of rows, how a row numbered i is put straight into it, how the game posts row i, and
// how row i is found.
struct KeptStore {
    const char* Table;
    int64_t MostRows;
    const char* Fill;
    std::function<httplib::Result(const httplib::Client&, int64_t)> Post;
    const char* Find;
};

TEST_F(RowCeilingsTest, APostReachesEachStoresCeilingOfRowsAndOnePastItDropsTheOldest) {
    const KeptStore stores[] = {
        {"logs", 200'000, "INSERT INTO logs (received_at, pack) SELECT 0, json_object('indexID', i) FROM numbers",
         [](const httplib::Client& client, int64_t i) {
             return const_cast<httplib::Client&>(client).Post(
                 "/logs/collector", fmt::format(R"([{{"indexID": {}, "log": "a line"}}])", i), "application/json");
         },
         "SELECT count(*) FROM logs WHERE json_extract(pack, '$.indexID') = {}"},
        {"analytics", 1'000'000,
         "INSERT INTO analytics (received_at, event, params) SELECT 0, 'e', json_object('n', CAST(i AS TEXT)) FROM "
         "numbers",
         [](const httplib::Client& client, int64_t i) {
             return const_cast<httplib::Client&>(client).Post(
                 "/analytics/qlvu/user", httplib::Params{{"appName", "qlvu"},
                                                         {"socialId", "device"},
                                                         {"socialNetwork", "an"},
                                                         {"batchParams", fmt::format("n={}#is#table=e", i)},
                                                         {"r", "1"}});
         },
         "SELECT count(*) FROM analytics WHERE json_extract(params, '$.n') = '{}'"},
    };
    const auto client = Client();
    for (const KeptStore& store : stores) {
        SCOPED_TRACE(store.Table);
        // One short of the ceiling, numbered from 1.
        Db().Execute(
            fmt::format("WITH RECURSIVE numbers(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM numbers WHERE i < {}) {}",
                        store.MostRows - 1, store.Fill));
        const auto rows = [&] { return Count(fmt::format("SELECT count(*) FROM {}", store.Table)); };
        const auto kept = [&](int64_t i) { return Count(fmt::format(fmt::runtime(store.Find), i)) == 1; };
        ASSERT_EQ(rows(), store.MostRows - 1);

        // Reaching the ceiling drops nothing.
        ASSERT_EQ(store.Post(client, store.MostRows)->status, 200);
        EXPECT_EQ(rows(), store.MostRows);
        EXPECT_TRUE(kept(1));
        EXPECT_TRUE(kept(store.MostRows));

        // Past it, the oldest goes, and only it.
        ASSERT_EQ(store.Post(client, store.MostRows + 1)->status, 200);
        EXPECT_EQ(rows(), store.MostRows);
        EXPECT_FALSE(kept(1));
        EXPECT_TRUE(kept(2));
        EXPECT_TRUE(kept(store.MostRows + 1));
        EXPECT_EQ(Count(fmt::format("SELECT rows FROM kept_sizes WHERE store = '{}'", store.Table)), store.MostRows);
    }
}

httplib::Result Join(const httplib::Client& client, const std::string& user) {
    return const_cast<httplib::Client&>(client).Get(
        "/leaderboards",
        httplib::Params{
            {"method", "insertScore"}, {"userID", user}, {"offerID", "colors_1"}, {"league", "0"}, {"score", "0"}},
        httplib::Headers{});
}

// A board takes its 1,000 players beside its 19 opponents: the last of them by its join, and the next is refused.
TEST_F(RowCeilingsTest, ABoardTakesItsLastPlayerAndRefusesTheNext) {
    constexpr int64_t MostPlayers = 1'000;
    const auto client = Client();
    const auto first = Join(client, "player-0");
    ASSERT_EQ(first->status, 200) << first->body;
    const int64_t board = nlohmann::json::parse(first->body)["leaderboardID"].get<int64_t>();
    Db().Execute(fmt::format(
        "WITH RECURSIVE numbers(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM numbers WHERE i < {}) INSERT INTO "
        "leaderboard_players (user_id, offer_id, leaderboard_id, name, photo_url, avatar_id, score) SELECT 'player-' "
        "|| i, 'colors_1', {}, 'Me', '', '3', 0 FROM numbers",
        MostPlayers - 2, board));
    const auto players = [&] {
        return Count(fmt::format("SELECT count(*) FROM leaderboard_players WHERE leaderboard_id = {}", board));
    };
    ASSERT_EQ(players(), MostPlayers - 1);

    const auto last = Join(client, "the-last");
    ASSERT_EQ(last->status, 200) << last->body;
    EXPECT_EQ(nlohmann::json::parse(nlohmann::json::parse(last->body)["data"].get<std::string>())["leaderboard"].size(),
              static_cast<std::size_t>(MostPlayers + 19));
    const auto next = Join(client, "one-too-many");
    EXPECT_EQ(next->status, 400) << next->body;
    EXPECT_EQ(players(), MostPlayers);
}

nlohmann::json Clan(const httplib::Client& client, const std::string& method, const std::string& user,
                    const nlohmann::json& body) {
    const auto reply = const_cast<httplib::Client&>(client).Post(
        "/clans/" + method + "?user=" + user + "&v=1&version=1.0&velqor=true", body.dump(), "application/json");
    if (!reply) return {};
    EXPECT_EQ(reply->status, 200) << reply->body;
    const nlohmann::json response = nlohmann::json::parse(reply->body)["response"];
    EXPECT_FALSE(response.contains("error")) << method << ": " << response.dump();
    return response;
}

// A clan keeps its founding and the newest 100 entries of each kind but its chat (whose lines are tested with the
// clan): comings and goings, and asks to join, whose dropping declines the ask.
TEST_F(RowCeilingsTest, AClanKeepsItsNewestHundredOfEachKindBesideItsFounding) {
    const auto client = Client();
    const auto entries = [&](const std::string& clan, int type) {
        return Db().Query("SELECT entry_id, user FROM clan_history WHERE community = ? AND type = ? ORDER BY entry_id",
                          {clan, int64_t{type}});
    };
    for (const char* who : {"lead", "open", "mover"})
        Clan(client, "profile/edit", who, {{"name", who}, {"level", 50}, {"query", true}});

    // Comings and goings of an open clan: its founding, then 100 more, then one past them.
    const std::string open = Clan(client, "community/create", "open", {{"name", "Open Door"}})["id"];
    for (int i = 0; i < 100; ++i)
        Clan(client, i % 2 == 0 ? "community/join" : "community/leave", "mover", {{"community", open}});
    const auto reached = entries(open, 2);
    ASSERT_EQ(reached.size(), 101u);
    Clan(client, "community/join", "mover", {{"community", open}});
    const auto passed = entries(open, 2);
    ASSERT_EQ(passed.size(), 101u);
    EXPECT_EQ(passed.front(), reached.front());
    EXPECT_EQ(Text(passed.front()[1]), "open");
    EXPECT_EQ(passed[1], reached[2]);

    // Asks to join a private clan: 100 wait, and one more declines the oldest.
    const std::string closed =
        Clan(client, "community/create", "lead", {{"name", "Shut Gate"}, {"is_private", true}})["id"];
    const auto ask = [&](int i) {
        const std::string id = "asker-" + std::to_string(i);
        Clan(client, "profile/edit", id, {{"name", id}, {"level", 50}, {"query", true}});
        Clan(client, "community/join", id, {{"community", closed}});
    };
    const auto waiting = [&] {
        return Integer(
            Db().Query("SELECT count(*) FROM clan_join_requests WHERE community = ? AND status = 0", {closed})
                .at(0)
                .at(0));
    };
    for (int i = 0; i < 100; ++i) ask(i);
    EXPECT_EQ(entries(closed, 1).size(), 100u);
    EXPECT_EQ(waiting(), 100);
    ask(100);
    const auto asks = entries(closed, 1);
    ASSERT_EQ(asks.size(), 100u);
    EXPECT_EQ(Text(asks.front()[1]), "asker-1");
    EXPECT_EQ(Text(asks.back()[1]), "asker-100");
    EXPECT_EQ(waiting(), 100);
}

}  // namespace
}  // namespace Kavro::Services

// The leaderboard server: a join is kept once per player and tournament, a board is the same at one moment and its
// opponents climb as the tournament's time passes, and requests it can't read are refused.

#include <nlohmann/json.hpp>

#include <set>

#include "ServicesFixture.h"
#include "core/StoredFormats.h"
#include "services/Endpoints.h"

namespace Kavro::Services {
namespace {

using Json = nlohmann::ordered_json;
using LeaderboardsTest = ServicesTest;

httplib::Result Get(const httplib::Client& client, const httplib::Params& params) {
    return const_cast<httplib::Client&>(client).Get("/leaderboards", params, httplib::Headers{});
}

Json Answer(const httplib::Client& client, const httplib::Params& params) {
    const auto reply = Get(client, params);
    EXPECT_EQ(reply->status, 200) << reply->body;
    return reply->status == 200 ? Json::parse(reply->body) : Json();
}

Json Insert(const httplib::Client& client, const std::string& user, const std::string& score = "0",
            const std::string& offer = "colors_1") {
    return Answer(client, {{"method", "insertScore"},
                           {"sn", "an"},
                           {"userID", user},
                           {"name", "Me"},
                           {"photoURL", ""},
                           {"offerID", offer},
                           {"avgSpent", "0"},
                           {"lastMonthVisits", "3"},
                           {"regDate", "1767000000"},
                           {"league", "0"},
                           {"score", score},
                           {"avatarID", "3"},
                           {"avgLevelWins", "2.5"}});
}

Json Board(const httplib::Client& client, const Json& ids) {
    return Answer(client, {{"method", "getLeaderboard"},
                           {"internalUserID", std::to_string(ids["internalUserID"].get<int64_t>())},
                           {"leaderboardID", std::to_string(ids["leaderboardID"].get<int64_t>())}});
}

int64_t Total(const Json& board) {
    int64_t total = 0;
    for (const Json& row : board["leaderboard"]) total += row["score"].get<int64_t>();
    return total;
}

// The player's friends on the social network's stand-in race on every board, below its best opponent; a friend of
// another network, and a player who names none, get no friends' rows.
TEST_F(LeaderboardsTest, TheStandInsFriendsThatThePlayerNamesRaceAsFriends) {
    const auto client = Client();
    const Json ids = Insert(client, "u1");
    _now += 3 * Day;
    const auto friends = [&](const std::string& named) {
        httplib::Params params{{"method", "getLeaderboard"},
                               {"internalUserID", std::to_string(ids["internalUserID"].get<int64_t>())},
                               {"leaderboardID", std::to_string(ids["leaderboardID"].get<int64_t>())}};
        if (!named.empty()) params.emplace("fbFriendsIds", named);
        return Answer(client, params);
    };
    EXPECT_TRUE(friends("")["fb_app_friends"].empty());
    const Json board = friends("someone,local-friend-2,local-friend-1");
    const Json& rows = board["fb_app_friends"];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["name"], "Hazel");
    EXPECT_EQ(rows[1]["name"], "Otto");
    for (const Json& row : rows) {
        EXPECT_GT(row["score"].get<int64_t>(), 0);
        EXPECT_LT(row["score"].get<int64_t>(), board["leaderboard"][0]["score"].get<int64_t>());
        EXPECT_TRUE(row["photoURL"].get<std::string>().starts_with("https://127.0.0.1/" +
                                                                   row["internalId"].get<std::string>() + "/"))
            << row;
    }
}

TEST_F(LeaderboardsTest, AJoinIsKeptOncePerPlayerAndTournament) {
    const auto client = Client();
    const Json first = Insert(client, "alice");
    ASSERT_TRUE(first["data"].is_string());
    EXPECT_GE(first["internalUserID"].get<int64_t>(), 1);
    EXPECT_GE(first["leaderboardID"].get<int64_t>(), 1);

    const Json again = Insert(client, "alice", "40");
    EXPECT_EQ(again["internalUserID"], first["internalUserID"]);
    EXPECT_EQ(again["leaderboardID"], first["leaderboardID"]);
    const Json board = Json::parse(again["data"].get<std::string>());
    const int index = board["index"].get<int>();
    ASSERT_GE(index, 0);
    EXPECT_EQ(board["leaderboard"][index]["score"], 40);
    EXPECT_EQ(board["leaderboard"][index]["avatarID"], "3");
    EXPECT_EQ(Rows("SELECT * FROM leaderboard_players").size(), 1u);

    // Another player of the same league shares the board, with an id of its own.
    const Json bob = Insert(client, "bob");
    EXPECT_EQ(bob["leaderboardID"], first["leaderboardID"]);
    EXPECT_NE(bob["internalUserID"], first["internalUserID"]);
}

// The players that a board takes beside its opponents.
const int64_t MostPlayers = StoredFormats::FieldOf(StoredFormats::Board, "leaderboard").Value.Entries - 19;

// Fills the board that "player-0" joins with players of made-up ids, as their joins would have left them, the later
// ones scoring less.
void FillBoard(const httplib::Client& client, const std::filesystem::path& file, const std::string& name,
               const std::string& photo, int64_t firstScore) {
    Database db(file);
    const int64_t board = Insert(client, "player-0")["leaderboardID"].get<int64_t>();
    for (int64_t i = 1; i < MostPlayers; ++i)
        db.Run(
            "INSERT INTO leaderboard_players (user_id, offer_id, leaderboard_id, name, photo_url, avatar_id, score) "
            "VALUES (?, 'colors_1', ?, ?, ?, '3', ?)",
            {"player-" + std::to_string(i), board, name, photo, std::max<int64_t>(0, firstScore - i)});
}

// A board takes as many players as its format's rows leave beside its opponents, and its players of names as games
// send them are handed all of it.
TEST_F(LeaderboardsTest, AFullBoardTakesNoMorePlayers) {
    const auto client = Client();
    const int64_t most = MostPlayers;
    FillBoard(client, _folder / "data" / LocalServices::DatabaseFileName, "Me", "", 0);
    const Json last = Insert(client, "player-0", "5");
    EXPECT_EQ(Json::parse(last["data"].get<std::string>())["leaderboard"].size(), static_cast<std::size_t>(most + 19));
    const auto refused = Get(client, {{"method", "insertScore"},
                                      {"userID", "one-too-many"},
                                      {"offerID", "colors_1"},
                                      {"league", "0"},
                                      {"score", "0"}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_NE(refused->body.find("full"), std::string::npos) << refused->body;
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM leaderboard_players")[0][0], DbValue(most));
}

// Where one client filled a board with made-up ids in 66 s and no player could join it, and rows within every field's
// bound made each answer 16.9 MB: a player whom another service has seen takes the place of the newest made-up id, and
// an answer of rows that long (kept before a row was held to its ceiling in bytes) carries the best of them and the
// player's own with those around it.
TEST_F(LeaderboardsTest, AFullBoardOfMadeUpIdsStillTakesAPlayerAndItsAnswerIsBounded) {
    const auto client = Client();
    const int64_t most = MostPlayers;
    std::string name, photo;
    for (int i = 0; i < 20; ++i) name += "\xF0\x9F\x98\x80";
    for (int i = 0; i < 2048; ++i) photo += "\x01";
    FillBoard(client, _folder / "data" / LocalServices::DatabaseFileName, name, photo, 100'000'000);
    const auto insert = [&](const std::string& user) {
        return Get(client, {{"method", "insertScore"},
                            {"userID", user},
                            {"offerID", "colors_1"},
                            {"league", "0"},
                            {"score", "0"},
                            {"name", name}});
    };
    const auto refused = insert("one-too-many");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_NE(refused->body.find("full"), std::string::npos) << refused->body;

    // A player whose game keeps its progress here.
    const std::string progress = ToBase64(R"({"UserID": "known"})");
    ASSERT_EQ(Client()
                  .Post("/progress?userID=known&s=" + SaviourSign('3', "known" + progress), progress, "text/plain")
                  ->status,
              200);
    const auto taken = insert("known");
    ASSERT_TRUE(taken);
    ASSERT_EQ(taken->status, 200) << taken->body;
    EXPECT_LT(taken->body.size(), 2u << 20);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM leaderboard_players")[0][0], DbValue(most));
    EXPECT_TRUE(
        Rows("SELECT 1 FROM leaderboard_players WHERE user_id = 'player-" + std::to_string(most - 1) + "'").empty());

    // The known player scored least: below the best rows, with its place on the whole board.
    const Json ids = Json::parse(taken->body);
    const Json board = Json::parse(ids["data"].get<std::string>());
    EXPECT_EQ(board["leaderboard"].size(), 100u);
    EXPECT_EQ(board["leaderboard"][0]["place"], 1);
    ASSERT_TRUE(board.contains("me"));
    EXPECT_EQ(board["me"]["internalId"], std::to_string(ids["internalUserID"].get<int64_t>()));
    EXPECT_GT(board["index"].get<int>(), 100);
    EXPECT_EQ(board["index"], board["me"]["place"]);
    EXPECT_EQ(board["before"].size(), 5u);
    // Those scoring as little share its place.
    EXPECT_LE(board["before"].back()["place"].get<int>(), board["index"].get<int>());
    EXPECT_GE(board["before"].front()["place"].get<int>(), 100);
    EXPECT_LE(board["after"].size(), 5u);
    EXPECT_EQ(Board(client, ids)["me"], board["me"]);

    // One among the best is found in the board itself.
    const Json best =
        Board(client, {{"internalUserID", Integer(Rows("SELECT internal_user_id FROM "
                                                       "leaderboard_players WHERE user_id = 'player-1'")[0][0])},
                       {"leaderboardID", ids["leaderboardID"]}});
    EXPECT_FALSE(best.contains("me"));
    EXPECT_EQ(best["leaderboard"][best["index"].get<int>()]["score"], 100'000'000 - 1);
}

// Below the best rows of a long board, the player is handed its own row with exactly five rows before it and five
// after, and tied scores share one place, the next score taking the place after all of them.
TEST_F(LeaderboardsTest, BelowTheBestRowsThePlayerSeesFiveRowsEachSideAndTiesShareAPlace) {
    const auto client = Client();
    const Json me = Insert(client, "player-0");
    // Photos of the longest that a row kept before its ceiling in bytes could hold, so that the board is past what an
    // answer carries whole.
    const std::string photo(2048, '\x01');
    constexpr int64_t Top = 100'000'000;
    const auto scoreOf = [](int64_t i) -> int64_t {
        if (i >= 297 && i <= 299) return Top - 2970;
        if (i >= 300 && i <= 302) return Top - 3000;
        return Top - 10 * i;
    };
    {
        Database db(_folder / "data" / LocalServices::DatabaseFileName);
        db.Transaction([&] {
            for (int64_t i = 1; i < MostPlayers; ++i)
                db.Run(
                    "INSERT INTO leaderboard_players (user_id, offer_id, leaderboard_id, name, photo_url, avatar_id, "
                    "score) VALUES (?, 'colors_1', ?, ?, ?, '3', ?)",
                    {"player-" + std::to_string(i), me["leaderboardID"].get<int64_t>(), "p" + std::to_string(i), photo,
                     scoreOf(i)});
        });
    }
    // The player ties with players 300 to 302, just below three who tie among themselves.
    Answer(client, {{"method", "updateScore"},
                    {"internalUserID", std::to_string(me["internalUserID"].get<int64_t>())},
                    {"leaderboardID", std::to_string(me["leaderboardID"].get<int64_t>())},
                    {"score", std::to_string(Top - 3000)}});

    const auto around = [](const Json& rows) {
        std::vector<std::pair<std::string, int>> seen;
        for (const Json& row : rows) seen.emplace_back(row["name"], row["place"]);
        return seen;
    };
    using Seen = std::vector<std::pair<std::string, int>>;
    const Json board = Board(client, me);
    EXPECT_EQ(board["leaderboard"].size(), 100u);
    ASSERT_TRUE(board.contains("me"));
    EXPECT_EQ(board["me"]["internalId"], std::to_string(me["internalUserID"].get<int64_t>()));
    EXPECT_EQ(board["me"]["place"], 300);
    EXPECT_EQ(board["index"], 300);
    EXPECT_EQ(around(board["before"]),
              (Seen{{"p295", 295}, {"p296", 296}, {"p297", 297}, {"p298", 297}, {"p299", 297}}));
    EXPECT_EQ(around(board["after"]),
              (Seen{{"p300", 300}, {"p301", 300}, {"p302", 300}, {"p303", 304}, {"p304", 305}}));

    // Just below the best rows, the rows before it are those that the best rows leave out.
    const auto idOf = [&](const std::string& user) {
        return Integer(Rows("SELECT internal_user_id FROM leaderboard_players WHERE user_id = '" + user + "'")[0][0]);
    };
    const Json near = Board(client, {{"internalUserID", idOf("player-103")}, {"leaderboardID", me["leaderboardID"]}});
    EXPECT_EQ(near["leaderboard"].size(), 100u);
    EXPECT_EQ(near["index"], 103);
    EXPECT_EQ(around(near["before"]), (Seen{{"p101", 101}, {"p102", 102}}));
    EXPECT_EQ(around(near["after"]), (Seen{{"p104", 104}, {"p105", 105}, {"p106", 106}, {"p107", 107}, {"p108", 108}}));

    // The last row has none after it, and still five before.
    Answer(client, {{"method", "updateScore"},
                    {"internalUserID", std::to_string(idOf("player-500"))},
                    {"leaderboardID", std::to_string(me["leaderboardID"].get<int64_t>())},
                    {"score", "0"}});
    const Json last = Board(client, {{"internalUserID", idOf("player-500")}, {"leaderboardID", me["leaderboardID"]}});
    EXPECT_EQ(last["me"]["name"], "p500");
    EXPECT_EQ(last["index"], last["me"]["place"]);
    EXPECT_EQ(last["before"].size(), 5u);
    EXPECT_TRUE(last["after"].empty());
}

// A join's ids are the keys of what it keeps: ids of thousands of characters, or of bytes that are not UTF-8, were kept
// and opened a board each, and one id could keep rows on boards without end. The ids are held to their format, and a
// player keeps its newest 1,000 tournaments, a board that nobody plays on going with them.
TEST_F(LeaderboardsTest, AJoinsIdsAreBoundedAndAPlayerKeepsItsNewestBoards) {
    const auto client = Client();
    const auto join = [&](const std::string& user, const std::string& offer) {
        return Get(client,
                   {{"method", "insertScore"}, {"userID", user}, {"offerID", offer}, {"league", "0"}, {"score", "0"}});
    };
    const std::string longest(128, 'i');
    for (const auto& [user, offer] : std::initializer_list<std::pair<std::string, std::string>>{
             {longest + "i", "colors_1"},
             {"eve", longest + "o"},
             {"eve\x80", "colors_1"},
             {"eve", "colors\xC3"},
             {std::string(7'000, 'e'), "colors_1"},
         }) {
        const auto reply = join(user, offer);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400) << user.size() << " " << offer.size() << ": " << reply->body;
    }
    EXPECT_TRUE(Rows("SELECT * FROM leaderboard_players").empty());
    EXPECT_TRUE(Rows("SELECT * FROM leaderboards").empty());
    ASSERT_EQ(join(longest, longest)->status, 200);

    // A player of years of tournaments, the oldest on a board of its own.
    const int64_t oldest = Json::parse(join("hoarder", "colors_old")->body)["leaderboardID"].get<int64_t>();
    {
        Database db(_folder / "data" / LocalServices::DatabaseFileName);
        for (int i = 0; i < 999; ++i)
            db.Run(
                "INSERT INTO leaderboard_players (user_id, offer_id, leaderboard_id, name, photo_url, avatar_id, "
                "score) VALUES ('hoarder', ?, 1, '', '', '1', 0)",
                {"old_" + std::to_string(i)});
    }
    ASSERT_EQ(join("hoarder", "colors_2")->status, 200);
    ASSERT_EQ(join("hoarder", "colors_3")->status, 200);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM leaderboard_players WHERE user_id = 'hoarder'")[0][0], DbValue(int64_t{1000}));
    EXPECT_TRUE(Rows("SELECT 1 FROM leaderboard_players WHERE offer_id IN ('colors_old', 'old_0')").empty());
    EXPECT_EQ(
        Rows("SELECT COUNT(*) FROM leaderboard_players WHERE offer_id IN ('old_1', 'colors_2', 'colors_3')")[0][0],
        DbValue(int64_t{3}));
    // The board that none plays on now is gone with its opponents; one that another still plays on stays.
    const std::string onOldest = " WHERE leaderboard_id = " + std::to_string(oldest);
    EXPECT_TRUE(Rows("SELECT * FROM leaderboards" + onOldest).empty());
    EXPECT_TRUE(Rows("SELECT * FROM leaderboard_bots" + onOldest).empty());
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM leaderboard_bots WHERE leaderboard_id = 1")[0][0], DbValue(int64_t{19}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM leaderboard_players WHERE user_id != 'hoarder'")[0][0], DbValue(int64_t{1}));
}

TEST_F(LeaderboardsTest, ABoardIsStableAtOneMomentAndRisesWithTime) {
    const auto client = Client();
    const Json ids = Insert(client, "alice");
    const Json start = Board(client, ids);
    EXPECT_EQ(start["leaderboard"].size(), 20u);
    EXPECT_EQ(Total(start), 0);
    // Every opponent is told apart by its name.
    std::set<std::string> names;
    for (const Json& row : start["leaderboard"]) names.insert(row["name"].get<std::string>());
    EXPECT_EQ(names.size(), start["leaderboard"].size());

    _now += 2 * Day + 3 * 3'600'000;
    const Json later = Board(client, ids);
    EXPECT_EQ(later, Board(client, ids));
    EXPECT_GT(Total(later), 0);

    // Each opponent only climbs, and by the end some are far ahead of a steady player and some behind.
    _now += 5 * Day;
    const Json end = Board(client, ids);
    std::map<std::string, int64_t> before;
    for (const Json& row : later["leaderboard"]) before[row["internalId"]] = row["score"];
    int ahead = 0, behind = 0;
    for (const Json& row : end["leaderboard"]) {
        EXPECT_GE(row["score"].get<int64_t>(), before[row["internalId"]]);
        EXPECT_FALSE(row["name"].get<std::string>().empty());
        if (row["internalId"] == std::to_string(ids["internalUserID"].get<int64_t>())) continue;
        (row["score"].get<int64_t>() > 500 ? ahead : behind) += 1;
    }
    EXPECT_GT(ahead, 0);
    EXPECT_GT(behind, 0);

    // Places follow the scores, and the player's index points at the player's row.
    Answer(client, {{"method", "updateScore"},
                    {"internalUserID", std::to_string(ids["internalUserID"].get<int64_t>())},
                    {"leaderboardID", std::to_string(ids["leaderboardID"].get<int64_t>())},
                    {"score", "500"}});
    const Json scored = Board(client, ids);
    const Json& me = scored["leaderboard"][scored["index"].get<int>()];
    EXPECT_EQ(me["score"], 500);
    EXPECT_EQ(me["internalId"], std::to_string(ids["internalUserID"].get<int64_t>()));
    EXPECT_EQ(me["place"], ahead + 1);
}

// A bonus tournament earns a few points a level where a colour tournament earns tens, and its opponents keep to that.
TEST_F(LeaderboardsTest, OpponentsScoreAsTheKindOfTournamentEarns) {
    WriteCalendar(R"({"entries": [
        {"type": "tournament_offer_colors", "id": "colors_1", "bundle": "to_c", "version": 1,
         "schedule": {"first_start": "2026-01-05T00:00:00Z", "duration": "4d"}},
        {"type": "tournament_offer_bonuses", "id": "bonuses_1", "bundle": "to_b", "version": 1,
         "schedule": {"first_start": "2026-01-05T00:00:00Z", "duration": "4d"}}]})");
    const auto client = Client();
    const Json colors = Insert(client, "alice", "0", "colors_1");
    const Json bonuses = Insert(client, "alice", "0", "bonuses_1");
    _now += 3 * Day;
    const int64_t colorTotal = Total(Board(client, colors)), bonusTotal = Total(Board(client, bonuses));
    EXPECT_GT(bonusTotal, 0);
    EXPECT_LT(bonusTotal * 5, colorTotal);
}

TEST_F(LeaderboardsTest, RefusesRequestsItCannotRead) {
    const auto client = Client();
    const Json ids = Insert(client, "alice");
    const std::string player = std::to_string(ids["internalUserID"].get<int64_t>());
    const std::string board = std::to_string(ids["leaderboardID"].get<int64_t>());
    const httplib::Params cases[] = {
        {},
        {{"method", "dance"}},
        {{"method", "insertScore"}, {"userID", "bob"}, {"league", "0"}, {"score", "0"}},
        {{"method", "insertScore"}, {"userID", "bob"}, {"offerID", "colors_1"}, {"league", "x"}, {"score", "0"}},
        {{"method", "getLeaderboard"}, {"internalUserID", player}, {"leaderboardID", "999"}},
        {{"method", "getLeaderboard"}, {"internalUserID", "1 OR 1"}, {"leaderboardID", board}},
        {{"method", "updateScore"}, {"internalUserID", player}, {"leaderboardID", board}, {"score", "-5"}},
        {{"method", "updateScore"}, {"internalUserID", "999"}, {"leaderboardID", board}, {"score", "5"}},
    };
    for (const auto& params : cases) EXPECT_EQ(Get(client, params)->status, 400);
}

}  // namespace
}  // namespace Kavro::Services

// The leaderboard server of the tournaments. A player who joins a tournament is put on the board of its league, which
// the services open with a bucket of seeded opponents. An opponent's score follows a curve of its own through the
// tournament's time, read from the services' clock, so a board is the same at the same moment and moves as time
// passes: some opponents end far ahead of a player who plays daily, some behind.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/CountBounds.h"
#include "services/Calendar.h"
#include "services/Endpoints.h"
#include "services/Formats.h"

namespace Kavro::Services {
namespace {

constexpr char Schema[] = R"(
CREATE TABLE IF NOT EXISTS leaderboards (
    leaderboard_id INTEGER PRIMARY KEY AUTOINCREMENT,
    offer_id TEXT NOT NULL,
    league INTEGER NOT NULL,
    starts_at INTEGER NOT NULL,
    ends_at INTEGER NOT NULL,
    UNIQUE (offer_id, league)
);
CREATE TABLE IF NOT EXISTS leaderboard_bots (
    leaderboard_id INTEGER NOT NULL,
    internal_id TEXT NOT NULL,
    name TEXT NOT NULL,
    avatar_id TEXT NOT NULL,
    final_score INTEGER NOT NULL,
    shape REAL NOT NULL,
    PRIMARY KEY (leaderboard_id, internal_id)
);
CREATE TABLE IF NOT EXISTS leaderboard_players (
    internal_user_id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id TEXT NOT NULL,
    offer_id TEXT NOT NULL,
    leaderboard_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    photo_url TEXT NOT NULL,
    avatar_id TEXT NOT NULL,
    score INTEGER NOT NULL,
    UNIQUE (user_id, offer_id)
);
)";

constexpr int64_t Hour = 3'600'000, Day = 24 * Hour;
// A tournament that the calendar does not know runs for a week from the first player's join.
constexpr int64_t DefaultLength = 7 * Day;
constexpr int BucketSize = 19;
// What an answer carries of a board: all of it while its rows' text stays within a share of what the game reads in
// one reply (a board of its most players, as honest games name them, is a tenth of it); past that, its best rows, and
// for a player below them the player's own row with the few just above and below it. A board of its most players
// and the longest rows would otherwise be a reply past what the game reads, its text written once more inside it.
constexpr std::size_t BoardAnswerBytes = 4 << 20;
constexpr std::size_t TopRows = 100, RowsAround = 5;
// The tournaments that a player keeps a row in: some ten a fortnight are run (a campaign of 60 days joined 30), so
// these are years of them.
constexpr int64_t MostBoardsOfAPlayer = 1000;

constexpr const char* Names[] = {
    "Bramble", "Wren",     "Hollis", "Marigold", "Tamsin", "Corwin", "Elsie",   "Fenwick", "Juniper", "Odell",
    "Perrin",  "Rosalind", "Silas",  "Thea",     "Ulric",  "Vesper", "Willa",   "Aldous",  "Briony",  "Cedric",
    "Dulcie",  "Ewan",     "Fern",   "Godric",   "Hazel",  "Ivo",    "Jessamy", "Kit",     "Linnet",  "Mabyn",
};
constexpr int AvatarCount = 12;

// A fixed mix of the seed, so that the same board gets the same opponents in every run.
uint64_t Mix(uint64_t value) {
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

uint64_t Hash(std::string_view text) {
    uint64_t hash = 1469598103934665603ULL;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return hash;
}

// What a board row keeps of the request, held to the row's format: a value past it would be shown to every other
// player of the board.
void RequireRowField(const std::string_view name, const nlohmann::ordered_json& value, int64_t nowMs) {
    RequireField(value, StoredFormats::FieldOf(StoredFormats::BoardRow, name), nowMs / 1000, "the row's");
}

int64_t Score(const httplib::Request& request, int64_t nowMs) {
    const int64_t score = WholeNumber(request, "score");
    RequireRowField("score", score, nowMs);
    return score;
}

// The tournament's time and kind: its occurrence in the calendar when live, else a week from now.
struct Occurrence {
    int64_t From = 0, Till = 0;
    std::string Type;
};

Occurrence TournamentTime(ServiceContext& context, const std::string& offerId, int64_t now) {
    try {
        const Calendar calendar = Calendar::Load(context.CalendarFile);
        for (const LiveEntry& live : calendar.LiveAt(now))
            if (live.Id == offerId) return {live.From, live.Till, live.Entry->Type};
    } catch (const std::exception&) {
        // An unreadable calendar leaves the default.
    }
    return {now, now + DefaultLength, ""};
}

// What a level earns differs by kind: a colour tournament counts tens of chips a level, a bonus tournament the few
// bonuses made, so its opponents score about a tenth as much; a medal tournament gives tens of points a level won, and
// an airship race the handful of propellers that a level's chips carried.
double KindScale(const std::string& type) {
    if (type == "tournament_offer_bonuses") return 0.1;
    if (type == "tournament_offer_medals") return 1.5;
    if (type == "tournament_offer_airships") return 0.6;
    return 1.0;
}

int64_t OpenBoard(ServiceContext& context, const std::string& offerId, int64_t league) {
    const auto rows = context.Db.Query("SELECT leaderboard_id FROM leaderboards WHERE offer_id = ? AND league = ?",
                                       {offerId, league});
    if (!rows.empty()) return Integer(rows[0][0]);

    const auto [from, till, type] = TournamentTime(context, offerId, context.Now());
    const int64_t board =
        context.Db.Run("INSERT INTO leaderboards (offer_id, league, starts_at, ends_at) VALUES (?, ?, ?, ?)",
                       {offerId, league, from, till});
    // The higher the league, the harder the opponents. A player who wins a few levels a day scores some hundreds.
    const double base =
        400.0 * KindScale(type) * (1.0 + 0.35 * static_cast<double>(std::clamp<int64_t>(league, 0, 10)));
    const uint64_t seed = Hash(offerId) ^ Mix(static_cast<uint64_t>(league));
    // The names are walked from a seeded start by a step that shares no factor with their count, so that no two
    // opponents of one board bear the same name.
    constexpr uint64_t Steps[] = {1, 7, 11, 13, 17, 19, 23, 29};
    static_assert(BucketSize <= std::size(Names));
    const uint64_t firstName = Mix(seed) % std::size(Names), nameStep = Steps[Mix(seed + 1) % std::size(Steps)];
    for (int i = 0; i < BucketSize; ++i) {
        const uint64_t r = Mix(seed + static_cast<uint64_t>(i));
        const double strength = 0.15 + 1.85 * static_cast<double>(r % 1000) / 999.0;
        const double shape = 0.6 + 0.9 * static_cast<double>((r >> 10) % 1000) / 999.0;
        const std::string name = Names[(firstName + nameStep * static_cast<uint64_t>(i)) % std::size(Names)];
        const std::string avatar = std::to_string(1 + (r >> 30) % AvatarCount);
        context.Db.Run(
            "INSERT INTO leaderboard_bots (leaderboard_id, internal_id, name, avatar_id, final_score, shape) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {board, "bot-" + std::to_string(board) + "-" + std::to_string(i + 1), name, avatar,
             static_cast<int64_t>(std::lround(base * strength)), shape});
    }
    return board;
}

// An opponent's score at `now`: nothing before the start, its final score at the end, rising in whole hours between.
int64_t BotScore(int64_t finalScore, double shape, int64_t from, int64_t till, int64_t now) {
    if (now <= from) return 0;
    if (now >= till) return finalScore;
    const int64_t hour = (now - from) / Hour * Hour;
    const double part = static_cast<double>(hour) / static_cast<double>(till - from);
    return static_cast<int64_t>(std::floor(static_cast<double>(finalScore) * std::pow(part, shape)));
}

struct Row {
    std::string InternalId, Name, PhotoUrl, AvatarId;
    int64_t Score = 0;
};

// The social network stand-in's friends of every player race too: each ends with a share of the best opponent's
// final score, climbing as the opponents do.
struct RacingFriend {
    const char *Id, *Name;
    double Share, Shape;
};
constexpr RacingFriend RacingFriends[] = {
    {"local-friend-1", "Hazel", 0.7, 1.0},
    {"local-friend-2", "Otto", 0.45, 0.8},
    {"local-friend-3", "Marigold", 0.25, 1.3},
};

// A friend's picture, at the address that the social network's stand-in gives its users, as the friend's own game
// would have sent it with its score. The game finds the stand-in's pictures under the users' ids.
std::string FriendPicture(std::string_view id) {
    return "https://127.0.0.1/" + std::string(id) + "/picture?width=128&height=128&type=square";
}

// The rows of the friends that the player names, as the player's friends on the social network: others than the
// stand-in's have no row.
nlohmann::ordered_json FriendRows(ServiceContext& context, int64_t board, const std::string& friendIds, int64_t from,
                                  int64_t till, int64_t now) {
    std::set<std::string> named;
    for (std::size_t start = 0; start <= friendIds.size();) {
        const std::size_t comma = std::min(friendIds.find(',', start), friendIds.size());
        named.insert(friendIds.substr(start, comma - start));
        start = comma + 1;
    }
    const auto best =
        context.Db.Query("SELECT MAX(final_score) FROM leaderboard_bots WHERE leaderboard_id = ?", {board});
    const int64_t top = best.empty() || !std::get_if<int64_t>(&best[0][0]) ? 0 : Integer(best[0][0]);
    std::vector<Row> rows;
    for (const RacingFriend& mate : RacingFriends) {
        if (!named.contains(mate.Id)) continue;
        const auto final = static_cast<int64_t>(std::lround(static_cast<double>(top) * mate.Share));
        rows.push_back(
            {mate.Id, mate.Name, FriendPicture(mate.Id), "-1", BotScore(final, mate.Shape, from, till, now)});
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        list.push_back({{"internalId", rows[i].InternalId},
                        {"name", rows[i].Name},
                        {"photoURL", rows[i].PhotoUrl},
                        {"place", static_cast<int>(i) + 1},
                        {"score", rows[i].Score},
                        {"avatarID", rows[i].AvatarId},
                        {"premiumAvatarID", ""}});
    }
    return list;
}

// The whole board at `now`, highest first, ties in a fixed order; "index" is the player's position from 0.
nlohmann::ordered_json Board(ServiceContext& context, int64_t board, int64_t player, const std::string& friendIds) {
    const auto times =
        context.Db.Query("SELECT starts_at, ends_at FROM leaderboards WHERE leaderboard_id = ?", {board});
    if (times.empty()) throw BadRequest("no such leaderboard");
    const int64_t from = Integer(times[0][0]), till = Integer(times[0][1]), now = context.Now();

    std::vector<Row> rows;
    for (const DbRow& bot : context.Db.Query("SELECT internal_id, name, avatar_id, final_score, shape FROM "
                                             "leaderboard_bots WHERE leaderboard_id = ? ORDER BY rowid",
                                             {board})) {
        const double shape = std::get_if<double>(&bot[4]) ? std::get<double>(bot[4]) : 1.0;
        rows.push_back(
            {Text(bot[0]), Text(bot[1]), "", Text(bot[2]), BotScore(Integer(bot[3]), shape, from, till, now)});
    }
    for (const DbRow& member : context.Db.Query("SELECT internal_user_id, name, photo_url, avatar_id, score FROM "
                                                "leaderboard_players WHERE leaderboard_id = ? ORDER BY "
                                                "internal_user_id",
                                                {board}))
        rows.push_back({std::to_string(Integer(member[0])), Text(member[1]), Text(member[2]), Text(member[3]),
                        Integer(member[4])});
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.Score > b.Score; });

    std::vector<int> places(rows.size());
    std::size_t index = rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        places[i] = i > 0 && rows[i].Score == rows[i - 1].Score ? places[i - 1] : static_cast<int>(i) + 1;
        if (rows[i].InternalId == std::to_string(player)) index = i;
    }
    const auto rowJson = [&](std::size_t i) {
        return nlohmann::ordered_json{{"internalId", rows[i].InternalId},
                                      {"name", rows[i].Name},
                                      {"photoURL", rows[i].PhotoUrl},
                                      {"place", places[i]},
                                      {"score", rows[i].Score},
                                      {"avatarID", rows[i].AvatarId},
                                      {"premiumAvatarID", ""}};
    };
    const auto listOf = [&](std::size_t first, std::size_t end) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (std::size_t i = first; i < end; ++i) list.push_back(rowJson(i));
        return list;
    };
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < rows.size() && bytes <= BoardAnswerBytes; ++i) bytes += JsonText(rowJson(i)).size();
    const std::size_t shown = bytes <= BoardAnswerBytes ? rows.size() : std::min(rows.size(), TopRows);
    nlohmann::ordered_json answer{{"leaderboard", listOf(0, shown)}};
    if (index < shown || index == rows.size()) {
        answer["index"] = index == rows.size() ? -1 : static_cast<int>(index);
    } else {
        // Below the best rows, the player's place on the whole board comes with its own row and those around it.
        answer["index"] = places[index];
        answer["me"] = rowJson(index);
        answer["before"] = listOf(std::max(TopRows, index - RowsAround), index);
        answer["after"] = listOf(index + 1, std::min(rows.size(), index + 1 + RowsAround));
    }
    answer["fb_app_friends"] = FriendRows(context, board, friendIds, from, till, now);
    return answer;
}

// Whether another service has seen the player: its save or its web progress is kept. A made-up id has neither.
bool IsKnownPlayer(ServiceContext& context, const std::string& user) {
    return !context.Db
                .Query(
                    "SELECT 1 FROM saves WHERE user_id = ? UNION ALL SELECT 1 FROM remote_progress WHERE user_id = ?",
                    {user, user})
                .empty();
}

// A full board takes a player whom another service has seen in place of its newest row of a made-up id, so that ids
// that nobody plays under can't shut players out of it; a player with a made-up id, or a board full of known
// players, is refused.
void MakeRoom(ServiceContext& context, int64_t board, const std::string& user) {
    if (IsKnownPlayer(context, user)) {
        const auto rows = context.Db.Query(
            "SELECT internal_user_id FROM leaderboard_players p WHERE leaderboard_id = ? AND NOT EXISTS (SELECT 1 FROM "
            "saves s WHERE s.user_id = p.user_id) AND NOT EXISTS (SELECT 1 FROM remote_progress r WHERE r.user_id = "
            "p.user_id) ORDER BY internal_user_id DESC LIMIT 1",
            {board});
        if (!rows.empty()) {
            context.Db.Run("DELETE FROM leaderboard_players WHERE internal_user_id = ?", {Integer(rows[0][0])});
            return;
        }
    }
    throw BadRequest("the leaderboard is full");
}

// A player's oldest tournaments give way to its newest, and a board that nobody plays on then goes with its opponents,
// so that one id can't keep boards without end.
void KeepNewestBoards(ServiceContext& context, const std::string& user) {
    const auto gone = context.Db.Query(
        "DELETE FROM leaderboard_players WHERE user_id = ? AND internal_user_id <= (SELECT internal_user_id FROM "
        "leaderboard_players WHERE user_id = ? ORDER BY internal_user_id DESC LIMIT 1 OFFSET ?) RETURNING "
        "leaderboard_id",
        {user, user, MostBoardsOfAPlayer});
    for (const DbRow& row : gone) {
        const int64_t board = Integer(row[0]);
        if (!context.Db.Query("SELECT 1 FROM leaderboard_players WHERE leaderboard_id = ? LIMIT 1", {board}).empty())
            continue;
        context.Db.Run("DELETE FROM leaderboard_bots WHERE leaderboard_id = ?", {board});
        context.Db.Run("DELETE FROM leaderboards WHERE leaderboard_id = ?", {board});
    }
}

// The player's board, after checking that the two ids belong together.
int64_t MemberBoard(ServiceContext& context, const httplib::Request& request) {
    const int64_t player = WholeNumber(request, "internalUserID");
    const int64_t board = WholeNumber(request, "leaderboardID");
    const auto rows = context.Db.Query(
        "SELECT 1 FROM leaderboard_players WHERE internal_user_id = ? AND leaderboard_id = ?", {player, board});
    if (rows.empty()) throw BadRequest("no such player on that leaderboard");
    return player;
}

void Register(httplib::Server& server, ServiceContext& context) {
    server.Get("/leaderboards", [&context](const httplib::Request& request, httplib::Response& response) {
        const std::string method = RequireParam(request, "method");
        if (method == "insertScore") {
            const std::string user = RequireParam(request, "userID");
            const std::string offer = RequireParam(request, "offerID");
            // The ids that a join keeps, each a row's and a board's key: a player of ids made up past any game's
            // (thousands of characters, bytes that are not UTF-8) would open boards without end.
            for (const StoredFormats::Field& field : StoredFormats::BoardForm)
                RequireField(RequireParam(request, std::string(field.Name)), field, context.Now() / 1000, "the join's");
            const int64_t league = WholeNumber(request, "league");
            const int64_t score = Score(request, context.Now());
            const std::string name = ParamOr(request, "name"), photo = ParamOr(request, "photoURL");
            const std::string avatar = ParamOr(request, "avatarID", "-1");
            RequireRowField("name", name, context.Now());
            RequireRowField("photoURL", photo, context.Now());
            RequireRowField("avatarID", avatar, context.Now());
            // The row whole within its ceiling in bytes, as every other player on the board is handed it: counted at
            // the most that its score may come to, so that a later score keeps it there.
            HoldFormat(
                nlohmann::ordered_json{{"name", name},
                                       {"photoURL", photo},
                                       {"avatarID", avatar},
                                       {"score", StoredFormats::FieldOf(StoredFormats::BoardRow, "score").Value.Max}},
                StoredFormats::BoardRow, context.Now() / 1000, OutOfBounds::Refuse, "the row");

            const auto reply = context.Db.Transaction([&] {
                // A second insert of the same player and tournament keeps the ids and the board of the first.
                auto known = context.Db.Query(
                    "SELECT internal_user_id, leaderboard_id FROM leaderboard_players WHERE user_id = ? AND "
                    "offer_id = ?",
                    {user, offer});
                if (known.empty()) {
                    const int64_t board = OpenBoard(context, offer, league);
                    // Every one on the board is handed the whole of it: it holds its opponents and as many players
                    // more as its format's rows.
                    const int64_t most =
                        StoredFormats::FieldOf(StoredFormats::Board, "leaderboard").Value.Entries - BucketSize;
                    if (Integer(context.Db.Query("SELECT COUNT(*) FROM leaderboard_players WHERE leaderboard_id = ?",
                                                 {board})[0][0]) >= most)
                        MakeRoom(context, board, user);
                    const int64_t id = context.Db.Run(
                        "INSERT INTO leaderboard_players (user_id, offer_id, leaderboard_id, name, photo_url, "
                        "avatar_id, score) VALUES (?, ?, ?, ?, ?, ?, ?)",
                        {user, offer, board, name, photo, avatar, score});
                    known = {{id, board}};
                    KeepNewestBoards(context, user);
                } else {
                    context.Db.Run(
                        "UPDATE leaderboard_players SET name = ?, photo_url = ?, avatar_id = ?, score = MAX(score, ?) "
                        "WHERE internal_user_id = ?",
                        {name, photo, avatar, score, Integer(known[0][0])});
                }
                const int64_t id = Integer(known[0][0]), board = Integer(known[0][1]);
                return nlohmann::ordered_json{
                    {"internalUserID", id},
                    {"leaderboardID", board},
                    {"levelWinType", "regular"},
                    {"payerType", "all"},
                    {"userLevelWinType", "regular"},
                    {"userPayerType", "all"},
                    {"data", JsonText(Board(context, board, id, ParamOr(request, "fbFriendsIds")))}};
            });
            return response.set_content(JsonText(reply), "application/json");
        }
        if (method == "getLeaderboard") {
            const auto board = context.Db.Transaction([&] {
                const int64_t player = MemberBoard(context, request);
                return Board(context, WholeNumber(request, "leaderboardID"), player, ParamOr(request, "fbFriendsIds"));
            });
            return response.set_content(JsonText(board), "application/json");
        }
        if (method == "updateScore") {
            const int64_t score = Score(request, context.Now());
            context.Db.Transaction([&] {
                const int64_t player = MemberBoard(context, request);
                context.Db.Run("UPDATE leaderboard_players SET score = ? WHERE internal_user_id = ?", {score, player});
            });
            return response.set_content(R"({"status":"ok"})", "application/json");
        }
        throw BadRequest("no such method: " + method);
    });
}

}  // namespace

extern const EndpointFamily LeaderboardEndpoints{"leaderboards", Schema, Register};

}  // namespace Kavro::Services

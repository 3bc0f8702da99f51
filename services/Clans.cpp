// The clan server: profiles, clans, their members and join requests, and each clan's history (chat lines, asks for
// lives and their answers). Every reply is the envelope {"timestamp": ms, "response": {...}}; a refusal is a
// response holding {"error": {"category", "message"}}. The seeded clans are run by bots, who chat, ask for lives and
// send them on the services' clock, each at times of its own, so that a run repeats.

#include "services/Clans.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <limits>

#include "services/Endpoints.h"
#include "services/Formats.h"
#include "services/KeptStore.h"

namespace Kavro::Services {
namespace {

using nlohmann::json;

constexpr char Schema[] = R"(
CREATE TABLE IF NOT EXISTS clan_profiles (
    profile_id TEXT PRIMARY KEY,
    name TEXT NOT NULL DEFAULT '',
    avatar TEXT NOT NULL DEFAULT '',
    locale TEXT NOT NULL DEFAULT '',
    level INTEGER NOT NULL DEFAULT 0,
    community TEXT,
    is_bot INTEGER NOT NULL DEFAULT 0,
    last_activity INTEGER NOT NULL DEFAULT 0,
    updated_at INTEGER NOT NULL DEFAULT 0,
    joined_at INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS clan_profiles_community ON clan_profiles (community);
CREATE TABLE IF NOT EXISTS clans (
    community_id TEXT PRIMARY KEY,
    owner TEXT NOT NULL,
    name TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    logo INTEGER NOT NULL DEFAULT 0,
    min_level INTEGER NOT NULL DEFAULT 0,
    is_private INTEGER NOT NULL DEFAULT 0,
    bots_until INTEGER NOT NULL DEFAULT 0,
    updated_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS clan_join_requests (
    request_id INTEGER PRIMARY KEY AUTOINCREMENT,
    community TEXT NOT NULL,
    profile_id TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    expire_after INTEGER NOT NULL,
    status INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS clan_history (
    entry_id INTEGER PRIMARY KEY AUTOINCREMENT,
    community TEXT NOT NULL,
    type INTEGER NOT NULL,
    user TEXT NOT NULL,
    entry TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS clan_history_community ON clan_history (community, updated_at);
CREATE TABLE IF NOT EXISTS clan_reports (
    reported_at INTEGER NOT NULL,
    profile_id TEXT NOT NULL,
    message TEXT NOT NULL
);
)";

constexpr int64_t Minute = 60'000, Hour = 60 * Minute, Day = 24 * Hour;
// The most lives that one ask may bring, and the most members of a clan: the game's "MaxLivesCount" and
// "ClansMaxUsers", which its windows draw against.
constexpr int MaxLives = 5, MaxMembers = 30;
constexpr int64_t JoinRequestLife = 3 * Day, LifeRequestLife = Day, ChatLife = 30 * Day;
// What a clan's history keeps of each kind of entry beside its chat lines (join requests, comings and goings, asks for
// lives): the newest, as many as the game keeps live, within a share of what the game reads in one reply. A kind
// that one client fills (join requests of made-up profiles, say) never pushes another kind out, and a history asked
// for from its start stays within all four. The game's own bound of its table.
constexpr int64_t HistoryEntriesOfAKind = 100;
constexpr int64_t HistoryBytesOfAKind = 1 << 20;
// The clans that one answer lists: a list to join, a search, a rating, or the clans whose members are asked for.
constexpr int64_t ClansInAnAnswer = 50, ClansInARating = 100;
// A profile's own join requests that it is told of, the newest.
constexpr int64_t OwnJoinRequestsInAnAnswer = 100;
enum EntryType { Chat = 0, JoinAsk = 1, MemberStatus = 2, LifeAsk = 3 };
enum JoinStatus { Pending = 0, Accepted = 1, Declined = 2 };
enum MemberChange { Joined = 0, Left = 1, Kicked = 2, Promoted = 3 };

// A refusal of something that the request may ask but this player may not do; answered in the envelope.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The seeded clans, their bots and what the bots say. Each bot acts every `Period` from its own offset.
struct SeedBot {
    const char* Id;
    const char* Name;
    int Level;
    int64_t Period, Offset;
};
struct SeedClan {
    const char* Id;
    const char* Name;
    const char* Description;
    int Logo, MinLevel;
    bool IsPrivate;
    std::array<SeedBot, 5> Bots;
    int BotCount;
};
const SeedClan SeedClans[] = {
    {"clan-lanterns",
     "Lanternfolk",
     "Friendly folk, all welcome",
     3,
     0,
     false,
     {{{"bot-wren", "Wren", 52, 3 * Hour, 20 * Minute},
       {"bot-tamsin", "Tamsin", 88, 5 * Hour, 70 * Minute},
       {"bot-odo", "Odo", 41, 7 * Hour, 3 * Hour},
       {"bot-ilsa", "Ilsa", 120, 4 * Hour, 2 * Hour}}},
     4},
    {"clan-reedwater",
     "Reedwater",
     "We help each other with lives",
     11,
     40,
     false,
     {{{"bot-bram", "Bram", 64, 4 * Hour, 40 * Minute}, {"bot-maud", "Maud", 73, 6 * Hour, 4 * Hour}}},
     2},
    {"clan-ashgrove",
     "Ashgrove",
     "Level 150 and up",
     27,
     150,
     false,
     {{{"bot-corwin", "Corwin", 210, 5 * Hour, Hour},
       {"bot-elspeth", "Elspeth", 188, 3 * Hour, 2 * Hour},
       {"bot-hale", "Hale", 164, 8 * Hour, 5 * Hour},
       {"bot-nessa", "Nessa", 230, 6 * Hour, 30 * Minute},
       {"bot-pike", "Pike", 151, 9 * Hour, 6 * Hour}}},
     5},
    {"clan-mossgate",
     "Mossgate",
     "Ask to join, we answer quickly",
     35,
     0,
     true,
     {{{"bot-garrick", "Garrick", 95, 4 * Hour, 90 * Minute}, {"bot-sorrel", "Sorrel", 58, 5 * Hour, 3 * Hour}}},
     2},
};
// Bots in no clan, who look for one that a person leads: one after another, some while after it was founded, each
// asks to join it (or joins it, when it is open) and from then on acts in it like the seeded clans' bots.
const SeedBot Drifters[] = {{"bot-juniper", "Juniper", 47, 4 * Hour, 50 * Minute},
                            {"bot-rook", "Rook", 66, 5 * Hour, 2 * Hour},
                            {"bot-fenna", "Fenna", 39, 6 * Hour, 3 * Hour}};
// When the drifters come to a person's clan: the first this long after it was founded, the next ones each so much
// later.
constexpr int64_t FirstDrifterAfter = 40 * Minute, DriftersApart = 6 * Hour;
// How long the leader of a seeded private clan takes to answer a join request.
constexpr int64_t LeaderAnswersAfter = 10 * Minute;

const SeedBot* FindBot(const std::string& id) {
    for (const SeedClan& clan : SeedClans)
        for (int i = 0; i < clan.BotCount; ++i)
            if (id == clan.Bots[i].Id) return &clan.Bots[i];
    for (const SeedBot& bot : Drifters)
        if (id == bot.Id) return &bot;
    return nullptr;
}

const char* const ReplyLines[] = {"Welcome!", "Hi there!", "Good luck with your levels!", "Ask if you need lives",
                                  "Nice to see you here"};
const char* const BotLines[] = {"Good morning, everyone!", "Who needs lives?",      "That level with the ice is hard",
                                "Finally past it!",        "Thanks for the lives!", "Have a good day"};

// The profile id that the request names, which every member of its clan is shown.
std::string ProfileIdOf(const httplib::Request& request, int64_t nowMs) {
    std::string id = request.has_param("user") ? request.get_param_value("user") : "";
    RequireField(id, StoredFormats::FieldOf(StoredFormats::ClanProfile, "id"), nowMs / 1000, "the profile's");
    return id;
}

json Body(const httplib::Request& request) {
    if (request.body.empty()) return json::object();
    CheckJsonBounds(request.body, "the body");
    json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) throw BadRequest("the body is not a JSON object");
    return body;
}

std::string StringField(const json& body, const char* key, bool required = true) {
    const auto found = body.find(key);
    if (found == body.end() || found->is_null()) {
        if (required) throw BadRequest(std::string("\"") + key + "\" is missing");
        return {};
    }
    if (!found->is_string()) throw BadRequest(std::string("\"") + key + "\" is not a text");
    return found->get<std::string>();
}

int64_t IntField(const json& body, const char* key, int64_t fallback = 0) {
    const auto found = body.find(key);
    if (found == body.end() || found->is_null()) return fallback;
    if (!found->is_number_integer()) throw BadRequest(std::string("\"") + key + "\" is not a whole number");
    return found->get<int64_t>();
}

bool BoolField(const json& body, const char* key) {
    const auto found = body.find(key);
    if (found == body.end() || found->is_null()) return false;
    if (!found->is_boolean()) throw BadRequest(std::string("\"") + key + "\" is not true or false");
    return found->get<bool>();
}

class ClanServer {
public:
    ClanServer(Database& db, int64_t now) : _db(db), _now(now) {}

    void Seed() {
        if (_db.Query("SELECT 1 FROM clan_profiles WHERE profile_id = ?", {std::string(Drifters[0].Id)}).empty())
            for (const SeedBot& bot : Drifters)
                _db.Run(
                    "INSERT OR IGNORE INTO clan_profiles (profile_id, name, level, is_bot, last_activity, updated_at) "
                    "VALUES (?, ?, ?, 1, ?, ?)",
                    {std::string(bot.Id), std::string(bot.Name), int64_t{bot.Level}, _now, _now});
        if (!_db.Query("SELECT 1 FROM clans WHERE community_id = ?", {std::string(SeedClans[0].Id)}).empty()) return;
        for (const SeedClan& clan : SeedClans) {
            _db.Run(
                "INSERT INTO clans (community_id, owner, name, description, logo, min_level, is_private, "
                "bots_until, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {std::string(clan.Id), std::string(clan.Bots[0].Id), std::string(clan.Name),
                 std::string(clan.Description), int64_t{clan.Logo}, int64_t{clan.MinLevel}, int64_t{clan.IsPrivate},
                 _now, _now});
            for (int i = 0; i < clan.BotCount; ++i) {
                const SeedBot& bot = clan.Bots[i];
                _db.Run(
                    "INSERT OR IGNORE INTO clan_profiles (profile_id, name, level, community, is_bot, "
                    "last_activity, updated_at, joined_at) VALUES (?, ?, ?, ?, 1, ?, ?, ?)",
                    {std::string(bot.Id), std::string(bot.Name), int64_t{bot.Level}, std::string(clan.Id), _now, _now,
                     _now});
            }
        }
    }

    // The profile that the request names, made on its first call.
    std::string Profile(std::string id) {
        // A new profile's id can't be told in advance: one made before under it would be handed to the new player.
        if (id.empty()) {
            do id = UnguessableId("cp-");
            while (!_db.Query("SELECT 1 FROM clan_profiles WHERE profile_id = ?", {id}).empty());
        }
        _db.Run("INSERT OR IGNORE INTO clan_profiles (profile_id, last_activity, updated_at) VALUES (?, ?, ?)",
                {id, _now, _now});
        _db.Run("UPDATE clan_profiles SET last_activity = ? WHERE profile_id = ?", {_now, id});
        return id;
    }

    std::string CommunityOf(const std::string& profile) {
        const auto rows = _db.Query("SELECT community FROM clan_profiles WHERE profile_id = ?", {profile});
        return rows.empty() ? "" : Text(rows[0][0]);
    }

    // A member as its clan shows it: the lives it gave are those of the asks that the clan's history keeps.
    json MemberJson(const DbRow& row, const std::string& community) {
        return {{"id", Text(row[0])},
                {"name", Text(row[1])},
                {"avatar", Text(row[2])},
                {"level", Integer(row[3])},
                {"lives", LivesGiven(Text(row[0]), community)},
                {"last_activity", Integer(row[4])},
                {"updated_at", Integer(row[5])}};
    }

    // Counted in the one clan's asks alone, so that the work of a list of clans does not grow with every clan's.
    int64_t LivesGiven(const std::string& profile, const std::string& community) {
        if (community.empty()) return 0;
        const auto rows = _db.Query(
            "SELECT COUNT(*) FROM clan_history h, json_each(json_extract(h.entry, '$.responses')) r "
            "WHERE h.community = ? AND h.type = 3 AND json_extract(r.value, '$.user') = ?",
            {community, profile});
        return Integer(rows[0][0]);
    }

    json ClanJson(const std::string& id, bool withMembers) {
        const auto rows = _db.Query(
            "SELECT community_id, owner, name, description, logo, min_level, is_private, updated_at FROM clans "
            "WHERE community_id = ?",
            {id});
        if (rows.empty()) throw Refused("no such clan");
        const DbRow& row = rows[0];
        json members = json::array();
        int64_t level = 0, lives = 0;
        for (const DbRow& member : _db.Query("SELECT profile_id, name, avatar, level, last_activity, updated_at "
                                             "FROM clan_profiles WHERE community = ? ORDER BY profile_id",
                                             {id})) {
            json record = MemberJson(member, id);
            // Summed without overflow, whatever a member's record was let hold before its bounds.
            for (auto [sum, key] : {std::pair{&level, "level"}, std::pair{&lives, "lives"}}) {
                const int64_t value = record[key].get<int64_t>();
                if (value > 0)
                    *sum = *sum > std::numeric_limits<int64_t>::max() - value ? std::numeric_limits<int64_t>::max()
                                                                              : *sum + value;
            }
            members.push_back(std::move(record));
        }
        json clan{{"id", Text(row[0])},
                  {"owner", Text(row[1])},
                  {"name", Text(row[2])},
                  {"description", Text(row[3])},
                  {"logo", Integer(row[4])},
                  {"min_level", Integer(row[5])},
                  {"is_private", Integer(row[6]) != 0},
                  {"level", level},
                  {"lives", lives},
                  {"member_count", members.size()},
                  {"updated_at", Integer(row[7])}};
        if (withMembers) clan["members"] = std::move(members);
        return clan;
    }

    json ProfileJson(const std::string& id) {
        const auto rows = _db.Query(
            "SELECT profile_id, name, avatar, level, last_activity, updated_at, community "
            "FROM clan_profiles WHERE profile_id = ?",
            {id});
        json profile = MemberJson(rows.at(0), Text(rows[0][6]));
        profile["muted_until"] = 0;
        profile["last_community_activity"] = Integer(rows[0][4]);
        if (const std::string community = Text(rows[0][6]); !community.empty())
            profile["community"] = ClanJson(community, true);
        return profile;
    }

    void Touch(const std::string& community) {
        _db.Run("UPDATE clans SET updated_at = ? WHERE community_id = ?", {_now, community});
    }

    int64_t AddEntry(const std::string& community, int type, const std::string& user, json entry) {
        const int64_t id = _db.Run(
            "INSERT INTO clan_history (community, type, user, entry, created_at, updated_at) VALUES (?, ?, ?, '{}', ?, "
            "?)",
            {community, int64_t{type}, user, _now, _now});
        entry["id"] = std::to_string(id);
        entry["type"] = type;
        entry["created_at"] = _now;
        entry["updated_at"] = _now;
        _db.Run("UPDATE clan_history SET entry = ? WHERE entry_id = ?", {JsonText(entry), id});
        KeepHistoryBound(community, type);
        return id;
    }

    // A clan keeps the newest entries of each kind: as many chat lines as the game keeps live, and of each other kind
    // as many within a share of what the game reads in one reply, so that a history asked for from its start is never
    // longer. Kept whatever their age: the clan's first entry, whose time is when it was founded, and the first entry
    // of each bot that came to a person's clan, which tells that it came once. A bot's later lines, asks and comings
    // go as anyone's: anybody may post under a bot's id, and lines that stayed for good would fill the history.
    void KeepHistoryBound(const std::string& community, int type) {
        const int64_t entries = type == Chat ? StoredFormats::FieldOf(StoredFormats::ClanChat, "lines").Value.Entries
                                             : HistoryEntriesOfAKind;
        static_assert(std::size(Drifters) == 3);
        _db.Run(
            "DELETE FROM clan_history WHERE entry_id IN (SELECT entry_id FROM (SELECT entry_id, ROW_NUMBER() OVER "
            "newest AS place, SUM(length(CAST(entry AS BLOB))) OVER newest AS bytes FROM clan_history WHERE "
            "community = ? AND type = ? AND entry_id > (SELECT MIN(entry_id) FROM clan_history WHERE community = ?) "
            "AND entry_id NOT IN (SELECT MIN(entry_id) FROM clan_history WHERE community = ? AND user IN (?, ?, ?) "
            "GROUP BY user) WINDOW newest AS (ORDER BY entry_id DESC)) WHERE place > ? OR bytes > ?)",
            {community, int64_t{type}, community, community, std::string(Drifters[0].Id), std::string(Drifters[1].Id),
             std::string(Drifters[2].Id), entries, HistoryBytesOfAKind});
        // A join request whose entry the history no longer holds has no buttons left for the leader: it is declined,
        // so that a clan holds no more waiting requests than its history shows.
        if (type == JoinAsk) {
            _db.Run(
                "UPDATE clan_join_requests SET status = ? WHERE community = ? AND status = 0 AND request_id NOT IN "
                "(SELECT entry_id FROM clan_history WHERE community = ? AND type = ?)",
                {int64_t{Declined}, community, community, int64_t{JoinAsk}});
            ForgetSettledRequests(community);
        }
    }

    void AddMemberStatus(const std::string& community, const std::string& profile, int change) {
        const auto rows = _db.Query(
            "SELECT profile_id, name, avatar, level, last_activity, updated_at FROM "
            "clan_profiles WHERE profile_id = ?",
            {profile});
        AddEntry(community, MemberStatus, profile,
                 {{"status", change}, {"expire_after", _now + ChatLife}, {"user", MemberJson(rows.at(0), community)}});
    }

    void Join(const std::string& profile, const std::string& community) {
        const auto count = _db.Query("SELECT COUNT(*) FROM clan_profiles WHERE community = ?", {community});
        if (Integer(count[0][0]) >= MaxMembers) throw Refused("the clan is full");
        _db.Run("UPDATE clan_profiles SET community = ?, updated_at = ?, joined_at = ? WHERE profile_id = ?",
                {community, _now, _now, profile});
        Touch(community);
        AddMemberStatus(community, profile, Joined);
    }

    void Leave(const std::string& profile, const std::string& community, int change) {
        _db.Run("UPDATE clan_profiles SET community = NULL, updated_at = ? WHERE profile_id = ?", {_now, profile});
        AddMemberStatus(community, profile, change);
        const auto owner = _db.Query("SELECT owner FROM clans WHERE community_id = ?", {community});
        if (!owner.empty() && Text(owner[0][0]) == profile) {
            // The longest-standing member leads next, by when it joined: the profile's own changes, which every
            // start of the game sends, leave that alone. A clan that nobody is left in is gone.
            const auto next = _db.Query(
                "SELECT profile_id FROM clan_profiles WHERE community = ? ORDER BY "
                "joined_at, profile_id LIMIT 1",
                {community});
            if (next.empty()) {
                _db.Run("DELETE FROM clans WHERE community_id = ?", {community});
                return;
            }
            _db.Run("UPDATE clans SET owner = ? WHERE community_id = ?", {Text(next[0][0]), community});
        }
        Touch(community);
    }

    // The clan's bots act for each of their turns since the last time anyone looked, at most a few turns each, so
    // that a clan left alone for weeks does not fill its chat at once. A bot's turns start when it joined.
    void RunBots(const std::string& community) {
        const auto rows = _db.Query("SELECT bots_until, owner FROM clans WHERE community_id = ?", {community});
        if (rows.empty()) return;
        const int64_t since = Integer(rows[0][0]);
        if (_now <= since) return;
        const std::string owner = Text(rows[0][1]);
        const int64_t realNow = _now;
        if (!FindBot(owner)) VisitDrifters(community);
        std::vector<std::pair<std::string, int64_t>> bots;
        for (const DbRow& row : _db.Query("SELECT profile_id, updated_at FROM clan_profiles WHERE community = ? AND "
                                          "is_bot = 1 ORDER BY profile_id",
                                          {community}))
            if (FindBot(Text(row[0]))) bots.emplace_back(Text(row[0]), Integer(row[1]));
        for (std::size_t i = 0; i < bots.size(); ++i) {
            const auto& [id, joined] = bots[i];
            const SeedBot& bot = *FindBot(id);
            int64_t turn = (std::max(since, joined) - bot.Offset) / bot.Period + 1;
            const int64_t last = (realNow - bot.Offset) / bot.Period;
            turn = std::max(turn, last - 2);
            for (; turn <= last; ++turn) {
                _now = bot.Offset + turn * bot.Period;
                if (_now <= joined) continue;
                if (turn % 3 == 2) {
                    // A bot whose last ask is still open lets this turn pass.
                    try {
                        AskLives(id, community);
                    } catch (const Refused&) {
                    }
                } else
                    AddEntry(community, Chat, id,
                             {{"user", id},
                              {"text", BotLines[(turn + static_cast<int64_t>(i)) % std::size(BotLines)]},
                              {"expire_after", _now + ChatLife}});
            }
            _now = realNow;
        }
        // After every bot's turns, so that the asks made in them are answered too.
        for (const auto& [id, joined] : bots) AnswerAsks(id, community, std::max(since, joined));
        AnswerMessage(bots, community);
        _db.Run("UPDATE clans SET bots_until = ? WHERE community_id = ?", {realNow, community});
        // A bot that leads a private clan answers join requests after a while.
        if (!FindBot(owner)) return;
        for (const DbRow& row : _db.Query("SELECT request_id FROM clan_join_requests WHERE community = ? AND status = "
                                          "0 AND created_at <= ? AND expire_after > ?",
                                          {community, _now - LeaderAnswersAfter, _now}))
            Accept(owner, std::to_string(Integer(row[0])));
    }

    // The drifters come, one by one and hours apart, to the clan of a person: a private clan gets a join request for
    // its leader to answer, an open one takes the bot at once. Each comes to a clan once, and only while it
    // is in none and its level is enough.
    void VisitDrifters(const std::string& community) {
        const auto founded = _db.Query("SELECT MIN(created_at) FROM clan_history WHERE community = ?", {community});
        if (founded.empty() || std::holds_alternative<std::monostate>(founded[0][0])) return;
        const int64_t start = Integer(founded[0][0]);
        // However long nobody looked, the newcomers stay some hours apart.
        for (const SeedBot& drifter : Drifters) {
            const auto came = _db.Query(
                "SELECT MAX(created_at) FROM clan_history WHERE community = ? AND user = ? AND type IN (1, 2)",
                {community, std::string(drifter.Id)});
            if (!std::holds_alternative<std::monostate>(came[0][0]) && Integer(came[0][0]) > _now - DriftersApart)
                return;
        }
        for (std::size_t k = 0; k < std::size(Drifters); ++k) {
            const std::string id = Drifters[k].Id;
            const int64_t due = start + FirstDrifterAfter + static_cast<int64_t>(k) * DriftersApart;
            if (due > _now || !CommunityOf(id).empty()) continue;
            if (!_db.Query("SELECT 1 FROM clan_history WHERE community = ? AND user = ?", {community, id}).empty())
                continue;
            const auto clan = _db.Query("SELECT is_private, min_level FROM clans WHERE community_id = ?", {community});
            if (Drifters[k].Level < Integer(clan[0][1])) continue;
            try {
                if (Integer(clan[0][0]) == 0)
                    Join(id, community);
                else
                    AskToJoin(id, community);
            } catch (const Refused&) {
            }
            // One newcomer at a time, dated at the look so that no reader misses it.
            return;
        }
    }

    // The latest message of a person in the clan is answered by one of its bots half a minute to a minute later, as
    // someone who has the chat open would.
    void AnswerMessage(const std::vector<std::pair<std::string, int64_t>>& bots, const std::string& community) {
        if (bots.empty()) return;
        const auto rows = _db.Query(
            "SELECT entry_id, user, created_at FROM clan_history WHERE community = ? AND type = 0 AND created_at > ? "
            "ORDER BY entry_id DESC LIMIT 1",
            {community, _now - 10 * Minute});
        if (rows.empty() || FindBot(Text(rows[0][1]))) return;
        const int64_t entry = Integer(rows[0][0]);
        if (Integer(rows[0][2]) + 20'000 + entry % 40 * 1000 > _now) return;
        const std::string& bot = bots[static_cast<std::size_t>(entry) % bots.size()].first;
        AddEntry(
            community, Chat, bot,
            {{"user", bot}, {"text", ReplyLines[entry % std::size(ReplyLines)]}, {"expire_after", _now + ChatLife}});
    }

    // A bot answers each open ask of another member some minutes after it was made, at that time, so that an ask
    // which nobody looked at for a day still gets the lives it would have had. `since` is the last time the bot's
    // answers were settled.
    void AnswerAsks(const std::string& bot, const std::string& community, int64_t since) {
        const int64_t realNow = _now;
        const int64_t delay = 5 * Minute + static_cast<int64_t>(std::hash<std::string>{}(bot) % 40) * Minute;
        for (const DbRow& row : _db.Query("SELECT entry_id, created_at FROM clan_history WHERE community = ? AND "
                                          "type = 3 AND user != ? AND created_at > ? ORDER BY entry_id",
                                          {community, bot, since - delay})) {
            const int64_t due = Integer(row[1]) + delay;
            if (due > realNow || due <= since) continue;
            _now = due;
            try {
                Respond(bot, std::to_string(Integer(row[0])));
            } catch (const Refused&) {
            }
        }
        _now = realNow;
    }

    // A join request to a private clan, which replaces the asker's earlier one to it. The request and its entry in
    // the clan's history share one id, which the leader's buttons on the entry send back.
    int64_t AskToJoin(const std::string& profile, const std::string& community) {
        for (const DbRow& row : _db.Query("SELECT request_id FROM clan_join_requests WHERE profile_id = ? AND "
                                          "community = ? AND status = 0",
                                          {profile, community}))
            SettleJoinRequest(Integer(row[0]), Declined);
        const int64_t id =
            AddEntry(community, JoinAsk, profile,
                     {{"status", Pending}, {"expire_after", _now + JoinRequestLife}, {"user", ProfileJson(profile)}});
        _db.Run(
            "INSERT INTO clan_join_requests (request_id, community, profile_id, created_at, expire_after) "
            "VALUES (?, ?, ?, ?, ?)",
            {id, community, profile, _now, _now + JoinRequestLife});
        return id;
    }

    // What is settled is forgotten past as many as the history keeps, after each request that settles one.
    void ForgetSettledRequests(const std::string& community) {
        _db.Run(
            "DELETE FROM clan_join_requests WHERE community = ? AND status != 0 AND request_id NOT IN (SELECT "
            "request_id FROM clan_join_requests WHERE community = ? AND status != 0 ORDER BY request_id DESC "
            "LIMIT ?)",
            {community, community, HistoryEntriesOfAKind});
    }

    // Marks a join request answered, and its history entry too, so that the clan's chat drops its buttons.
    void SettleJoinRequest(int64_t id, int status) {
        for (const DbRow& row :
             _db.Query("UPDATE clan_join_requests SET status = ? WHERE request_id = ? RETURNING community",
                       {int64_t{status}, id}))
            ForgetSettledRequests(Text(row[0]));
        const auto rows = _db.Query("SELECT entry FROM clan_history WHERE entry_id = ? AND type = 1", {id});
        if (rows.empty()) return;
        json entry = json::parse(Text(rows[0][0]));
        entry["status"] = status;
        entry["updated_at"] = _now;
        _db.Run("UPDATE clan_history SET entry = ?, updated_at = ? WHERE entry_id = ?", {JsonText(entry), _now, id});
    }

    void AskLives(const std::string& profile, const std::string& community) {
        const auto open = _db.Query(
            "SELECT 1 FROM clan_history WHERE community = ? AND type = 3 AND user = ? AND "
            "json_extract(entry, '$.respond_until') > ?",
            {community, profile, _now});
        if (!open.empty()) throw Refused("an ask for lives is still open");
        AddEntry(community, LifeAsk, profile,
                 {{"user", profile}, {"respond_until", _now + LifeRequestLife}, {"responses", json::array()}});
    }

    void Respond(const std::string& profile, const std::string& requestId) {
        const std::string community = CommunityOf(profile);
        const auto rows = _db.Query(
            "SELECT entry, user FROM clan_history WHERE entry_id = ? AND type = 3 AND "
            "community = ?",
            {Number(requestId), community});
        if (rows.empty()) throw Refused("no such ask for lives");
        json entry = json::parse(Text(rows[0][0]));
        if (Text(rows[0][1]) == profile) throw Refused("one's own ask can't be answered");
        if (entry["respond_until"].get<int64_t>() <= _now) throw Refused("the ask for lives has expired");
        json& responses = entry["responses"];
        if (responses.size() >= MaxLives) throw Refused("the ask has all the lives it may have");
        for (const json& response : responses)
            if (response["user"] == profile) throw Refused("a life was already sent for this ask");
        responses.push_back({{"user", profile}, {"created_at", _now}});
        entry["updated_at"] = _now;
        _db.Run("UPDATE clan_history SET entry = ?, updated_at = ? WHERE entry_id = ?",
                {JsonText(entry), _now, Number(requestId)});
        KeepHistoryBound(community, LifeAsk);
    }

    // Leader's rights: only the clan's owner accepts, declines, kicks, promotes and edits.
    std::string LedClan(const std::string& profile) {
        const std::string community = CommunityOf(profile);
        const auto rows = _db.Query("SELECT owner FROM clans WHERE community_id = ?", {community});
        if (rows.empty() || Text(rows[0][0]) != profile) throw Refused("only the clan's leader may do that");
        return community;
    }

    void Accept(const std::string& leader, const std::string& requestId) {
        const std::string community = LedClan(leader);
        const auto rows = _db.Query(
            "SELECT profile_id, expire_after, status FROM clan_join_requests WHERE request_id "
            "= ? AND community = ?",
            {Number(requestId), community});
        if (rows.empty() || Integer(rows[0][2]) != Pending) throw Refused("no such join request");
        if (Integer(rows[0][1]) <= _now) throw Refused("the join request has expired");
        const std::string asker = Text(rows[0][0]);
        if (!CommunityOf(asker).empty()) throw Refused("the player is in a clan already");
        SettleJoinRequest(Number(requestId), Accepted);
        Join(asker, community);
    }

    static int64_t Number(const std::string& id) {
        try {
            std::size_t used = 0;
            const int64_t value = std::stoll(id, &used);
            if (used == id.size()) return value;
        } catch (const std::exception&) {
        }
        throw BadRequest("not an id: " + id);
    }

    // What a method is given: the asking player, the clan it is in (empty when none) and the request's body.
    struct Call {
        std::string me;
        std::string community;
        const json& body;
    };

    json Dispatch(const std::string& method, const std::string& asked, const json& body);

private:
    json ClanList(const std::vector<DbRow>& rows) {
        json communities = json::array();
        for (const DbRow& row : rows) communities.push_back(ClanJson(Text(row[0]), false));
        return json{{"communities", std::move(communities)}, {"updated_at", _now}};
    }

    json GetProfile(Call& call) { return ProfileJson(call.me); }

    json EditProfile(Call& call) {
        const json body = Held(call.body, StoredFormats::ClanProfile, "the profile");
        _db.Run(
            "UPDATE clan_profiles SET name = COALESCE(?, name), avatar = COALESCE(?, avatar), locale = "
            "COALESCE(?, locale), level = ?, updated_at = ? WHERE profile_id = ?",
            {body.contains("name") ? DbValue(StringField(body, "name")) : DbValue(),
             body.contains("avatar") ? DbValue(StringField(body, "avatar")) : DbValue(),
             body.contains("locale") ? DbValue(StringField(body, "locale")) : DbValue(), IntField(body, "level"), _now,
             call.me});
        return ProfileJson(call.me);
    }

    json GetClan(Call& call) {
        return call.community.empty() ? json{{"updated_at", _now}} : ClanJson(call.community, true);
    }

    json OwnJoinRequests(Call& call) {
        json requests = json::array();
        for (const DbRow& row : _db.Query("SELECT request_id, community, created_at, expire_after FROM "
                                          "clan_join_requests WHERE profile_id = ? AND status = 0 AND expire_after > ? "
                                          "ORDER BY request_id DESC LIMIT ?",
                                          {call.me, _now, OwnJoinRequestsInAnAnswer}))
            requests.push_back({{"id", std::to_string(Integer(row[0]))},
                                {"community", Text(row[1])},
                                {"created_at", Integer(row[2])},
                                {"expire_after", Integer(row[3])},
                                {"type", 0},
                                {"updated_at", Integer(row[2])}});
        return {{"requests", std::move(requests)}, {"updated_at", _now}};
    }

    json ListClans(Call& call) {
        return ClanList(
            _db.Query("SELECT community_id FROM clans WHERE community_id != ? ORDER BY min_level, name LIMIT ?",
                      {call.community, ClansInAnAnswer}));
    }

    json SearchClans(Call& call) {
        const std::string query = StringField(call.body, "query");
        // No clan's name or id is longer than a profile's id may be: a longer query finds none, and costs no look.
        if (static_cast<int64_t>(query.size()) > StoredFormats::FieldOf(StoredFormats::ClanProfile, "id").Value.Max * 4)
            return ClanList({});
        return ClanList(
            _db.Query("SELECT community_id FROM clans WHERE instr(lower(name), lower(?)) > 0 OR community_id = "
                      "? ORDER BY name LIMIT ?",
                      {query, query, ClansInAnAnswer}));
    }

    // The best clans by the sum of their members' levels, ranked in one look at the tables; the game shows the
    // player's own clan beside them whether or not it is among them.
    json RateClans(Call& call) {
        BoolField(call.body, "local");
        return ClanList(_db.Query(
            "SELECT c.community_id FROM clans c LEFT JOIN clan_profiles p ON p.community = c.community_id GROUP BY "
            "c.community_id ORDER BY COALESCE(SUM(MAX(p.level, 0)), 0) DESC, c.community_id DESC LIMIT ?",
            {ClansInARating}));
    }

    json ListMembers(Call& call) {
        const auto ids = call.body.find("communities");
        if (ids == call.body.end() || !ids->is_array()) throw BadRequest("\"communities\" is not a list");
        // The game asks for one clan at a time; each named clan costs a look at its members, so a list is taken
        // only as long as an answer of clans, and a clan named twice is answered once.
        if (static_cast<int64_t>(ids->size()) > ClansInAnAnswer)
            throw BadRequest("\"communities\" names too many clans");
        json communities = json::array();
        std::vector<std::string> answered;
        for (const json& id : *ids) {
            if (!id.is_string()) throw BadRequest("a community id is not a text");
            if (std::ranges::count(answered, id.get<std::string>()) > 0) continue;
            answered.push_back(id.get<std::string>());
            communities.push_back(ClanJson(answered.back(), true));
        }
        return {{"communities", std::move(communities)}, {"updated_at", _now}};
    }

    json CreateClan(Call& call) {
        const json body = Held(call.body, StoredFormats::Clan, "the clan");
        if (!call.community.empty()) throw Refused("the player is in a clan already");
        const std::string name = StringField(body, "name");
        if (!_db.Query("SELECT 1 FROM clans WHERE lower(name) = lower(?)", {name}).empty())
            throw Refused("that name is taken");
        const std::string community = UnguessableId("clan-");
        _db.Run(
            "INSERT INTO clans (community_id, owner, name, description, logo, min_level, is_private, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {community, call.me, name, StringField(body, "description", false), IntField(body, "logo"),
             IntField(body, "min_level"), int64_t{BoolField(body, "is_private")}, _now});
        Join(call.me, community);
        return ClanJson(community, true);
    }

    json EditClan(Call& call) {
        const json body = Held(call.body, StoredFormats::Clan, "the clan");
        const std::string community = LedClan(call.me);
        const std::string name = body.contains("name") ? StringField(body, "name") : "";
        _db.Run(
            "UPDATE clans SET name = COALESCE(?, name), description = COALESCE(?, description), logo = ?, "
            "min_level = ?, is_private = ?, updated_at = ? WHERE community_id = ?",
            {body.contains("name") ? DbValue(name) : DbValue(),
             body.contains("description") ? DbValue(StringField(body, "description")) : DbValue(),
             IntField(body, "logo"), IntField(body, "min_level"), int64_t{BoolField(body, "is_private")}, _now,
             community});
        return ClanJson(community, true);
    }

    json JoinClan(Call& call) {
        const std::string wanted = StringField(call.body, "community");
        if (!call.community.empty()) throw Refused("the player is in a clan already");
        const auto rows = _db.Query("SELECT is_private, min_level FROM clans WHERE community_id = ?", {wanted});
        if (rows.empty()) throw Refused("no such clan");
        const auto level = _db.Query("SELECT level FROM clan_profiles WHERE profile_id = ?", {call.me});
        if (Integer(level[0][0]) < Integer(rows[0][1])) throw Refused("the player's level is below the clan's least");
        if (Integer(rows[0][0]) == 0) {
            Join(call.me, wanted);
            return {{"status", Accepted}, {"updated_at", _now}};
        }
        return {{"request", std::to_string(AskToJoin(call.me, wanted))}, {"status", Pending}, {"updated_at", _now}};
    }

    json LeaveClan(Call& call) {
        if (call.community.empty()) throw Refused("the player is in no clan");
        Leave(call.me, call.community, Left);
        return {{"updated_at", _now}};
    }

    json AcceptJoinRequest(Call& call) {
        Accept(call.me, std::to_string(Number(StringField(call.body, "request"))));
        return {{"updated_at", _now}};
    }

    json DeclineJoinRequest(Call& call) {
        const std::string community = LedClan(call.me);
        const int64_t request = Number(StringField(call.body, "request"));
        if (_db.Query("SELECT 1 FROM clan_join_requests WHERE request_id = ? AND community = ? AND status = 0",
                      {request, community})
                .empty())
            throw Refused("no such join request");
        SettleJoinRequest(request, Declined);
        return {{"updated_at", _now}};
    }

    // The leader's own clan, and another member of it whom the request names.
    std::pair<std::string, std::string> LedMember(Call& call) {
        std::string community = LedClan(call.me);
        std::string user = StringField(call.body, "user");
        if (user == call.me || CommunityOf(user) != community) throw Refused("not another member of the clan");
        return {std::move(community), std::move(user)};
    }

    json KickMember(Call& call) {
        const auto [community, user] = LedMember(call);
        Leave(user, community, Kicked);
        return {{"updated_at", _now}};
    }

    json PromoteMember(Call& call) {
        const auto [community, user] = LedMember(call);
        _db.Run("UPDATE clans SET owner = ?, updated_at = ? WHERE community_id = ?", {user, _now, community});
        AddMemberStatus(community, user, Promoted);
        return {{"updated_at", _now}};
    }

    // A history asked for while the player is in no clan (say, while its new clan is still on its way here) is
    // empty, as "community/get" is.
    json ChatHistory(Call& call) {
        json history = json::array();
        if (call.community.empty()) return {{"history", std::move(history)}, {"updated_at", _now}};
        // A history that an earlier build kept past the bounds is brought within them first.
        for (const int type : {Chat, JoinAsk, MemberStatus, LifeAsk}) KeepHistoryBound(call.community, type);
        for (const DbRow& row : _db.Query("SELECT entry FROM clan_history WHERE community = ? AND updated_at > ? "
                                          "ORDER BY entry_id",
                                          {call.community, IntField(call.body, "since")}))
            history.push_back(json::parse(Text(row[0])));
        return {{"history", std::move(history)}, {"updated_at", _now}};
    }

    json PostChat(Call& call) {
        const std::string text = StringField(Held(call.body, StoredFormats::ChatLine, "the chat line"), "text");
        AddEntry(call.community, Chat, call.me, {{"user", call.me}, {"text", text}, {"expire_after", _now + ChatLife}});
        return {{"updated_at", _now}};
    }

    json ReportChat(Call& call) {
        _db.Run("INSERT INTO clan_reports (reported_at, profile_id, message) VALUES (?, ?, ?)",
                {_now, call.me, StringField(Held(call.body, StoredFormats::ChatReport, "the report"), "message")});
        // A player's reports past these go, the oldest first.
        KeepNewest(_db, "clan_reports", "profile_id", call.me, 100);
        return {{"updated_at", _now}};
    }

    json AskForLives(Call& call) {
        AskLives(call.me, call.community);
        return {{"updated_at", _now}};
    }

    json RespondToAsk(Call& call) {
        Respond(call.me, StringField(call.body, "request"));
        return {{"updated_at", _now}};
    }

    // Who may call a method: anyone, or only a member of a clan (what would change a clan's history).
    enum class Caller { Anyone, Member };
    struct Route {
        std::string_view method;
        json (ClanServer::*handle)(Call&);
        Caller caller = Caller::Anyone;
    };
    static const Route Routes[];

    // The body as the format of what it changes has it: what breaks it is refused, and what it does not name is not
    // kept.
    json Held(const json& body, std::span<const StoredFormats::Field> format, std::string_view what) const {
        return HoldFormat(body, format, _now / 1000, OutOfBounds::Refuse, what);
    }

    Database& _db;
    int64_t _now;
};

const ClanServer::Route ClanServer::Routes[] = {
    {"profile/get", &ClanServer::GetProfile},
    {"profile/edit", &ClanServer::EditProfile},
    {"community/get", &ClanServer::GetClan},
    {"community/status", &ClanServer::OwnJoinRequests},
    {"community/list", &ClanServer::ListClans},
    {"community/search", &ClanServer::SearchClans},
    {"community/rating", &ClanServer::RateClans},
    {"community/members", &ClanServer::ListMembers},
    {"community/create", &ClanServer::CreateClan},
    {"community/edit", &ClanServer::EditClan},
    {"community/join", &ClanServer::JoinClan},
    {"community/leave", &ClanServer::LeaveClan},
    {"community/accept", &ClanServer::AcceptJoinRequest},
    {"community/decline", &ClanServer::DeclineJoinRequest},
    {"community/kick", &ClanServer::KickMember},
    {"community/promote", &ClanServer::PromoteMember},
    {"chat/history", &ClanServer::ChatHistory},
    {"chat/post", &ClanServer::PostChat, Caller::Member},
    {"chat/report", &ClanServer::ReportChat, Caller::Member},
    {"chat/request", &ClanServer::AskForLives, Caller::Member},
    {"chat/respond", &ClanServer::RespondToAsk, Caller::Member},
};

json ClanServer::Dispatch(const std::string& method, const std::string& asked, const json& body) {
    const auto route = std::ranges::find(Routes, method, &Route::method);
    if (route == std::end(Routes)) throw BadRequest("no such method: " + method);

    Call call{.me = Profile(asked), .community = {}, .body = body};
    call.community = CommunityOf(call.me);
    if (!call.community.empty()) RunBots(call.community);
    if (route->caller == Caller::Member && call.community.empty()) throw Refused("the player is in no clan");
    return (this->*route->handle)(call);
}

// The profiles of an earlier build kept no moment of joining: a member's last change, which was all that told the
// longest-standing, stands for it.
void AddJoinedAt(Database& db) {
    if (!db.Query("SELECT 1 FROM pragma_table_info('clan_profiles') WHERE name = 'joined_at'").empty()) return;
    db.Transaction([&] {
        db.Execute("ALTER TABLE clan_profiles ADD COLUMN joined_at INTEGER NOT NULL DEFAULT 0");
        db.Execute("UPDATE clan_profiles SET joined_at = updated_at WHERE community IS NOT NULL");
    });
}

void Register(httplib::Server& server, ServiceContext& context) {
    AddJoinedAt(context.Db);
    server.Post(R"(/clans/((?:profile|community|chat)/[a-z]+))",
                [&context](const httplib::Request& request, httplib::Response& response) {
                    const json body = Body(request);
                    const int64_t now = context.Now();
                    json reply{{"timestamp", now}};
                    try {
                        reply["response"] = context.Db.Transaction([&] {
                            ClanServer clans(context.Db, now);
                            clans.Seed();
                            return clans.Dispatch(request.matches[1], ProfileIdOf(request, now), body);
                        });
                    } catch (const Refused& refused) {
                        reply["response"] = {{"error", {{"category", "server"}, {"message", refused.what()}}}};
                    }
                    response.set_content(JsonText(reply), "application/json");
                });
}

}  // namespace

std::vector<std::string> NewClanEntries(Database& db, const std::string& profile, int64_t now, ClanPushCursor& cursor) {
    return db.Transaction([&] {
        ClanServer clans(db, now);
        clans.Seed();
        const std::string community = clans.CommunityOf(profile);
        std::vector<std::string> entries;
        if (community.empty()) return entries;
        clans.RunBots(community);
        // A change in the moment of the last look may have come after it: that moment is looked at again.
        std::vector<int64_t> sentAtNow;
        for (const DbRow& row : db.Query("SELECT entry_id, entry, updated_at FROM clan_history WHERE community = ? AND "
                                         "(entry_id > ? OR updated_at >= ?) ORDER BY entry_id",
                                         {community, cursor.LastEntry, cursor.LastLook})) {
            const int64_t id = Integer(row[0]);
            const int64_t updated = Integer(row[2]);
            const bool isNew = id > cursor.LastEntry;
            if (!isNew && updated == cursor.LastLook && std::ranges::count(cursor.SentAtLastLook, id) > 0) continue;
            cursor.LastEntry = std::max(cursor.LastEntry, id);
            if (updated >= now) sentAtNow.push_back(id);
            entries.push_back(Text(row[1]));
        }
        if (now > cursor.LastLook) {
            cursor.LastLook = now;
            cursor.SentAtLastLook = std::move(sentAtNow);
        } else {
            cursor.SentAtLastLook.insert(cursor.SentAtLastLook.end(), sentAtNow.begin(), sentAtNow.end());
        }
        return entries;
    });
}

int64_t LastClanEntry(Database& db) {
    return Integer(db.Query("SELECT COALESCE(MAX(entry_id), 0) FROM clan_history")[0][0]);
}

extern const EndpointFamily ClanEndpoints{"clans", Schema, Register};

}  // namespace Kavro::Services

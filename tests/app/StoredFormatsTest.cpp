// Every path on which the services keep something that they later hand to a game, sent hostile values for every field
// of its format: each is either refused with a 400 and changes nothing, or kept, and then what the services hand out
// is read by the game's own reader without an error line.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "clans/models/ClanRepositories.h"
#include "clans/network/ClanResponses.h"
#include "core/StoredFormats.h"
#include "core/json/JsonHelper.h"
#include "core/json/JsonValue.h"
#include "core/json/StoredFormatCheck.h"
#include "core/time/TimeHelper.h"
#include "legacy/LegacySyncData.h"
#include "platform/network/Http.h"
#include "progress/PlayerProgress.h"
#include "progress/SessionTest.h"
#include "progress/checks/ReplyBounds.h"
#include "services/Database.h"
#include "services/Endpoints.h"
#include "services/Formats.h"
#include "services/Services.h"
#include "tournaments/LeaderBoardData.h"

namespace Kavro {
namespace {

using Json = nlohmann::ordered_json;
using Services::DbRow;

// The values that an attacker puts in a field's place, each once.
std::vector<std::pair<std::string, Json>> HostileValues() {
    Json longList = Json::array();
    for (int i = 0; i < 100'000; ++i) longList.push_back(1);
    Json deep = 1;
    for (int i = 0; i < 40; ++i) deep = Json{{"a", deep}};
    return {{"a word", "ten"},
            {"a float", 1.5},
            {"NaN as text", "NaN"},
            {"Infinity as text", "Infinity"},
            {"negative", -1},
            {"2^31", 2147483648LL},
            {"2^63", 9223372036854775808ULL},
            {"-2^63", INT64_MIN},
            {"true", true},
            {"a 1 MB text", std::string(1 << 20, 'a')},
            {"a 100,000-entry list", std::move(longList)},
            {"deep nesting", std::move(deep)}};
}

// A value at one edge of a bound, and whether the format keeps it: each bound at its edge is kept whole, and one past
// it is refused.
struct Edge {
    std::string What;
    Json Value;
    bool IsKept;
};

// A text of `points` code points, the first of two bytes, so that a length counted in bytes would show.
std::string TextOf(int64_t points) {
    return points <= 0 ? std::string() : "\u00e9" + std::string(static_cast<std::size_t>(points - 1), 'a');
}

// A value within the bound, for the entries beside the one at an edge.
Json Within(const StoredFormats::Bound& bound) {
    switch (bound.Type) {
        case StoredFormats::Kind::Text: return TextOf(bound.Min);
        case StoredFormats::Kind::Bool: return false;
        default: return bound.Min;
    }
}

// The edges of a single value's bound: a text's length, a number's least and greatest.
std::vector<Edge> EdgesOf(const StoredFormats::Bound& bound, int64_t now) {
    using StoredFormats::Kind;
    std::vector<Edge> edges;
    const auto both = [&](const std::string& what, Json at, Json past) {
        edges.push_back({"at its " + what, std::move(at), true});
        edges.push_back({"one past its " + what, std::move(past), false});
    };
    if (bound.Type == Kind::Text) {
        both("longest", TextOf(bound.Max), TextOf(bound.Max + 1));
        if (bound.Min > 0) both("shortest", TextOf(bound.Min), TextOf(bound.Min - 1));
    }
    if (bound.Type == Kind::Integer || bound.Type == Kind::Number) {
        const int64_t highest = StoredFormats::Highest(bound, now);
        both("greatest", highest, highest + 1);
        both("least", bound.Min, bound.Min - 1);
    }
    return edges;
}

// The edges of a field: its own value's, and for a list, a map or a text of numbers, those of an entry and of how many
// there are. `honest` is the field's honest value, whose entry stands beside the one at an edge.
std::vector<Edge> EdgesOf(const StoredFormats::Field& field, const Json& honest, int64_t now) {
    using StoredFormats::Kind;
    std::vector<Edge> edges;
    const Kind type = field.Value.Type;
    if (type == Kind::Numbers) {
        const auto numbers = [](int64_t count, int64_t each) {
            std::string text;
            for (int64_t i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(each);
            return text;
        };
        edges.push_back({"of as many numbers as it holds", numbers(field.Value.Entries, field.Of.Max), true});
        edges.push_back({"of one number more", numbers(field.Value.Entries + 1, field.Of.Min), false});
        edges.push_back({"of a number at its least", numbers(1, field.Of.Min), true});
        edges.push_back({"of a number one past its greatest", numbers(1, field.Of.Max + 1), false});
        return edges;
    }
    if (type != Kind::Map) return EdgesOf(field.Value, now);
    // An entry like the honest one, or one within the entry's bound.
    const Json entry = honest.is_object() && !honest.empty() ? honest.begin().value() : Within(field.Of);
    const std::string key = honest.is_object() && !honest.empty() ? honest.begin().key() : "x";
    if (field.Of.Type == Kind::Object && !(honest.is_object() && !honest.empty())) return edges;
    for (Edge& each : EdgesOf(field.Of, now))
        edges.push_back({"with an entry " + each.What, Json{{key, std::move(each.Value)}}, each.IsKept});
    // As many entries as `count`, the honest ones among them.
    const auto many = [&](int64_t count) {
        Json map = honest.is_object() ? honest : Json::object();
        for (int64_t i = 0; static_cast<int64_t>(map.size()) < count; ++i) map["k" + std::to_string(i)] = entry;
        return map;
    };
    edges.push_back({"of as many entries as it holds", many(field.Value.Entries), true});
    edges.push_back({"with a key at its longest", Json{{TextOf(StoredFormats::MaxKeyLength), entry}}, true});
    edges.push_back({"with a key one past its longest", Json{{TextOf(StoredFormats::MaxKeyLength + 1), entry}}, false});
    return edges;
}

// Whether `kept` (what a path keeps, as text) shows `value`: a text or a number long enough to tell apart, and of a
// map its first key and entry.
bool Shows(const std::string& kept, const Json& value) {
    const auto has = [&](const std::string& text, std::size_t least) {
        return text.size() < least || kept.find(text) != std::string::npos;
    };
    if (value.is_object()) return value.empty() || (has(value.begin().key(), 3) && Shows(kept, value.begin().value()));
    if (value.is_string()) return has(value.get<std::string>(), 3);
    if (value.is_number_integer()) return has(value.dump(), 4);
    return true;
}

// A hostile value as a form or a query carries it.
std::string AsParameter(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

class KeptFormats : public SessionTest {
protected:
    KeptFormats() {
        _folder =
            std::filesystem::temp_directory_path() / ("stored-formats-" + std::to_string(getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder / "content/bundles");
        std::ofstream(_folder / "calendar.json") << R"({"entries": []})";
        _services = std::make_unique<Services::LocalServices>(
            Services::ServicesOptions{.DataDir = _folder / "data",
                                      .ContentDir = _folder / "content",
                                      .CalendarFile = _folder / "calendar.json",
                                      .Port = 0,
                                      .PushPort = -1,
                                      .Now = [] { return TimeHelper::NowTotalSeconds() * 1000; }});
        _services->Start();
    }
    ~KeptFormats() override {
        _services.reset();
        std::filesystem::remove_all(_folder);
    }

    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", _services->Port());
        client.set_read_timeout(std::chrono::seconds(20));
        return client;
    }

    // What a table keeps, as one text.
    std::string Kept(const std::string& sql) const {
        Services::Database db(_folder / "data" / Services::LocalServices::DatabaseFileName);
        std::string text;
        for (const DbRow& row : db.Query(sql)) {
            for (const Services::DbValue& value : row) {
                if (const auto* number = std::get_if<int64_t>(&value)) text += std::to_string(*number);
                if (const auto* string = std::get_if<std::string>(&value)) text += *string;
                text += '|';
            }
            text += '\n';
        }
        return text;
    }

    Json Clan(const std::string& method, const std::string& user, const Json& body = Json::object()) {
        const auto reply = Client().Post("/clans/" + method + "?user=" + user, body.dump(), "application/json");
        EXPECT_TRUE(reply && reply->status == 200) << method << ": " << (reply ? reply->body : "no answer");
        return reply && reply->status == 200 ? Json::parse(reply->body) : Json();
    }

    int Sync(const Json& data) {
        const httplib::Params form{{"userId", "sync-player"}, {"data", data.dump()},
                                   {"from", "device-a"},      {"mobileClientVersion", "50.24.0"},
                                   {"appName", "harrowmire"}, {"r", std::to_string(++_requests)}};
        const auto reply = Client().Post("/sync", form);
        _answer = reply ? reply->body : "";
        return reply ? reply->status : 0;
    }

    // One way in: its honest fields, how they go out, what it keeps, and what the game reads of what it keeps (empty
    // when that reads whole).
    struct Path {
        std::string Name;
        std::span<const StoredFormats::Field> Format;
        // The honest document, and where in it the format's object lies.
        Json Honest;
        Json::json_pointer At;
        std::function<int(const Json&)> Send;
        std::function<std::string()> Keeps;
        std::function<std::string()> Reads;
        // The fields that the design data bounds within the format (a level that the saga has, an id that the game
        // knows): at the format's edge, each is refused or read whole, as hostile values are.
        std::set<std::string> Designed = {};
        // Forgets what was kept, where a path merges what it is sent into what it keeps.
        std::function<void()> Forget = [] {};
        // The fields whose kept value the merge makes, not the report: they are read whole, not as they were sent.
        std::set<std::string> Merged = {};
        // The web progress is kept as the game uploaded it, byte for byte; its reader passes over what it does not
        // know.
        bool KeepsUnknownFields = false;
    };

    // Sends each hostile value in each field's place (and in the place of a map's entry, and as a map of as many
    // entries), and an unknown field beside them.
    void Walk(const Path& path) {
        ASSERT_EQ(path.Send(path.Honest), 200) << path.Name << " takes its honest fields";
        ASSERT_EQ(path.Reads(), "") << path.Name;
        const auto attempt = [&](const std::string& what, const Json& document) {
            const std::string before = path.Keeps();
            const int status = path.Send(document);
            if (status == 200) {
                EXPECT_EQ(path.Reads(), "") << path.Name << ", " << what << ": kept and not read whole";
                if (!path.KeepsUnknownFields) {
                    EXPECT_EQ(path.Keeps().find("unknownField"), std::string::npos) << path.Name << ", " << what;
                }
            } else {
                EXPECT_THAT(status, testing::AnyOf(400, 413, 414, 431)) << path.Name << ", " << what;
                EXPECT_EQ(path.Keeps(), before) << path.Name << ", " << what << ": refused, and yet kept";
            }
        };
        for (const StoredFormats::Field& field : path.Format) {
            const std::string name(field.Name);
            for (const auto& [what, value] : HostileValues()) {
                Json document = path.Honest;
                document[path.At][name] = value;
                attempt(name + " as " + what, document);
                if (field.Value.Type != StoredFormats::Kind::Map) continue;
                Json entry = path.Honest;
                const Json& honest = path.Honest[path.At].value(name, Json::object());
                entry[path.At][name] = Json{{honest.empty() ? "x" : honest.begin().key(), value}};
                attempt(name + " entry as " + what, entry);
            }
            // One entry past the format's, and past as many as the services read of any object.
            for (const int64_t entries : {field.Value.Entries + 1, int64_t{Services::MaxJsonMembers} + 1}) {
                if (field.Value.Type != StoredFormats::Kind::Map) break;
                Json document = path.Honest;
                nlohmann::json many = nlohmann::json::object();
                for (int64_t i = 0; i < entries; ++i) many["k" + std::to_string(i)] = 0;
                document[path.At][name] = std::move(many);
                attempt(name + " of " + std::to_string(entries) + " entries", document);
            }
        }
        Json unknown = path.Honest;
        unknown[path.At]["unknownField"] = 1;
        attempt("an unknown field", unknown);

        // Every bound of the description at its edge and one past: what lies on the edge is kept as it was sent.
        const int64_t now = TimeHelper::NowTotalSeconds();
        for (const StoredFormats::Field& field : path.Format) {
            const std::string name(field.Name);
            for (const Edge& edge : EdgesOf(field, path.Honest[path.At].value(name, Json()), now)) {
                const std::string what = name + " " + edge.What;
                Json document = path.Honest;
                document[path.At][name] = edge.Value;
                path.Forget();
                if (path.Designed.contains(name)) {
                    attempt(what, document);
                    continue;
                }
                const std::string before = path.Keeps();
                const int status = path.Send(document);
                if (!edge.IsKept) {
                    EXPECT_NE(status, 200) << path.Name << ", " << what << ": kept";
                    EXPECT_EQ(path.Keeps(), before) << path.Name << ", " << what << ": refused, and yet kept";
                    continue;
                }
                EXPECT_EQ(status, 200) << path.Name << ", " << what << ": refused " << _answer.substr(0, 300);
                if (status != 200) continue;
                EXPECT_EQ(path.Reads(), "") << path.Name << ", " << what << ": kept and not read whole";
                if (!path.Merged.contains(name)) {
                    EXPECT_TRUE(Shows(path.Keeps(), edge.Value)) << path.Name << ", " << what << ": not kept as sent";
                }
            }
        }
    }

    // A form's or a query's fields: each hostile value as the text that it would be sent as.
    static Json AsTexts(Json document) {
        for (auto& [key, value] : document.items()) value = AsParameter(value);
        return document;
    }

    std::filesystem::path _folder;
    std::unique_ptr<Services::LocalServices> _services;
    int _requests = 0;
    // The last sync report's answer.
    std::string _answer;
};

// The game's reader of a sync answer: its fields, the format, and what no play can reach.
std::string ReadSyncAnswer(const std::string& text, GameSession& session) {
    try {
        const LegacySyncData answer = LegacySyncData::Deserialize(text);
        const std::string breach =
            StoredFormatCheck::Breach(JsonValue::Parse(text), StoredFormats::SyncRecord, TimeHelper::NowTotalSeconds());
        if (!breach.empty()) return breach;
        ReplyBounds bounds(session.GameData, TimeHelper::NowTotalSeconds());
        return answer.IsBelievable(bounds, session.GameData, session.PlayerProgress()) ? "" : bounds.Reason();
    } catch (const std::exception& error) {
        return error.what();
    }
}

TEST_F(KeptFormats, TheSyncRecordKeepsOnlyWhatTheGameReadsWhole) {
    const int64_t now = TimeHelper::NowTotalSeconds();
    const Json honest = {{"materials", {{"ruby", 5}}},
                         {"specialEvents",
                          {{"se_1",
                            {{"level", 2},
                             {"maxLevel", 3},
                             {"finished", false},
                             {"customTime", now - 10},
                             {"marathonLevels", "1,2"},
                             {"marathonRewards", "0,1"},
                             {"blockersKeys", 0},
                             {"blockersStage", 0}}}}},
                         {"battlePasses", {{"bp_1", {{"score", 3}, {"gold", false}, {"takenRewards", ""}}}}},
                         {"puzzlesData",
                          {{"enabled", true},
                           {"activeAssembled", 1},
                           {"lastOfferedSeconds", now - 10},
                           {"nextCycledPuzzleIndex", 0},
                           {"puzzles", Json::array()}}},
                         {"lastVisitActionDate", (now - 10) * 1000},
                         {"collectionsTutorialPassed", false},
                         {"avatars", {{"avatar_10", 1}}},
                         {"airships", {{"premium_airship_crown", 1}}},
                         {"collections", {{"collection_2", 2}}},
                         {"houseLevel", {{"2", 3}}},
                         {"houseGame", {{"2", 1017}}},
                         {"houseGameFullID", {{"2", "saga:28"}}},
                         {"houseLoopedGame", {{"2", "3_1017"}}},
                         {"houseLoopedGameFullID", {{"2", "saga_loop3:28"}}},
                         {"clansProfileID", "cp-1"},
                         {"lastCommunityActivity", (now - 10) * 1000}};
    std::string answer;
    const auto send = [&](const Json& data) { return Sync(data); };
    const auto keeps = [&] { return Kept("SELECT record FROM older_client_records"); };
    // The next honest report's answer, as the game reads it.
    const auto reads = [&] {
        const httplib::Params form{{"userId", "sync-player"}, {"data", "{}"},
                                   {"from", "device-a"},      {"mobileClientVersion", "50.24.0"},
                                   {"appName", "harrowmire"}, {"r", "read"}};
        const auto reply = Client().Post("/sync", form);
        if (!reply || reply->status != 200) return std::string("no answer");
        return ReadSyncAnswer(reply->body, session);
    };
    using Pointer = Json::json_pointer;
    using Fields = std::span<const StoredFormats::Field>;
    const std::tuple<const char*, Fields, Pointer> parts[] = {
        {"the record", StoredFormats::SyncRecord, Pointer("")},
        {"an event", StoredFormats::SyncEvent, Pointer("/specialEvents/se_1")},
        {"a pass", StoredFormats::SyncPass, Pointer("/battlePasses/bp_1")},
        {"the puzzles", StoredFormats::SyncPuzzles, Pointer("/puzzlesData")}};
    // The saga's levels and rounds, and the ids that the game has.
    const std::set<std::string> designed = {
        "houseLevel", "houseGame", "lastAssignedLevel", "sagaLoopsFinished", "lastAssignedSagaLoopLevelID",
        "airships",   "avatars",   "collections"};
    const auto forget = [&] { Client().Get("/sync?userId=sync-player&action=clearState&reqId=ignore"); };
    // Counts are changes added to the record's and stay at 0 or above; a building's level brings its assigned levels.
    const std::set<std::string> merged = {"materials", "houseGameFullID", "houseLoopedGame", "houseLoopedGameFullID"};
    for (const auto& [name, format, at] : parts)
        Walk({name, format, honest, at, send, keeps, reads, designed, forget, merged});
}

// A word where an event's level belongs is refused, and the next answer reads.
TEST_F(KeptFormats, ASyncReportWithAWordInAnEventsLevelIsRefused) {
    EXPECT_EQ(Sync({{"specialEvents", {{"se_1", {{"level", "ten"}}}}}}), 400);
    EXPECT_EQ(Kept("SELECT record FROM older_client_records"), "");
    EXPECT_EQ(Sync({{"specialEvents", {{"se_1", {{"level", 4}, {"marathonRewards", "1,0,1"}}}}}}), 200);
    const std::string kept = Kept("SELECT record FROM older_client_records");
    EXPECT_EQ(ReadSyncAnswer(kept.substr(0, kept.find('|')), session), "");
}

TEST_F(KeptFormats, TheWebProgressKeepsOnlyLivesThatTheGameReads) {
    PlayerProgress player("web-1");
    const Json honest = Json::parse(player.Serialize());
    const auto send = [&](const Json& progress) {
        const std::string body = Services::ToBase64(progress.dump());
        const std::string signature = Services::SaviourSign('3', "web-1" + body);
        const auto reply = Client().Post("/progress?userID=web-1&s=" + signature, body, "text/plain");
        return reply ? reply->status : 0;
    };
    // The progress as it was sent, out of its Base64.
    const auto keeps = [&] {
        const std::string kept = Kept("SELECT data FROM remote_progress");
        return Services::FromBase64(kept.substr(0, kept.find('|'))).value_or(kept);
    };
    const auto reads = [&]() -> std::string {
        const auto reply = Client().Get("/progress?userID=web-1&r=0.5");
        if (!reply || reply->status != 200) return "no answer";
        const std::optional<std::string> text = Services::FromBase64(Json::parse(reply->body)["data"]);
        if (!text) return "not Base64";
        try {
            const std::unique_ptr<PlayerProgress> read = PlayerProgress::Deserialize(*text);
            ReplyBounds bounds(session.GameData, TimeHelper::NowTotalSeconds());
            return bounds.WholeProgress(*read) ? "" : bounds.Reason();
        } catch (const std::exception& error) {
            return error.what();
        }
    };
    Walk({.Name = "the lives",
          .Format = StoredFormats::LivesState,
          .Honest = honest,
          .At = Json::json_pointer("/LivesState"),
          .Send = send,
          .Keeps = keeps,
          .Reads = reads,
          .KeepsUnknownFields = true});
}

TEST_F(KeptFormats, ClanProfilesAndClansKeepOnlyWhatEveryMemberReads) {
    Clan("profile/edit", "lead", {{"name", "Lead"}, {"level", 50}});
    Clan("community/create", "lead", {{"name", "Harbour"}, {"description", "By the sea"}});
    Clan("profile/edit", "ana", {{"name", "Ana"}, {"level", 50}});
    Clan("community/join", "ana", {{"community", Clan("profile/get", "lead")["response"]["community"]["id"]}});
    const auto status = [&](const std::string& method, const std::string& user, const Json& body) {
        const auto reply = Client().Post("/clans/" + method + "?user=" + user, body.dump(), "application/json");
        return reply ? reply->status : 0;
    };
    // What the other member reads of the clan, and every one who lists the clans.
    const auto reads = [&]() -> std::string {
        try {
            const Json profile = Clan("profile/get", "lead", Json::object());
            ClanProfileResponse::Read(JsonValue::Parse(profile["response"].dump()));
            ClanDataResponse::Read(JsonValue::Parse(Clan("community/get", "ana", Json::object())["response"].dump()));
            ClansListResponse::Read(
                JsonValue::Parse(Clan("community/list", "newcomer", Json::object())["response"].dump()));
            const Json history = Clan("chat/history", "ana", {{"since", 0}});
            ClanHistoryResponse::Read(JsonValue::Parse(history["response"].dump()));
            for (const Json& entry : history["response"]["history"]) {
                const std::string text = entry.value("text", "");
                if (const auto points = StoredFormats::CodePoints(text); points < 0 || points > 200)
                    return "a chat line of " + std::to_string(text.size()) + " bytes";
            }
            return "";
        } catch (const std::exception& error) {
            return error.what();
        }
    };
    Walk({"the profile",
          StoredFormats::ClanProfile,
          {{"name", "Lead"}, {"level", 50}},
          Json::json_pointer(""),
          [&](const Json& body) { return status("profile/edit", "lead", body); },
          [&] { return Kept("SELECT name, avatar, locale, level FROM clan_profiles ORDER BY profile_id"); },
          reads});
    Walk({"the clan",
          StoredFormats::Clan,
          {{"name", "Harbour"}, {"description", "By the sea"}},
          Json::json_pointer(""),
          [&](const Json& body) { return status("community/edit", "lead", body); },
          [&] { return Kept("SELECT name, description, logo, min_level, is_private FROM clans ORDER BY name"); },
          reads});
    Walk({"a chat line",
          StoredFormats::ChatLine,
          {{"text", "Hello"}},
          Json::json_pointer(""),
          [&](const Json& body) { return status("chat/post", "ana", body); },
          [&] { return Kept("SELECT entry FROM clan_history ORDER BY entry_id"); },
          reads});
}

TEST_F(KeptFormats, BoardRowsAndMessagesKeepOnlyWhatOtherPlayersRead) {
    const auto query = [](const Json& fields) {
        httplib::Params params;
        for (const auto& [key, value] : fields.items()) params.emplace(key, AsParameter(value));
        return params;
    };
    const auto insert = [&](const Json& fields) {
        const auto reply = Client().Get("/leaderboards?method=insertScore&userID=u1&offerID=t1&league=1&" +
                                            httplib::detail::params_to_query_str(query(fields)),
                                        httplib::Headers{});
        return reply ? reply->status : 0;
    };
    ASSERT_EQ(insert({{"score", 1}}), 200);
    const auto board = [&]() -> std::string {
        const std::string ids = Kept("SELECT internal_user_id, leaderboard_id FROM leaderboard_players");
        const std::string player = ids.substr(0, ids.find('|'));
        const std::string id = ids.substr(ids.find('|') + 1, ids.find('|', ids.find('|') + 1) - ids.find('|') - 1);
        const auto reply =
            Client().Get("/leaderboards?method=getLeaderboard&internalUserID=" + player + "&leaderboardID=" + id);
        if (!reply || reply->status != 200) return "no answer";
        try {
            LeaderBoardData::Parse(reply->body);
            return "";
        } catch (const std::exception& error) {
            return error.what();
        }
    };
    Walk({"a board row",
          StoredFormats::BoardRow,
          {{"name", "Ana"}, {"photoURL", ""}, {"avatarID", "-1"}, {"score", 5}},
          Json::json_pointer(""),
          insert,
          [&] { return Kept("SELECT name, photo_url, avatar_id, score FROM leaderboard_players"); },
          board});

    const auto send = [&](const Json& fields) {
        httplib::Params form = query(fields);
        form.emplace("method", "sendMessage");
        form.emplace("messageType", "0");
        const auto reply = Client().Post("/messages/adapters/messaging", form);
        return reply ? reply->status : 0;
    };
    // The inbox of the friend the message went to: each sender's id within its bound.
    const auto inbox = [&]() -> std::string {
        const auto reply =
            Client().Post("/messages/adapters/messaging", httplib::Params{{"method", "getState"}, {"id", "bob"}});
        if (!reply || reply->status != 200) return "no answer";
        const Json state = Json::parse(reply->body);
        for (const Json& message : state["inbox"]) {
            const std::string from = message.value("from", message.value("from_user", ""));
            if (const auto points = StoredFormats::CodePoints(from); points < 0 || points > 128)
                return "a sender of " + std::to_string(from.size()) + " bytes";
        }
        return "";
    };
    Walk({"a message",
          StoredFormats::Message,
          {{"id", "ana"}, {"targetUserId", "bob"}, {"messageText", "gifts.gift.received"}},
          Json::json_pointer(""),
          send,
          [&] { return Kept("SELECT to_user, from_user, type, text FROM messages ORDER BY message_id"); },
          inbox,
          // A message of a kind has the one text of its kind.
          {"messageText"}});
}

// What the services answer once one client has filled a shared thing to its bounds, read as the game reads it: the
// history of a clan flooded with join requests of made-up profiles, and a board of the longest rows, each within what
// the game takes in one reply.

// The longest text of a field, in characters that take four bytes each.
std::string LongestText(int characters) {
    std::string text;
    for (int i = 0; i < characters; ++i) text += "\xF0\x9F\x98\x80";
    return text;
}

TEST_F(KeptFormats, AFloodedClansHistoryIsReadWholeWithTheLeadersChat) {
    Clan("profile/edit", "lead", {{"name", "Lead"}, {"level", 50}});
    const std::string clan =
        Clan("community/create", "lead", {{"name", "Harbour"}, {"is_private", true}})["response"]["id"]
            .get<std::string>();
    Clan("chat/post", "lead", {{"text", "before the flood"}});
    for (int i = 0; i < 300; ++i) {
        const std::string id = "made-up-" + std::to_string(i);
        Clan("profile/edit", id, {{"name", LongestText(20)}, {"level", 50}, {"avatar", LongestText(2048)}});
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
    EXPECT_EQ(entries.size(), history.History->size());
    EXPECT_LE(entries.size(), 4u * 100 + 1);
    EXPECT_NE(reply->body.find("before the flood"), std::string::npos);
}

TEST_F(KeptFormats, ABoardOfTheLongestRowsIsReadWithThePlayersOwnRow) {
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
        for (int i = 1; i < 1000; ++i)
            db.Run(
                "INSERT INTO leaderboard_players (user_id, offer_id, leaderboard_id, name, photo_url, avatar_id, "
                "score) SELECT ?, offer_id, leaderboard_id, ?, ?, avatar_id, ? FROM leaderboard_players WHERE "
                "user_id = 'u0'",
                {"u" + std::to_string(i), LongestText(20), LongestText(2048), int64_t{100'000 + i}});
    }
    const auto reply = insert("u0");
    ASSERT_TRUE(reply);
    EXPECT_LT(reply->body.size(), HttpRequest().sizeLimit / 2);
    const TournamentData ids = TournamentData::Parse(reply->body);
    const LeaderBoardData board = ids.GetData();
    ASSERT_TRUE(board.Me);
    EXPECT_EQ(board.Me->InternalId, std::to_string(ids.InternalUserID()));
    ASSERT_TRUE(board.Leaderboard);
    EXPECT_EQ(board.Leaderboard->size(), 100u);
    ASSERT_TRUE(board.Before);
    EXPECT_EQ(board.Before->size(), 5u);
}

// The largest value that a bound allows within `budget` bytes, as the services write it; `budget` keeps what is
// left. Texts are of U+0001, which takes six bytes, and a map's keys are as long as a key may be and each its own.
class LargestValues {
public:
    explicit LargestValues(int64_t now) : _now(now) {}

    Json Object(std::span<const StoredFormats::Field> fields, int64_t& budget) {
        budget = std::min(budget, StoredFormats::MaxBytesOf(fields)) - 2;
        Json value = Json::object();
        for (const StoredFormats::Field& field : fields) {
            int64_t room = budget - static_cast<int64_t>(field.Name.size()) - 4;
            if (room <= 4) break;
            Json member = Value(field.Value, field.Of, room);
            const auto bytes = static_cast<int64_t>(Services::JsonText(member).size() + field.Name.size() + 4);
            if (bytes > budget) break;
            value[std::string(field.Name)] = std::move(member);
            budget -= bytes;
        }
        return value;
    }

private:
    Json Value(const StoredFormats::Bound& bound, const StoredFormats::Bound& of, int64_t budget) {
        using StoredFormats::Kind;
        switch (bound.Type) {
            case Kind::Integer: return StoredFormats::Highest(bound, _now);
            case Kind::Number: return static_cast<double>(StoredFormats::Highest(bound, _now)) - 0.125;
            case Kind::Bool: return false;
            case Kind::Text: return std::string(std::clamp<int64_t>((budget - 2) / 6, 0, bound.Max), '\x01');
            case Kind::Numbers: {
                const std::string number = std::to_string(StoredFormats::Highest(of, _now));
                std::string text;
                for (int64_t i = 0; i < bound.Entries && int64_t(text.size() + number.size() + 3) <= budget; ++i)
                    text += (text.empty() ? "" : ",") + number;
                return text;
            }
            case Kind::List:
            case Kind::Map: {
                Json entries = bound.Type == Kind::List ? Json::array() : Json::object();
                budget -= 2;
                for (int64_t i = 0; i < bound.Entries; ++i) {
                    const std::string key =
                        std::string(StoredFormats::MaxKeyLength - 8, '\x01') + fmt::format("{:08}", ++_keys);
                    const int64_t keyBytes = bound.Type == Kind::Map ? Services::JsonText(Json(key)).size() + 1 : 0;
                    int64_t room = budget - keyBytes - 1;
                    if (room <= 4) break;
                    Json entry = Value(of, {}, room);
                    const int64_t bytes = Services::JsonText(entry).size() + keyBytes + 1;
                    if (bytes > budget) break;
                    budget -= bytes;
                    if (bound.Type == Kind::List)
                        entries.push_back(std::move(entry));
                    else
                        entries.get_ref<Json::object_t&>().emplace_back(key, std::move(entry));
                }
                return entries;
            }
            case Kind::Object: return Object(StoredFormats::FieldsOf(bound.Format), budget);
        }
        return Json();
    }

    int64_t _now;
    int _keys = 0;
};

// For every format, the largest value that its description allows (its fields at their bounds, up to its ceiling)
// is kept whole by the services and read by the game's own reader, well within what the game reads of one reply; a
// value past the ceiling is refused. The sync record is also read as the game reads the sync's answer, which is the
// record.
TEST_F(KeptFormats, TheLargestValueOfEachFormatIsKeptAndReadWhole) {
    EXPECT_EQ(static_cast<int64_t>(HttpRequest{}.sizeLimit), StoredFormats::GameReadsBytes);
    const int64_t now = TimeHelper::NowTotalSeconds();
    for (const StoredFormats::Format& format : StoredFormats::Formats) {
        const std::string name(format.Name);
        EXPECT_LE(format.MaxBytes, StoredFormats::LargestValueBytes) << name;
        // What an open format holds past its fields is not the description's to make.
        if (format.Open) continue;
        int64_t budget = format.MaxBytes;
        const Json largest = LargestValues(now).Object(format.Fields, budget);
        const std::string text = Services::JsonText(largest);
        EXPECT_LE(static_cast<int64_t>(text.size()), format.MaxBytes) << name;
        // As large as its bound says, give or take how long a moment is written.
        EXPECT_GE(static_cast<double>(text.size()), 0.8 * StoredFormats::Largest::Object(format.Fields)) << name;
        EXPECT_NO_THROW(
            EXPECT_EQ(Services::HoldFormat(largest, format.Fields, now, Services::OutOfBounds::Refuse, name), largest))
            << name;
        try {
            EXPECT_EQ(StoredFormatCheck::Breach(JsonValue::Parse(text), format.Fields, now), "") << name;
            if (name == "SyncRecord") LegacySyncData::Deserialize(text);
        } catch (const std::exception& error) {
            ADD_FAILURE() << name << ": " << error.what();
        }

        // Past the ceiling, where the fields' bounds allow more.
        if (StoredFormats::Largest::Object(format.Fields) < format.MaxBytes) continue;
        Json past = largest;
        for (const StoredFormats::Field& field : format.Fields) {
            if (field.Value.Type != StoredFormats::Kind::Text) continue;
            past[std::string(field.Name)] = std::string(field.Value.Max, '\x01');
        }
        if (Services::JsonText(past).size() <= static_cast<std::size_t>(format.MaxBytes)) continue;
        EXPECT_THROW(Services::HoldFormat(past, format.Fields, now, Services::OutOfBounds::Refuse, name),
                     Services::BadRequest)
            << name;
    }
}

}  // namespace
}  // namespace Kavro

// The older client's state sync: each client reports its progress, with item counts as changes since what it was last
// told, and gets back the merged record of every report of that player, item counts as the agreed totals. How two
// reports merge is decided by MergeReport alone.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/CountBounds.h"
#include "services/Bounds.h"
#include "services/Endpoints.h"
#include "services/Formats.h"
#include "services/KeptStore.h"

namespace Kavro::Services {
namespace {

using Json = nlohmann::ordered_json;

// What a player's record keeps beside it, the newest staying: far more reports than a player sends in months of play
// (a campaign of 8 days sent 237), and within a ceiling in bytes, as each report keeps the record that it was answered
// with. The numbers are all that a report sent again can repeat.
const OwnedStore Reports{
    .Table = "older_client_reports",
    .Key = "report_id",
    .Owner = "{row}.app_name || char(31) || {row}.sync_id",
    .Bytes =
        "length(CAST({row}.from_user AS BLOB)) + length(CAST({row}.client_version AS BLOB)) + "
        "coalesce(length(CAST({row}.request_id AS BLOB)), 0) + length(CAST({row}.materials AS BLOB)) + "
        "length(CAST({row}.counted AS BLOB)) + length(CAST({row}.data AS BLOB)) + "
        "length(CAST({row}.reply AS BLOB))",
    .MaxRows = 10'000,
    .MaxBytes = int64_t{64} << 20,
};
const OwnedStore Numbers{
    .Table = "older_client_numbers",
    .Key = "rowid",
    .Owner = "{row}.app_name || char(31) || {row}.sync_id",
    .Bytes =
        "length(CAST({row}.from_user AS BLOB)) + length(CAST({row}.request_id AS BLOB)) + "
        "length(CAST({row}.materials AS BLOB))",
    .MaxRows = 10'000,
    .MaxBytes = int64_t{16} << 20,
};

constexpr char Schema[] = R"(
CREATE TABLE IF NOT EXISTS older_client_records (
    app_name TEXT NOT NULL,
    sync_id TEXT NOT NULL,
    record TEXT NOT NULL,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (app_name, sync_id)
);
CREATE TABLE IF NOT EXISTS older_client_reports (
    report_id INTEGER PRIMARY KEY AUTOINCREMENT,
    app_name TEXT NOT NULL,
    sync_id TEXT NOT NULL,
    from_user TEXT NOT NULL,
    client_version TEXT NOT NULL,
    request_id TEXT,
    materials TEXT NOT NULL,
    counted TEXT NOT NULL,
    data TEXT NOT NULL,
    reply TEXT NOT NULL,
    received_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS older_client_report_by_request ON older_client_reports (app_name, sync_id, from_user,
    request_id);
CREATE TABLE IF NOT EXISTS older_client_numbers (
    app_name TEXT NOT NULL,
    sync_id TEXT NOT NULL,
    from_user TEXT NOT NULL,
    request_id TEXT NOT NULL,
    sends INTEGER NOT NULL,
    materials TEXT NOT NULL,
    PRIMARY KEY (app_name, sync_id, from_user, request_id)
);
)";

// The record's keys, in the order that the clients write them.
constexpr const char* RecordKeys[] = {
    "houseStage",
    "houseLevel",
    "houseGame",
    "houseGameFullID",
    "houseLoopedGame",
    "houseLoopedGameFullID",
    "materials",
    "specialEvents",
    "battlePasses",
    "airships",
    "avatars",
    "collections",
    "infiniteItems",
    "paylogs",
    "puzzlesData",
    "lastAssignedLevel",
    "lastVisitActionDate",
    "lastAssignedSagaLoopLevelID",
    "sagaLoopsFinished",
    "clansProfileID",
    "lastCommunityActivity",
    "collectionsTutorialPassed",
};

// A building's assigned level travels with its house level.
constexpr const char* AssignedLevelMaps[] = {"houseGame", "houseGameFullID", "houseLoopedGame",
                                             "houseLoopedGameFullID"};

// The report as the client wrote it, held to the record's format (each field of its type and within its bound, as
// the game reads a sync answer; a field the game does not read is not kept) and to the bounds that the design data
// sets: a value past them, kept by the merge's "larger number", would have the game refuse every answer from then on.
// Its item counts may be changes, which may be negative.
Json ReadReport(const std::string& text, int64_t nowSeconds, const DesignNames& design) {
    const Json sent = ReadJson(text, "the field \"data\"");
    if (sent.is_discarded() || !sent.is_object()) throw BadRequest("the field \"data\" is not a JSON object");
    Json data = HoldFormat(sent, StoredFormats::SyncRecord, nowSeconds, OutOfBounds::Refuse, "the field \"data\"");
    HoldSyncRecord(data, OutOfBounds::Refuse, true, design);
    return data;
}

int64_t IntOf(const Json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_number_integer()) return 0;
    return object[key].get<int64_t>();
}

bool BoolOf(const Json& object, const char* key) {
    return object.is_object() && object.contains(key) && object[key].is_boolean() && object[key].get<bool>();
}

std::string TextOf(const Json& object, const char* key) {
    return object.is_object() && object.contains(key) && object[key].is_string() ? object[key].get<std::string>() : "";
}

const Json& MapOf(const Json& record, const char* key) {
    static const Json empty = Json::object();
    return record.contains(key) && record[key].is_object() ? record[key] : empty;
}

// The members of one of the record's maps, each found by its key at once: the JSON library's ordered object looks at
// each of its members in turn, so that merging maps of a thousand entries each would take the square of that.
class Members {
public:
    // Makes `value` an object when it is not one.
    explicit Members(Json& value) {
        if (!value.is_object()) value = Json::object();
        _object = &value.get_ref<Json::object_t&>();
        _places.reserve(_object->size());
        for (std::size_t i = 0; i < _object->size(); ++i) _places.emplace(At(i).first, i);
    }

    // Nothing when there is no such member.
    Json* Find(const std::string& key) {
        const auto found = _places.find(key);
        return found == _places.end() ? nullptr : &At(found->second).second;
    }
    bool Contains(const std::string& key) const { return _places.contains(key); }
    // The member, added after the others (as null) when there is none.
    Json& operator[](const std::string& key) {
        const auto [found, isNew] = _places.emplace(key, _object->size());
        if (isNew) _object->emplace_back(key, nullptr);
        return At(found->second).second;
    }
    // A count as kept, within the 32 bits of the clients' counts whatever a file of an earlier build holds, so that no
    // sum of counts and changes overflows; 0 when there is none.
    int64_t Count(const std::string& key) {
        const Json* member = Find(key);
        if (!member || !member->is_number_integer()) return 0;
        return std::clamp<int64_t>(member->get<int64_t>(), std::numeric_limits<int32_t>::min(),
                                   std::numeric_limits<int32_t>::max());
    }
    // A whole number, as IntOf reads it.
    int64_t Integer(const std::string& key) {
        const Json* member = Find(key);
        return member && member->is_number_integer() ? member->get<int64_t>() : 0;
    }

private:
    Json::object_t::value_type& At(std::size_t place) {
        return *(_object->begin() + static_cast<std::ptrdiff_t>(place));
    }

    Json::object_t* _object = nullptr;
    std::unordered_map<std::string, std::size_t> _places;
};

// "5,5,2" and "3,6" give "5,6,2": each place keeps its larger number.
std::string LargerByPlace(const std::string& kept, const std::string& reported) {
    auto split = [](const std::string& text) {
        std::vector<int64_t> numbers;
        std::size_t from = 0;
        while (from <= text.size() && !text.empty()) {
            const std::size_t comma = std::min(text.find(',', from), text.size());
            numbers.push_back(std::atoll(text.substr(from, comma - from).c_str()));
            from = comma + 1;
        }
        return numbers;
    };
    std::vector<int64_t> merged = split(kept);
    const std::vector<int64_t> other = split(reported);
    if (other.size() > merged.size()) merged.resize(other.size(), 0);
    std::string text;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        if (i < other.size()) merged[i] = std::max(merged[i], other[i]);
        text += (i ? "," : "") + std::to_string(merged[i]);
    }
    return text;
}

Json MergeSpecialEvent(const Json& kept, const Json& reported) {
    // A roll-back event counts by the time of its last change: the later one holds, even with fewer levels.
    if (IntOf(reported, "customTime") > IntOf(kept, "customTime")) return reported;
    Json merged = kept;
    for (const char* key : {"level", "maxLevel", "blockersKeys", "blockersStage"})
        merged[key] = std::max(IntOf(kept, key), IntOf(reported, key));
    merged["finished"] = BoolOf(kept, "finished") || BoolOf(reported, "finished");
    for (const char* key : {"marathonLevels", "marathonRewards"}) {
        if (reported.contains(key) && reported[key].is_string())
            merged[key] = LargerByPlace(TextOf(kept, key), reported[key].get<std::string>());
    }
    return merged;
}

Json MergeBattlePass(const Json& kept, const Json& reported) {
    Json merged = kept;
    merged["score"] = std::max(IntOf(kept, "score"), IntOf(reported, "score"));
    merged["gold"] = BoolOf(kept, "gold") || BoolOf(reported, "gold");
    std::string taken = TextOf(kept, "takenRewards");
    const std::string more = TextOf(reported, "takenRewards");
    for (std::size_t from = 0; from < more.size();) {
        const std::size_t comma = std::min(more.find(',', from), more.size());
        const std::string id = more.substr(from, comma - from);
        const std::string padded = "," + taken + ",";
        if (!id.empty() && padded.find("," + id + ",") == std::string::npos) taken += (taken.empty() ? "" : ",") + id;
        from = comma + 1;
    }
    merged["takenRewards"] = taken;
    return merged;
}

Json MergePuzzles(const Json& kept, const Json& reported) {
    if (!reported.is_object()) return kept;
    if (!kept.is_object() || IntOf(reported, "lastOfferedSeconds") > IntOf(kept, "lastOfferedSeconds")) {
        Json merged = reported;
        merged["enabled"] = BoolOf(kept, "enabled") || BoolOf(reported, "enabled");
        return merged;
    }
    Json merged = kept;
    merged["enabled"] = BoolOf(kept, "enabled") || BoolOf(reported, "enabled");
    if (IntOf(reported, "lastOfferedSeconds") == IntOf(kept, "lastOfferedSeconds") && kept.contains("activeId")) {
        // Of the same puzzles, finishing the active one is further along than any piece of it.
        if (!reported.contains("activeId") || reported["activeId"].is_null()) {
            merged.erase("activeId");
            merged["activeAssembled"] = 0;
        } else if (TextOf(reported, "activeId") == TextOf(kept, "activeId")) {
            merged["activeAssembled"] = std::max(IntOf(kept, "activeAssembled"), IntOf(reported, "activeAssembled"));
        }
    }
    return merged;
}

// The one merge rule of the stand-in. Item counts add up the reported changes and never fall below 0; everything
// else only moves forward: the larger number, the union of lists and maps, a flag once set stays set.
Json MergeReport(const Json& kept, const Json& reported) {
    Json merged = kept.is_object() ? kept : Json::object();
    auto mapOf = [&merged](const char* key) -> Json& {
        if (!merged.contains(key) || !merged[key].is_object()) merged[key] = Json::object();
        return merged[key];
    };

    if (const Json& reportedStages = MapOf(reported, "houseStage"); !reportedStages.empty()) {
        Members stages(mapOf("houseStage"));
        for (const auto& [id, stage] : reportedStages.items())
            stages[id] = std::max(stages.Integer(id), stage.get<int64_t>());
    }
    if (const Json& reportedLevels = MapOf(reported, "houseLevel"); !reportedLevels.empty()) {
        // The buildings whose level the report brings, with its assigned level of each, in place of the record's.
        Members levels(mapOf("houseLevel"));
        std::unordered_set<std::string> taken;
        for (const auto& [id, level] : reportedLevels.items()) {
            if (levels.Contains(id) && levels.Integer(id) > level.get<int64_t>()) continue;
            levels[id] = level;
            taken.insert(id);
        }
        for (const char* key : AssignedLevelMaps) {
            if (taken.empty()) break;
            std::unordered_map<std::string, const Json*> fromReport;
            for (const auto& [id, value] : MapOf(reported, key).get_ref<const Json::object_t&>())
                fromReport.emplace(id, &value);
            const auto reportedValue = [&fromReport](const std::string& id) -> const Json* {
                const auto found = fromReport.find(id);
                return found == fromReport.end() ? nullptr : found->second;
            };
            Json assigned = Json::object();
            auto& into = assigned.get_ref<Json::object_t&>();
            std::unordered_set<std::string> placed;
            for (auto& [id, value] : mapOf(key).get_ref<Json::object_t&>()) {
                if (!taken.contains(id)) {
                    into.emplace_back(id, std::move(value));
                } else if (const Json* reportedOne = reportedValue(id)) {
                    into.emplace_back(id, *reportedOne);
                    placed.insert(id);
                }
            }
            for (const auto& [id, level] : reportedLevels.items()) {
                if (!taken.contains(id) || placed.contains(id)) continue;
                if (const Json* reportedOne = reportedValue(id)) into.emplace_back(id, *reportedOne);
            }
            mapOf(key) = std::move(assigned);
        }
    }

    // Counts and changes are 32-bit on both clients, so their sum is taken in 64 bits; it stays within the most of
    // one item that the game believes.
    if (const Json& changes = MapOf(reported, "materials"); !changes.empty()) {
        Members counts(mapOf("materials"));
        for (const auto& [id, change] : changes.items())
            counts[id] = std::clamp<int64_t>(counts.Count(id) + change.get<int64_t>(), 0, CountBounds::MaxCount);
    }
    if (const Json& reportedEvents = MapOf(reported, "specialEvents"); !reportedEvents.empty()) {
        Members events(mapOf("specialEvents"));
        for (const auto& [id, event] : reportedEvents.items()) {
            Json* kept = events.Find(id);
            events[id] = kept ? MergeSpecialEvent(*kept, event) : event;
        }
    }
    if (const Json& reportedPasses = MapOf(reported, "battlePasses"); !reportedPasses.empty()) {
        Members passes(mapOf("battlePasses"));
        for (const auto& [id, pass] : reportedPasses.items()) {
            Json* kept = passes.Find(id);
            passes[id] = kept ? MergeBattlePass(*kept, pass) : pass;
        }
    }
    for (const char* key : {"airships", "avatars", "collections", "infiniteItems"}) {
        if (!reported.contains(key) || !reported[key].is_object()) continue;
        Members entries(mapOf(key));
        for (const auto& [id, value] : reported[key].items())
            entries[id] = std::max(entries.Integer(id), value.get<int64_t>());
    }
    if (const Json& reportedLogs = MapOf(reported, "paylogs"); !reportedLogs.empty()) {
        // Thousands of payments: each is looked up once among those known, not among all of them.
        Json& logs = mapOf("paylogs");
        std::unordered_set<std::string> known;
        for (const auto& [stamp, usd] : logs.items()) known.insert(stamp);
        for (const auto& [stamp, usd] : reportedLogs.items()) {
            if (known.insert(stamp).second) logs.get_ref<Json::object_t&>().emplace_back(stamp, usd);
        }
    }
    if (reported.contains("puzzlesData"))
        merged["puzzlesData"] = MergePuzzles(merged.value("puzzlesData", Json()), reported["puzzlesData"]);

    for (const char* key : {"lastAssignedLevel", "lastVisitActionDate"})
        merged[key] = std::max(IntOf(merged, key), IntOf(reported, key));
    // More finished loops bring their place in the loop with them.
    const int64_t loops = IntOf(merged, "sagaLoopsFinished"), reportedLoops = IntOf(reported, "sagaLoopsFinished");
    if (reportedLoops > loops || !merged.contains("sagaLoopsFinished")) {
        merged["sagaLoopsFinished"] = reportedLoops;
        merged["lastAssignedSagaLoopLevelID"] = IntOf(reported, "lastAssignedSagaLoopLevelID");
    } else if (reportedLoops == loops) {
        merged["lastAssignedSagaLoopLevelID"] =
            std::max(IntOf(merged, "lastAssignedSagaLoopLevelID"), IntOf(reported, "lastAssignedSagaLoopLevelID"));
    }
    // The clan profile of the later activity.
    if (!TextOf(reported, "clansProfileID").empty() &&
        (TextOf(merged, "clansProfileID").empty() ||
         IntOf(reported, "lastCommunityActivity") >= IntOf(merged, "lastCommunityActivity"))) {
        merged["clansProfileID"] = reported["clansProfileID"];
        merged["lastCommunityActivity"] = IntOf(reported, "lastCommunityActivity");
    }
    merged["collectionsTutorialPassed"] =
        BoolOf(merged, "collectionsTutorialPassed") || BoolOf(reported, "collectionsTutorialPassed");

    // In the clients' order of keys, whatever order the reports came in.
    Json ordered = Json::object();
    for (const char* key : RecordKeys) {
        if (merged.contains(key) && !merged[key].is_null()) ordered[key] = merged[key];
    }
    return ordered;
}

// The owner of a player's rows in the stores, as their SQL has it.
std::string OwnerOf(const std::string& appName, const std::string& syncId) {
    return appName + '\x1f' + syncId;
}

// What a report without a record to count from is answered, 404: the client reports its whole counts instead.
constexpr char NoRecord[] = "no record of the player";

// The merged record, or nothing when the report counts its items from a record that is not here (the services' data
// was cleared or moved): adding its changes to nothing would take from the player what the lost record held.
std::optional<std::string> Sync(const ServiceContext& context, const httplib::Request& request) {
    const int64_t nowSeconds = context.Now() / 1000;
    // Each text of the form that the services keep, within its bound.
    for (const StoredFormats::Field& field : StoredFormats::SyncForm) {
        const std::string name(field.Name);
        if (request.has_param(name)) RequireField(request.get_param_value(name), field, nowSeconds, "the form's");
    }
    const std::string syncId = RequireParam(request, "userId");
    const std::string from = RequireParam(request, "from");
    const std::string appName = RequireParam(request, "appName");
    const std::string version = RequireParam(request, "mobileClientVersion");
    const std::optional<std::string> requestId =
        request.has_param("r") ? std::optional(request.get_param_value("r")) : std::nullopt;
    // How many times the device has sent a report under its number, this one included; none from a device that does
    // not count them.
    const int64_t sends = request.has_param("sends") ? WholeNumber(request, "sends") : 0;
    // The sync id of the record whose counts the report's item changes follow; none when they are the whole counts.
    const bool countsFromRecord = request.has_param("baseline") && !request.get_param_value("baseline").empty();
    // What the game may hold, with what the content folder publishes for it.
    const std::shared_ptr<const DesignNames> design = ServedDesignNames(context.ContentDir);
    const Json report = ReadReport(RequireParam(request, "data"), nowSeconds, *design);

    const Json changes =
        report.contains("materials") && report["materials"].is_object() ? report["materials"] : Json::object();
    return context.Db.Transaction([&]() -> std::optional<std::string> {
        const auto kept = context.Db.Query("SELECT record FROM older_client_records WHERE app_name = ? AND sync_id = ?",
                                           {appName, syncId});
        if (kept.empty() && countsFromRecord) return std::nullopt;

        // Under one request number a device reports the changes of items it has made since it was last answered:
        // the client's transport repeats a request whose reply it lost, and a game killed before it took a reply
        // sends its changes again, with those made since, under the same number. Only what a report adds to what
        // was counted under its number counts.
        Json merging = report;
        // A report that was on its way while the device sent a later one under the same number (the device quit
        // and came back, and the earlier one arrived late) tells of fewer changes than have been counted: counted
        // against the later one it would take back what that one brought. Its items count for nothing, and the later
        // one stays what the next report under the number is counted against.
        std::optional<Json> counted;
        int64_t countedSends = 0;
        // Reports counted into a record that is gone count for nothing.
        if (requestId && !kept.empty()) {
            const std::initializer_list<DbValue> number{appName, syncId, from, *requestId};
            if (const auto last = context.Db.Query(
                    "SELECT sends, materials FROM older_client_numbers WHERE app_name = ? AND sync_id = ? AND "
                    "from_user = ? AND request_id = ?",
                    number);
                !last.empty()) {
                countedSends = Integer(last[0][0]);
                counted = ReadOwnJson(Text(last[0][1]));
            } else if (const auto earlier = context.Db.Query(
                           // Counted by services that did not keep the number's last report apart.
                           "SELECT materials FROM older_client_reports WHERE app_name = ? AND sync_id = ? AND "
                           "from_user = ? AND request_id = ? ORDER BY report_id DESC LIMIT 1",
                           number);
                       !earlier.empty()) {
                counted = ReadOwnJson(Text(earlier[0][0]));
            }
        }
        const bool isLate = counted && sends < countedSends;
        if (isLate) {
            merging["materials"] = Json::object();
        } else if (counted) {
            Json added = Json::object();
            Members before(*counted), adding(added);
            std::unordered_set<std::string> changed;
            for (const auto& [id, change] : changes.items()) {
                adding[id] = change.get<int64_t>() - before.Count(id);
                changed.insert(id);
            }
            for (const auto& [id, change] : counted->items()) {
                if (!changed.contains(id)) adding[id] = -before.Count(id);
            }
            merging["materials"] = added;
        }
        if (requestId && !isLate)
            context.Db.Run(
                "INSERT INTO older_client_numbers (app_name, sync_id, from_user, request_id, sends, materials) VALUES "
                "(?, ?, ?, ?, ?, ?) ON CONFLICT (app_name, sync_id, from_user, request_id) DO UPDATE SET sends = "
                "excluded.sends, materials = excluded.materials",
                {appName, syncId, from, *requestId, sends, JsonText(changes)});

        // A record kept before the services held reports to the game's bounds may hold a value that the game refuses
        // in every answer, and that no report could lower: it is brought within them as it is read.
        Json keptRecord = kept.empty() ? Json::object()
                                       : HoldFormat(ReadOwnJson(Text(kept[0][0])), StoredFormats::SyncRecord,
                                                    nowSeconds, OutOfBounds::Mend, "the record");
        HoldSyncRecord(keptRecord, OutOfBounds::Mend, false, *design);
        // The record that the report makes is kept only within the same format: maps that each report leaves within
        // their entries may pass them together.
        const Json record = HoldFormat(MergeReport(keptRecord, merging), StoredFormats::SyncRecord, nowSeconds,
                                       OutOfBounds::Refuse, "the record with the report");
        const std::string reply = JsonText(record);
        context.Db.Run(
            "INSERT INTO older_client_records (app_name, sync_id, record, updated_at) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (app_name, sync_id) DO UPDATE SET record = excluded.record, updated_at = excluded.updated_at",
            {appName, syncId, reply, context.Now()});
        context.Db.Run(
            "INSERT INTO older_client_reports (app_name, sync_id, from_user, client_version, request_id, materials, "
            "counted, data, reply, received_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {appName, syncId, from, version, requestId ? DbValue(*requestId) : DbValue(), JsonText(changes),
             JsonText(merging.value("materials", Json::object())), JsonText(report), reply, context.Now()});
        // A player's ceiling: the newest reports and numbers stay.
        const std::string owner = OwnerOf(appName, syncId);
        for (const OwnedStore* store : {&Reports, &Numbers}) KeepOwnerWithin(context.Db, *store, owner);
        return reply;
    });
}

void Register(httplib::Server& server, ServiceContext& context) {
    for (const OwnedStore* store : {&Reports, &Numbers}) context.Db.Execute(OwnedStoreSchema(*store));
    PostForm(server, "/sync", [&context](const httplib::Request& request, httplib::Response& response) {
        const std::optional<std::string> reply = Sync(context, request);
        reply ? response.set_content(*reply, "application/json") : AnswerJsonError(response, 404, NoRecord);
    });
    // The client's maintenance request: forget the player's record.
    server.Get("/sync", [&context](const httplib::Request& request, httplib::Response& response) {
        if (RequireParam(request, "action") != "clearState") throw BadRequest("unknown action");
        const std::string syncId = RequireParam(request, "userId");
        // What the record kept beside it goes with it: its reports and numbers follow a record that is no more, and
        // their space is the next rows'.
        context.Db.Transaction([&] {
            for (const char* table : {"older_client_records", "older_client_reports", "older_client_numbers"})
                context.Db.Run(std::string("DELETE FROM ") + table + " WHERE sync_id = ?", {syncId});
        });
        response.set_content("done", "text/plain");
    });
}

}  // namespace

extern const EndpointFamily OlderClientSyncEndpoints{"older client's sync", Schema, Register};

}  // namespace Kavro::Services

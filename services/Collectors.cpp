// What the game reports: analytics batches and log packs, each kept as it came (a record sent again once), and the
// reachability probe. Both are kept within a bound, the oldest going first, so that no client can fill the disk, and
// each record and pack within a bound of its own, so that no one of them costs the store more than its bytes.

#include <nlohmann/json.hpp>

#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "services/Endpoints.h"
#include "services/KeptStore.h"

namespace Kavro::Services {
namespace {

constexpr char Schema[] = R"(
CREATE TABLE IF NOT EXISTS analytics (
    row_id INTEGER PRIMARY KEY AUTOINCREMENT,
    received_at INTEGER NOT NULL,
    event TEXT NOT NULL,
    params TEXT NOT NULL,
    digest TEXT
);
CREATE TABLE IF NOT EXISTS logs (
    row_id INTEGER PRIMARY KEY AUTOINCREMENT,
    received_at INTEGER NOT NULL,
    pack TEXT NOT NULL
);
)";

// Far more than the trace of a long campaign: a day of play sends some 150 KB of each.
constexpr KeptStore AnalyticsStore{"analytics", "params", 1'000'000, 64 << 20};
constexpr KeptStore LogStore{"logs", "pack", 200'000, 64 << 20};

// What one post may hold. A game's batch holds the records that it has queued, at most 5,000, and as many again that
// failed to go; the game sends its log packs one at a time. Past either, a post is refused: what it keeps is written
// in one transaction, which holds the store for no more than a moment and never carries it past its rows.
constexpr std::size_t MaxBatchRecords = 10'000;
constexpr std::size_t MaxPostPacks = 1'000;
static_assert(MaxBatchRecords <= AnalyticsStore.MaxRows && MaxPostPacks <= LogStore.MaxRows);

// What one record or pack may hold, as the services keep it. A game's records hold some twenty short pairs (the
// fullest of a played campaign 618 bytes, its longest value 89), its log packs the lines that led to an error (the
// longest of the recorded campaigns 131,550 bytes).
constexpr std::size_t MaxValueBytes = 16 << 10;
constexpr std::size_t MaxRecordBytes = 64 << 10;
constexpr std::size_t MaxPackBytes = 4 << 20;

// A record sent again is found by the digest of its kept text, whose index is short whatever the records hold: an
// index over the texts themselves makes every insert read whole texts beside it.
std::string DigestOf(std::string_view params) {
    return Md5Hex(params);
}

// A store of an earlier build kept no digests, and indexed the whole texts: each row gets its digest, a row past the
// bounds of a record or a pack goes, and the index over whole texts goes.
void MigrateKeptRecords(Database& db) {
    if (!db.Query("SELECT 1 FROM pragma_table_info('analytics') WHERE name = 'digest'").empty()) return;
    db.Transaction([&] {
        db.Execute("ALTER TABLE analytics ADD COLUMN digest TEXT");
        db.Execute("DROP INDEX IF EXISTS analytics_params");
        db.Run("DELETE FROM analytics WHERE length(CAST(params AS BLOB)) > ?", {static_cast<int64_t>(MaxRecordBytes)});
        db.Run("DELETE FROM logs WHERE length(CAST(pack AS BLOB)) > ?", {static_cast<int64_t>(MaxPackBytes)});
        for (int64_t after = 0;;) {
            const auto rows =
                db.Query("SELECT row_id, params FROM analytics WHERE row_id > ? ORDER BY row_id LIMIT 1000", {after});
            if (rows.empty()) break;
            for (const DbRow& row : rows) {
                after = Integer(row[0]);
                db.Run("UPDATE analytics SET digest = ? WHERE row_id = ?", {DigestOf(Text(row[1])), after});
            }
        }
    });
}

std::size_t Occurrences(std::string_view text, std::string_view separator) {
    std::size_t count = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, at + separator.size()))
        ++count;
    return count;
}

// Calls `each` with every piece of `text` between separators, in order.
template <class Each>
void ForEachPiece(std::string_view text, std::string_view separator, Each&& each) {
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find(separator, start);
        each(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return;
        start = at + separator.size();
    }
}

// A batch is records joined by "#os#", each a list of key=value pairs joined by "#is#", nothing escaped. A game whose
// batch went out but whose answer it never took (a pause, a kill) sends the batch again; a record stamped with the
// game's action number that is kept already, stamps and all, is that same record, and is kept once.
void KeepAnalytics(ServiceContext& context, std::string_view batch) {
    const std::size_t records = Occurrences(batch, "#os#") + 1;
    if (records > MaxBatchRecords)
        throw BadRequest("the batch holds " + std::to_string(records) + " records, past the " +
                         std::to_string(MaxBatchRecords) + " of one post");
    // Each record is kept as a JSON object of its pairs: they count as the members of one JSON text.
    if (const std::size_t pairs = Occurrences(batch, "#is#") + records; pairs > MaxJsonMembers)
        throw BadRequest("the batch holds " + std::to_string(pairs) + " pairs, too many members");

    std::vector<std::tuple<std::string, std::string, bool>> rows;
    int64_t bytes = 0;
    ForEachPiece(batch, "#os#", [&](std::string_view record) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        auto& members = params.get_ref<nlohmann::ordered_json::object_t&>();
        // A key given twice keeps its first place and its last value; each is found at once, not among the others.
        std::unordered_map<std::string_view, std::size_t> places;
        std::string_view event;
        ForEachPiece(record, "#is#", [&](std::string_view pair) {
            const auto equals = pair.find('=');
            if (equals == std::string_view::npos || equals == 0)
                throw BadRequest("a batch pair reads key=value: " + std::string(pair.substr(0, 256)));
            const std::string_view key = pair.substr(0, equals), value = pair.substr(equals + 1);
            if (value.size() > MaxValueBytes)
                throw BadRequest("a batch record's value holds " + std::to_string(value.size()) + " bytes, past the " +
                                 std::to_string(MaxValueBytes) + " of one");
            if (key == "table") event = value;
            const auto [place, isNew] = places.emplace(key, members.size());
            if (isNew)
                members.emplace_back(std::string(key), std::string(value));
            else
                (members.begin() + static_cast<std::ptrdiff_t>(place->second))->second = std::string(value);
        });
        if (event.empty()) throw BadRequest("a batch record names its event as \"table\"");
        const bool isStamped = places.contains("kvt_a_id");
        std::string text = JsonText(params);
        if (text.size() > MaxRecordBytes)
            throw BadRequest("a batch record holds " + std::to_string(text.size()) + " bytes, past the " +
                             std::to_string(MaxRecordBytes) + " of one");
        bytes += static_cast<int64_t>(text.size());
        rows.push_back({std::string(event), std::move(text), isStamped});
    });

    context.Db.Transaction([&] {
        MakeRoom(context.Db, AnalyticsStore, static_cast<int64_t>(rows.size()), bytes);
        for (const auto& [event, params, isStamped] : rows) {
            const std::string digest = DigestOf(params);
            if (isStamped &&
                !context.Db.Query("SELECT 1 FROM analytics WHERE digest = ? AND params = ? LIMIT 1", {digest, params})
                     .empty())
                continue;
            context.Db.Run("INSERT INTO analytics (received_at, event, params, digest) VALUES (?, ?, ?, ?)",
                           {context.Now(), event, params, digest});
        }
    });
}

void Register(httplib::Server& server, ServiceContext& context) {
    context.Db.Execute(KeptStoreSchema(AnalyticsStore));
    context.Db.Execute(KeptStoreSchema(LogStore));
    MigrateKeptRecords(context.Db);
    context.Db.Execute("CREATE INDEX IF NOT EXISTS analytics_digest ON analytics (digest)");

    PostForm(server, "/analytics/qlvu/user", [&context](const httplib::Request& request, httplib::Response& response) {
        const std::string batch = RequireParam(request, "batchParams");
        if (batch.empty()) throw BadRequest("the batch is empty");
        KeepAnalytics(context, batch);
        response.set_content("done", "text/plain");
    });

    server.Post("/logs/collector", [&context](const httplib::Request& request, httplib::Response& response) {
        const auto packs = ReadJson(request.body, "the body");
        if (packs.is_discarded() || !packs.is_array() || packs.empty())
            throw BadRequest("the body must be a JSON array of log packs");
        if (packs.size() > MaxPostPacks)
            throw BadRequest("the body holds " + std::to_string(packs.size()) + " log packs, past the " +
                             std::to_string(MaxPostPacks) + " of one post");
        for (const auto& pack : packs) {
            if (!pack.is_object()) throw BadRequest("a log pack is a JSON object");
        }
        std::vector<std::string> texts;
        int64_t bytes = 0;
        for (const auto& pack : packs) {
            const std::string& text = texts.emplace_back(JsonText(pack));
            if (text.size() > MaxPackBytes)
                throw BadRequest("a log pack holds " + std::to_string(text.size()) + " bytes, past the " +
                                 std::to_string(MaxPackBytes) + " of one");
            bytes += static_cast<int64_t>(text.size());
        }
        context.Db.Transaction([&] {
            MakeRoom(context.Db, LogStore, static_cast<int64_t>(texts.size()), bytes);
            for (const std::string& text : texts)
                context.Db.Run("INSERT INTO logs (received_at, pack) VALUES (?, ?)", {context.Now(), text});
        });
        response.set_content("done", "text/plain");
    });
}

void RegisterProbe(httplib::Server& server, ServiceContext&) {
    server.Get(
        "/", [](const httplib::Request&, httplib::Response& response) { response.set_content("done", "text/plain"); });
}

}  // namespace

extern const EndpointFamily CollectorEndpoints{"collectors", Schema, Register};
extern const EndpointFamily ProbeEndpoints{"probe", "", RegisterProbe};

}  // namespace Kavro::Services

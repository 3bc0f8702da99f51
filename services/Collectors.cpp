// What the game reports: analytics batches and log packs, each kept as it came (a record sent again once), and the
// reachability probe. Both are kept within a bound, the oldest going first, so that no client can fill the disk.

#include <nlohmann/json.hpp>

#include "services/Endpoints.h"
#include "services/KeptStore.h"

namespace Kavro::Services {
namespace {

constexpr char Schema[] = R"(
CREATE TABLE IF NOT EXISTS analytics (
    row_id INTEGER PRIMARY KEY AUTOINCREMENT,
    received_at INTEGER NOT NULL,
    event TEXT NOT NULL,
    params TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS analytics_params ON analytics (params);
CREATE TABLE IF NOT EXISTS logs (
    row_id INTEGER PRIMARY KEY AUTOINCREMENT,
    received_at INTEGER NOT NULL,
    pack TEXT NOT NULL
);
)";

// Far more than the trace of a long campaign: a day of play sends some 150 KB of each.
constexpr KeptStore AnalyticsStore{"analytics", "params", 1'000'000, 64 << 20};
constexpr KeptStore LogStore{"logs", "pack", 200'000, 64 << 20};

std::vector<std::string> SplitAt(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        pieces.push_back(text.substr(start, at - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

// A batch is records joined by "#os#", each a list of key=value pairs joined by "#is#", nothing escaped. A game whose
// batch went out but whose answer it never took (a pause, a kill) sends the batch again; a record stamped with the
// game's action number that is kept already, stamps and all, is that same record, and is kept once.
void KeepAnalytics(ServiceContext& context, const std::string& batch) {
    std::vector<std::tuple<std::string, std::string, bool>> rows;
    int64_t bytes = 0;
    for (const std::string& record : SplitAt(batch, "#os#")) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        std::string event;
        for (const std::string& pair : SplitAt(record, "#is#")) {
            const auto equals = pair.find('=');
            if (equals == std::string::npos || equals == 0) throw BadRequest("a batch pair reads key=value: " + pair);
            const std::string key = pair.substr(0, equals), value = pair.substr(equals + 1);
            if (key == "table") event = value;
            params[key] = value;
        }
        if (event.empty()) throw BadRequest("a batch record names its event as \"table\"");
        const bool isStamped = params.contains("kvt_a_id");
        rows.emplace_back(std::move(event), JsonText(params), isStamped);
        bytes += static_cast<int64_t>(std::get<1>(rows.back()).size());
    }

    context.Db.Transaction([&] {
        MakeRoom(context.Db, AnalyticsStore, static_cast<int64_t>(rows.size()), bytes);
        for (const auto& [event, params, isStamped] : rows) {
            if (isStamped && !context.Db.Query("SELECT 1 FROM analytics WHERE params = ?", {params}).empty()) continue;
            context.Db.Run("INSERT INTO analytics (received_at, event, params) VALUES (?, ?, ?)",
                           {context.Now(), event, params});
        }
    });
}

void Register(httplib::Server& server, ServiceContext& context) {
    context.Db.Execute(KeptStoreSchema(AnalyticsStore));
    context.Db.Execute(KeptStoreSchema(LogStore));

    PostForm(server, "/analytics/qlvu/user", [&context](const httplib::Request& request, httplib::Response& response) {
        const std::string batch = RequireParam(request, "batchParams");
        if (batch.empty()) throw BadRequest("the batch is empty");
        KeepAnalytics(context, batch);
        response.set_content("done", "text/plain");
    });

    server.Post("/logs/collector", [&context](const httplib::Request& request, httplib::Response& response) {
        CheckJsonBounds(request.body, "the body");
        const auto packs = nlohmann::ordered_json::parse(request.body, nullptr, false);
        if (packs.is_discarded() || !packs.is_array() || packs.empty())
            throw BadRequest("the body must be a JSON array of log packs");
        for (const auto& pack : packs) {
            if (!pack.is_object()) throw BadRequest("a log pack is a JSON object");
        }
        std::vector<std::string> texts;
        int64_t bytes = 0;
        for (const auto& pack : packs) bytes += static_cast<int64_t>(texts.emplace_back(JsonText(pack)).size());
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

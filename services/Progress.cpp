// The remote progress store of the web build: the game uploads its whole progress as Base64 of its JSON, signed, and
// reads it back at start. Beside it, the billing service, which keeps the record of each purchase of the web build's
// store; the game reads nothing of its replies.

#include <nlohmann/json.hpp>

#include "services/Bounds.h"
#include "services/Endpoints.h"
#include "services/KeptStore.h"

namespace Kavro::Services {
namespace {

constexpr char Schema[] = R"(
CREATE TABLE IF NOT EXISTS remote_progress (
    user_id TEXT PRIMARY KEY,
    data TEXT NOT NULL,
    saved_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS web_payments (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id TEXT NOT NULL,
    request_id TEXT NOT NULL,
    record TEXT NOT NULL,
    received_at INTEGER NOT NULL
);
)";

enum class ProgressResponseCode { Ok = 0, NotFound = 1, Error = 2 };

std::string ProgressReply(ProgressResponseCode code, const std::string& data = "") {
    return JsonText(
        nlohmann::ordered_json{{"error", ""}, {"sign", ""}, {"data", data}, {"code", static_cast<int>(code)}});
}

// The value of a parameter in the raw query, as it was sent: the billing address carries Base64 with its "+", which
// decoding would turn into blanks.
std::string RawQueryValue(const std::string& target, const std::string& name) {
    const std::size_t query = target.find('?');
    if (query == std::string::npos) return {};
    for (std::size_t at = query + 1; at < target.size();) {
        const std::size_t end = std::min(target.find('&', at), target.size());
        const std::string pair = target.substr(at, end - at);
        if (pair.starts_with(name + "=")) return pair.substr(name.size() + 1);
        at = end + 1;
    }
    return {};
}

// The records of a player's purchases that are kept; past it the oldest go.
constexpr int64_t MostPaymentsOfAPlayer = 1000;

void Register(httplib::Server& server, ServiceContext& context) {
    server.Get("/progress", [&context](const httplib::Request& request, httplib::Response& response) {
        const std::string userId = RequireParam(request, "userID");
        const auto stored = context.Db.Query("SELECT data FROM remote_progress WHERE user_id = ?", {userId});
        response.set_content(stored.empty() ? ProgressReply(ProgressResponseCode::NotFound)
                                            : ProgressReply(ProgressResponseCode::Ok, Text(stored[0][0])),
                             "application/json");
    });

    server.Post("/progress", [&context](const httplib::Request& request, httplib::Response& response) {
        const std::string userId = RequireParam(request, "userID");
        const std::string signature = RequireParam(request, "s");
        if (signature.size() != 5 || signature != SaviourSign(signature[0], userId + request.body))
            throw BadRequest("the signature does not match");
        const auto progress = FromBase64(request.body);
        if (!progress || progress->empty()) throw BadRequest("the body must be the progress in Base64");
        RequireBoundedProgress(*progress, context.Now() / 1000, *ServedDesignNames(context.ContentDir));

        context.Db.Run(
            "INSERT INTO remote_progress (user_id, data, saved_at) VALUES (?, ?, ?) "
            "ON CONFLICT (user_id) DO UPDATE SET data = excluded.data, saved_at = excluded.saved_at",
            {userId, request.body, context.Now()});
        response.set_content("done", "text/plain");
    });

    server.Get("/billing/leaveMessage", [&context](const httplib::Request& request, httplib::Response& response) {
        const auto record = FromBase64(RawQueryValue(request.target, "data"));
        if (record) CheckJsonBounds(*record, "the data");
        const nlohmann::json payment = record ? nlohmann::json::parse(*record, nullptr, false) : nlohmann::json();
        if (!payment.is_object() || !payment.value("requestID", nlohmann::json()).is_string())
            throw BadRequest("the data must be a payment record in Base64");

        const std::string user = RequireParam(request, "uid");
        context.Db.Transaction([&] {
            context.Db.Run("INSERT INTO web_payments (user_id, request_id, record, received_at) VALUES (?, ?, ?, ?)",
                           {user, payment["requestID"].get<std::string>(), *record, context.Now()});
            KeepNewest(context.Db, "web_payments", "user_id", user, MostPaymentsOfAPlayer);
        });
        response.set_content("done", "text/plain");
    });
}

}  // namespace

extern const EndpointFamily ProgressEndpoints{"remote progress", Schema, Register};

}  // namespace Kavro::Services

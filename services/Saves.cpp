// The save exchange: the game uploads its whole progress; the service keeps it in the player's slot and answers Ok,
// or Restore with a copy it was told to hand back, or Error. Requests and replies carry the game's short signatures.

#include <nlohmann/json.hpp>

#include <atomic>
#include <charconv>
#include <map>

#include "services/Bounds.h"
#include "services/Endpoints.h"
#include "services/Services.h"

namespace Kavro::Services {
namespace {

constexpr char Schema[] = R"(
CREATE TABLE IF NOT EXISTS saves (
    save_id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id TEXT NOT NULL UNIQUE,
    progress TEXT NOT NULL,
    saved_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS restores (
    user_id TEXT PRIMARY KEY,
    progress TEXT NOT NULL,
    queued_at INTEGER NOT NULL
);
)";

enum class SaviourCode { Ok = 0, Restore = 1, Error = 2 };

std::string Reply(SaviourCode code, int64_t saveId, const std::string& data = "") {
    // The digit only varies the digest; it needs no secrecy.
    static std::atomic<unsigned> counter = 0;
    const char digit = static_cast<char>('0' + counter++ % 10);
    const std::string payload = std::to_string(static_cast<int>(code)) + std::to_string(saveId) + data;

    nlohmann::ordered_json reply = {{"saveID", saveId},
                                    {"error", ""},
                                    {"sign", SaviourSign(digit, payload)},
                                    {"data", data},
                                    {"code", static_cast<int>(code)}};
    return JsonText(reply);
}

// The player's slot now holds `progress`; returns the slot's id.
int64_t KeepInSlot(const ServiceContext& context, const std::string& userId, const std::string& progress) {
    const auto slot = context.Db.Query(
        "INSERT INTO saves (user_id, progress, saved_at) VALUES (?, ?, ?) ON CONFLICT (user_id) "
        "DO UPDATE SET progress = excluded.progress, saved_at = excluded.saved_at RETURNING save_id",
        {userId, progress, context.Now()});
    return Integer(slot.at(0).at(0));
}

// The reply to one upload, inside its transaction.
std::string Exchange(const ServiceContext& context, const std::string& userId, int64_t saveId,
                     const std::string& progress) {
    // A slot that the game names but that is another player's is not this player's to write.
    const auto named = context.Db.Query("SELECT user_id FROM saves WHERE save_id = ?", {saveId});
    if (saveId > 0 && !named.empty() && Text(named[0][0]) != userId) return Reply(SaviourCode::Error, saveId);

    const auto restore = context.Db.Query("SELECT progress FROM restores WHERE user_id = ?", {userId});
    if (restore.empty()) return Reply(SaviourCode::Ok, KeepInSlot(context, userId, progress));

    // The copy handed back becomes the player's own.
    const std::string kept = Text(restore[0][0]);
    context.Db.Run("DELETE FROM restores WHERE user_id = ?", {userId});
    return Reply(SaviourCode::Restore, KeepInSlot(context, userId, kept), ToBase64(kept));
}

void Register(httplib::Server& server, ServiceContext& context) {
    server.Post("/saves/saviour", [&context](const httplib::Request& request, httplib::Response& response) {
        // The signed values, in the order of their names, then the uploaded text.
        std::map<std::string, std::string> signedValues;
        for (const char* name : {"vendorID", "stateID", "saveID"}) signedValues[name] = RequireParam(request, name);
        if (request.has_param("facebookID")) signedValues["facebookID"] = request.get_param_value("facebookID");
        const std::string signature = RequireParam(request, "s");

        std::string payload;
        for (const auto& [name, value] : signedValues) payload += value;
        payload += request.body;
        if (signature.size() != 5 || signature != SaviourSign(signature[0], payload))
            throw BadRequest("the signature does not match");

        const std::string userId = signedValues["stateID"];
        if (userId.empty()) throw BadRequest("the parameter \"stateID\" is empty");
        int64_t saveId = 0;
        const std::string& saveText = signedValues["saveID"];
        const auto [end, error] = std::from_chars(saveText.data(), saveText.data() + saveText.size(), saveId);
        if (error != std::errc() || end != saveText.data() + saveText.size() || saveId < 0)
            throw BadRequest("the parameter \"saveID\" must be a whole number");
        const auto progress = FromBase64(request.body);
        if (!progress || progress->empty()) throw BadRequest("the body must be the progress in Base64");
        RequireBoundedProgress(*progress, context.Now() / 1000, *ServedDesignNames(context.ContentDir));

        response.set_content(context.Db.Transaction([&] { return Exchange(context, userId, saveId, *progress); }),
                             "application/json");
    });
}

}  // namespace

extern const EndpointFamily SaveEndpoints{"saves", Schema, Register};

void QueueRestore(const std::filesystem::path& dataDir, const std::string& userId, const std::string& progress,
                  WallClock now) {
    if (userId.empty() || progress.empty()) throw std::invalid_argument("A restore needs a user and a progress");
    const WallClock clock = now ? now : SystemNow;
    try {
        // The game would refuse the whole copy.
        RequireBoundedProgress(progress, clock() / 1000, ShippedDesignNames());
    } catch (const BadRequest& error) {
        throw std::invalid_argument(error.what());
    }
    Database db(dataDir / LocalServices::DatabaseFileName);
    db.Execute(Schema);
    db.Run(
        "INSERT INTO restores (user_id, progress, queued_at) VALUES (?, ?, ?) "
        "ON CONFLICT (user_id) DO UPDATE SET progress = excluded.progress, queued_at = excluded.queued_at",
        {userId, progress, clock()});
}

}  // namespace Kavro::Services

// The support upload: a problem report's zip, kept as it was received with the query that names it.

#include <httplib.h>

#include "services/Endpoints.h"
#include "services/Services.h"

namespace Kavro::Services {
namespace {

constexpr char Schema[] = R"(
CREATE TABLE IF NOT EXISTS reports (
    row_id INTEGER PRIMARY KEY AUTOINCREMENT,
    received_at INTEGER NOT NULL,
    report_id TEXT NOT NULL,
    user_id TEXT NOT NULL,
    version TEXT NOT NULL,
    platform TEXT NOT NULL,
    paying_type TEXT NOT NULL,
    archive_hex TEXT NOT NULL
);
)";

// Archives are binary; the table keeps them as hexadecimal text so that no byte is lost on the way.
std::string Hex(std::string_view bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const unsigned char c : bytes) {
        hex += Digits[c >> 4];
        hex += Digits[c & 15];
    }
    return hex;
}

void Register(httplib::Server& server, ServiceContext& context) {
    server.Post("/support", [&context](const httplib::Request& request, httplib::Response& response) {
        const std::string reportId = RequireParam(request, "reportID");
        if (reportId.empty()) throw BadRequest("\"reportID\" is empty");
        if (request.body.empty()) throw BadRequest("no archive");
        // A zip begins with a local file header.
        if (!request.body.starts_with("PK\x03\x04")) throw BadRequest("the archive is not a zip");

        context.Db.Run(
            "INSERT INTO reports (received_at, report_id, user_id, version, platform, paying_type, archive_hex) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {context.Now(), reportId, ParamOr(request, "userID"), ParamOr(request, "version"),
             ParamOr(request, "platform"), ParamOr(request, "payingType"), Hex(request.body)});
        response.set_content("done", "text/plain");
    });
}

}  // namespace

extern const EndpointFamily SupportEndpoints{"support", Schema, Register};

}  // namespace Kavro::Services

// The support upload: a problem report's zip, kept as it was received with the query that names it. The archive goes
// through a temporary file on its way into the table, so an upload holds no copy of itself in memory, and the table
// keeps the newest reports within a bound.

#include <httplib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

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
    archive BLOB NOT NULL
);
)";

// A report's archive holds the player's save and a few facts of the device: far less than this.
constexpr std::size_t MaxReportBytes = 8 << 20;
// Past either bound the oldest reports go.
constexpr int64_t MaxKeptReports = 100;
constexpr int64_t MaxKeptReportBytes = 64 << 20;

using TemporaryFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A file of no name in the folder for temporary files that TMPDIR names (the system's own where it names none), gone
// once it is closed; null when none can be made.
TemporaryFile OpenTemporaryFile() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    std::string name = ((error ? std::filesystem::path("/tmp") : folder) / "harrowmire-report-XXXXXX").string();
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0) return {nullptr, std::fclose};
    unlink(name.c_str());
    TemporaryFile file(fdopen(descriptor, "w+b"), std::fclose);
    if (!file) close(descriptor);
    return file;
}

// Deletes the oldest reports until one of `bytes` more fits (none more: until the kept ones are within bounds).
void MakeRoomFor(Database& db, int64_t bytes) {
    for (;;) {
        const auto kept = db.Query("SELECT count(*), coalesce(sum(length(archive)), 0) FROM reports");
        const int64_t count = Integer(kept[0][0]) + (bytes > 0 ? 1 : 0);
        const bool fits = count <= MaxKeptReports && Integer(kept[0][1]) + bytes <= MaxKeptReportBytes;
        if (fits || Integer(kept[0][0]) == 0) return;
        db.Run("DELETE FROM reports WHERE row_id = (SELECT min(row_id) FROM reports)");
    }
}

// Tables of an earlier build kept the archive as hexadecimal text, twice its size; they are brought to the blob.
void MigrateHexArchives(Database& db) {
    if (db.Query("SELECT 1 FROM pragma_table_info('reports') WHERE name = 'archive_hex'").empty()) return;
    db.Transaction([&] {
        db.Execute("ALTER TABLE reports RENAME TO reports_hex");
        db.Execute(Schema);
        for (const DbRow& row : db.Query("SELECT row_id, length(archive_hex) / 2 FROM reports_hex ORDER BY row_id")) {
            const int64_t id = Integer(row[0]);
            db.Run(
                "INSERT INTO reports SELECT row_id, received_at, report_id, user_id, version, platform, paying_type, "
                "zeroblob(?) FROM reports_hex WHERE row_id = ?",
                {Integer(row[1]), id});
            const std::string hex = Text(db.Query("SELECT archive_hex FROM reports_hex WHERE row_id = ?", {id})[0][0]);
            std::size_t at = 0;
            db.WriteBlob("reports", "archive", id, [&](char* into, std::size_t room) {
                std::size_t count = 0;
                for (; count < room && at + 1 < hex.size(); ++count, at += 2)
                    into[count] = static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
                return count;
            });
        }
        db.Execute("DROP TABLE reports_hex");
        MakeRoomFor(db, 0);
    });
}

void Register(httplib::Server& server, ServiceContext& context) {
    MigrateHexArchives(context.Db);

    server.Post("/support", [&context](const httplib::Request& request, httplib::Response& response,
                                       const httplib::ContentReader& reader) {
        const std::string reportId = RequireParam(request, "reportID");
        if (reportId.empty()) throw BadRequest("\"reportID\" is empty");

        TemporaryFile file = OpenTemporaryFile();
        if (!file) throw std::runtime_error("No temporary file for a problem report");
        std::size_t size = 0;
        std::string head;
        bool isTooLong = false;
        reader([&](const char* data, std::size_t length) {
            size += length;
            if (size > MaxReportBytes) {
                isTooLong = true;
                return false;
            }
            if (head.size() < 4) head.append(data, std::min(length, 4 - head.size()));
            return std::fwrite(data, 1, length, file.get()) == length;
        });
        if (isTooLong) return AnswerJsonError(response, 413, "the archive is too long");
        if (size == 0) throw BadRequest("no archive");
        // A zip begins with a local file header.
        if (head != std::string_view("PK\x03\x04", 4)) throw BadRequest("the archive is not a zip");
        if (std::fflush(file.get()) != 0) throw std::runtime_error("A problem report could not be written");
        std::rewind(file.get());

        context.Db.Transaction([&] {
            MakeRoomFor(context.Db, static_cast<int64_t>(size));
            const int64_t row = context.Db.Run(
                "INSERT INTO reports (received_at, report_id, user_id, version, platform, paying_type, archive) "
                "VALUES (?, ?, ?, ?, ?, ?, zeroblob(?))",
                {context.Now(), reportId, ParamOr(request, "userID"), ParamOr(request, "version"),
                 ParamOr(request, "platform"), ParamOr(request, "payingType"), static_cast<int64_t>(size)});
            context.Db.WriteBlob("reports", "archive", row, [&file](char* into, std::size_t room) {
                return std::fread(into, 1, room, file.get());
            });
        });
        response.set_content("done", "text/plain");
    });
}

}  // namespace

extern const EndpointFamily SupportEndpoints{"support", Schema, Register};

}  // namespace Kavro::Services

// Config downloads: the design data, level set and texts that a developer publishes in the content folder. A digest
// file that is not published is worked out from what is.

#include <zip.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "services/Endpoints.h"

namespace Kavro::Services {

std::optional<std::string> FirstEntryOf(const std::filesystem::path& zipFile) {
    int error = 0;
    zip_t* archive = zip_open(zipFile.c_str(), ZIP_RDONLY, &error);
    if (!archive) return std::nullopt;
    std::optional<std::string> text;
    zip_stat_t stat;
    if (zip_get_num_entries(archive, 0) > 0 && zip_stat_index(archive, 0, 0, &stat) == 0 &&
        (stat.valid & ZIP_STAT_SIZE)) {
        if (zip_file_t* entry = zip_fopen_index(archive, 0, 0)) {
            std::string bytes(stat.size, '\0');
            if (zip_fread(entry, bytes.data(), bytes.size()) == static_cast<zip_int64_t>(bytes.size()))
                text = std::move(bytes);
            zip_fclose(entry);
        }
    }
    zip_discard(archive);
    return text;
}

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

// Serves `folder/name`, or, for a digest that is not published, the digest of the file it stands for. What lies, links
// followed, outside the content folder is not published: neither it nor its digest is served.
void ServePublished(const ServiceContext& context, httplib::Response& response, const fs::path& folder,
                    const std::string& name) {
    if (!IsPlainName(name)) return AnswerJsonError(response, 404, "not found");
    const fs::path root = context.ContentDir;

    const bool isArchive = name.ends_with(".zip");
    const bool isDigest = name.ends_with("_hash") || name.ends_with("_hash.txt");
    std::error_code error;
    if (!isDigest || fs::exists(root / folder / name, error))
        return ServeFile(response, root, folder / name, isArchive ? "application/zip" : "text/plain");

    std::optional<std::string> content;
    if (name.ends_with("_hash.txt")) {
        if (const auto archive = FileWithin(root, folder / (name.substr(0, name.size() - 9) + ".zip")))
            content = FirstEntryOf(*archive);
    } else if (const auto data = FileWithin(root, folder / (name.substr(0, name.size() - 5) + "_gd"))) {
        content = ReadFile(*data);
    }
    if (!content) return AnswerJsonError(response, 404, "not published");
    response.set_content(Md5Hex(*content), "text/plain");
}

void Register(httplib::Server& server, ServiceContext& context) {
    // The design data: "<client version>_gd" and its digest "<client version>_hash".
    server.Get(R"(/content/gamedata/([^/]+))",
               [&context](const httplib::Request& request, httplib::Response& response) {
                   ServePublished(context, response, "gamedata", request.matches[1]);
               });
    // "levels_hash.txt" and "levels.zip", "locales_hash.txt" and "locales.zip", for each client version.
    server.Get(R"(/content/(levels|locales)/([^/]+)/([^/]+))",
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const std::string version = request.matches[2];
                   if (!IsPlainName(version)) return AnswerJsonError(response, 404, "not found");
                   ServePublished(context, response, fs::path(request.matches[1].str()) / version, request.matches[3]);
               });
}

}  // namespace

extern const EndpointFamily ContentEndpoints{"content", "", Register};

}  // namespace Kavro::Services

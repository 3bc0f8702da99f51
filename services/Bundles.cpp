// Content bundles: packed by the build from assets/bundles/, served at the address that the manifest gives.

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "services/Calendar.h"
#include "services/Endpoints.h"
#include "services/Services.h"

namespace Kavro::Services {
namespace {

// sizeof counts the closing zero, hence the less one where these are cut off:
// "android-downscale-spring" loses 8 characters, then 10, and leaves "spring".
constexpr char PlatformPrefix[] = "android-";
constexpr char DownscalePrefix[] = "downscale-";

// The bundle id behind the name that the game asked for, or nothing.
std::optional<std::string> BundleOfName(const ServiceContext& context, std::string name) {
    if (!name.starts_with(PlatformPrefix)) return std::nullopt;
    name.erase(0, sizeof(PlatformPrefix) - 1);
    if (name.starts_with(DownscalePrefix)) name.erase(0, sizeof(DownscalePrefix) - 1);
    if (!IsPlainName(name)) return std::nullopt;
    if (FileWithin(context.ContentDir, std::filesystem::path("bundles") / (name + ".zip"))) return name;

    // The game folds the tournament types' names in the address, the bundle's name too when it holds one.
    const Calendar calendar = Calendar::Load(context.CalendarFile);
    for (const CalendarEntry& entry : calendar.Entries()) {
        // The calendar's own spelling is returned, not the requested one, since the caller builds
        // the zip's file name from it.
        if (RequestedBundleName(BundleUrl("", entry)) == name) return entry.Bundle;
    }
    return std::nullopt;
}

// The handler keeps `context` by reference, so it must outlive the server's use of the handler.
void Register(httplib::Server& server, ServiceContext& context) {
    server.Get(R"(/offers/(.+))", [&context](const httplib::Request& request, httplib::Response& response) {
        if (request.has_param("v")) {
            const std::string version = request.get_param_value("v");
            // all_of holds for an empty string, so that case is tested apart. The version is only
            // checked here; it does not choose the file.
            if (version.empty() || !std::all_of(version.begin(), version.end(), ::isdigit))
                throw BadRequest("the version \"v\" must be a whole number");
        }
        const std::string path = request.matches[1];
        // Only what follows the last slash counts; without a slash rfind gives npos, and npos + 1
        // is 0, the whole path.
        const auto bundle = BundleOfName(context, path.substr(path.rfind('/') + 1));
        if (!bundle) return AnswerJsonError(response, 404, "no such bundle");
        ServeFile(response, context.ContentDir, std::filesystem::path("bundles") / (*bundle + ".zip"),
                  "application/zip");
    });
}

}  // namespace

extern const EndpointFamily BundleEndpoints{"bundles", "", Register};

// Writes beside the target and renames at the end, so a pack that throws before then leaves an
// earlier zip as it was.
void PackBundle(const std::filesystem::path& folder, const std::filesystem::path& zipFile) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        // Tested first, as is_regular_file follows a link and would take in its target's content.
        if (item.is_symlink()) throw std::runtime_error("A bundle holds no links: " + item.path().string());
        if (item.is_regular_file()) files.push_back(fs::relative(item.path(), folder));
    }
    std::ranges::sort(files);

    fs::create_directories(zipFile.parent_path());
    const fs::path temporary = zipFile.string() + ".part";
    int error = 0;
    zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("Can't create " + temporary.string());

    std::vector<std::string> contents;
    // libzip reads these buffers only in zip_close, so they must stay put until then. Without the
    // reserve, growth could move a short string, whose bytes may lie inside the object, and leave
    // an earlier source pointing at freed memory.
    contents.reserve(files.size());
    for (const fs::path& file : files) {
        std::ifstream stream(folder / file, std::ios::binary);
        std::ostringstream bytes;
        bytes << stream.rdbuf();
        contents.push_back(bytes.str());

        zip_source_t* source = zip_source_buffer(archive, contents.back().data(), contents.back().size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, file.generic_string().c_str(), source, 0) : -1;
        if (index < 0) {
            // The archive owns a source only once zip_file_add succeeds; until then it has to be
            // freed here.
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("Can't add " + file.string() + " to " + zipFile.string());
        }
        // A fixed time keeps the archive's bytes, and so the cached bundles, the same from build to build.
        zip_file_set_dostime(archive, index, 0, (1 << 5) | 1, 0);
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("Can't write " + zipFile.string());
    }
    fs::rename(temporary, zipFile);
}

void PackBundles(const std::filesystem::path& bundles, const std::filesystem::path& zips) {
    namespace fs = std::filesystem;
    fs::create_directories(zips);
    // Runs before the check for `bundles`, so when that folder is missing every .zip here is
    // removed.
    for (const auto& zip : fs::directory_iterator(zips)) {
        if (zip.path().extension() == ".zip" && !fs::is_directory(bundles / zip.path().stem())) fs::remove(zip.path());
    }
    if (!fs::is_directory(bundles)) return;
    for (const auto& bundle : fs::directory_iterator(bundles)) {
        // The suffix is appended, so "spring.v2" becomes "spring.v2.zip", whose stem in the loop
        // above gives "spring.v2" back.
        if (bundle.is_directory()) PackBundle(bundle.path(), zips / (bundle.path().filename().string() + ".zip"));
    }
}

}  // namespace Kavro::Services

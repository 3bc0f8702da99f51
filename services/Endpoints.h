// What an endpoint family gets to work with, and the helpers that every family answers with. Included only by the
// services' own .cpp files: it brings the HTTP server's header.
#pragma once

#include <httplib.h>
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "services/Clock.h"
#include "services/Database.h"

namespace Kavro::Services {

struct ServiceContext {
    Database& Db;
    WallClock Now;
    // Where the published files are: bundles/, gamedata/, levels/, locales/.
    std::filesystem::path ContentDir;
    std::filesystem::path CalendarFile;
    // "http://127.0.0.1:PORT", as the services are reached.
    std::string Origin;
};

// One topic's endpoints: its tables, created when the services start, and its routes.
struct EndpointFamily {
    const char* Name;
    const char* Schema;
    void (*Register)(httplib::Server& server, ServiceContext& context);
};

// A request that the services can't accept. It is answered 400 with {"_status": "error", "_error": message}.
struct BadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the services read of a JSON text from outside: a deeper or longer one is refused before it is parsed, as
// the parsed tree is copied, compared and written by recursion.
constexpr std::size_t MaxJsonDepth = 64;
constexpr std::size_t MaxJsonBytes = 8 << 20;
// The members of its objects and the entries of its lists, counted across the whole text: each is work for whoever
// reads it, and memory while it is read. A save at its ceiling of 4 MiB holds some 130,000, and a game's fullest
// batch of analytics (10,000 records of some 16 pairs each) as many pairs.
constexpr std::size_t MaxJsonMembers = 500'000;
// Throws BadRequest naming `what` when the text is longer than MaxJsonBytes, nests deeper than MaxJsonDepth, holds
// more than MaxJsonMembers members and entries in all (brackets and commas inside strings do not count), an object
// with a key twice or a NUL byte, which the JSON library would take for the end of the text. A text that passes may
// still not be JSON.
void CheckJsonBounds(std::string_view text, std::string_view what);

// Whether the value of a key of an object at `depth` (the outermost object's keys at 1) is to be read.
using JsonKeyFilter = std::function<bool(std::size_t depth, const std::string& key)>;
// A JSON text from outside, held to CheckJsonBounds (which throws) and read in one pass, in time that grows with its
// bytes alone: the JSON library's own reader looks for each key of an ordered object among those before it, which
// takes the square of their number. A text that is not JSON gives a discarded value. A key that `keep` refuses is
// passed over with its value.
nlohmann::ordered_json ReadJson(std::string_view text, std::string_view what, const JsonKeyFilter& keep = {});
// A JSON text that the services wrote themselves, each key once in its object, read in one pass like ReadJson, without
// its bounds; throws std::runtime_error when it is not JSON.
nlohmann::ordered_json ReadOwnJson(std::string_view text);

// A JSON value's compact text. A byte of a text that is not UTF-8 (from a query or a form) is written as U+FFFD,
// where the library would throw.
template <class Json>
std::string JsonText(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Registers a POST whose form fields, however long the form, read as parameters like those of the query. (The
// server's own reading refuses forms beyond a few kilobytes, and an analytics batch is often longer.) A form of more
// than MaxFormFields fields is refused: the game's hold a few.
constexpr std::size_t MaxFormFields = 64;
void PostForm(httplib::Server& server, const std::string& pattern, httplib::Server::Handler handler);

// The value of a query or form parameter; throws BadRequest when it is missing, or empty and required to be set.
std::string RequireParam(const httplib::Request& request, const std::string& name);
// A parameter that must be a whole number, all of it; throws BadRequest otherwise.
int64_t WholeNumber(const httplib::Request& request, const std::string& name);
std::string ParamOr(const httplib::Request& request, const std::string& name, std::string fallback = "");

void AnswerJsonError(httplib::Response& response, int status, std::string_view message);

// The regular file at `relative` under `root`, links followed, when it lies inside root: nothing for a missing file,
// a folder, or a path (a file or a folder on the way that is a link among them) that leads out of root.
std::optional<std::filesystem::path> FileWithin(const std::filesystem::path& root,
                                                const std::filesystem::path& relative);
// Sends the file that FileWithin finds, and 404 for anything else.
void ServeFile(httplib::Response& response, const std::filesystem::path& root, const std::filesystem::path& relative,
               const char* contentType);

// The first file of a zip archive, which is what the game reads of a published one; nothing when it can't be read.
std::optional<std::string> FirstEntryOf(const std::filesystem::path& zipFile);

// MD5, as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

// The game's short signature of a payload: the digit, and four hexadecimal digits of the digest of both.
std::string SaviourSign(char digit, std::string_view payload);
// Nothing for a text that is not Base64.
std::optional<std::string> FromBase64(const std::string& text);
std::string ToBase64(const std::string& bytes);

// A new id that nobody can tell in advance: the prefix and 32 hexadecimal digits of the system's random source. An id
// made from a count or a time could be taken before it is handed out, and its holder's data read or set.
std::string UnguessableId(std::string_view prefix);

// A file name as the services publish them: letters, digits, "_", "-" and ".", never "..", and no longer than a
// file name may be.
bool IsPlainName(std::string_view name);

}  // namespace Kavro::Services

#include "services/Endpoints.h"

#include "core/StoredFormats.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "services/Connections.h"

namespace Kavro::Services {

namespace {

// The fields of a form, into `params`, in one pass: each is a key and a value, URL-encoded, parted by "&". The value of
// a field whose "=" comes more than once is its last part, as the server reads a query.
void ReadFormFields(const std::string& body, httplib::Params& params) {
    std::size_t fields = 0;
    for (std::size_t start = 0; start < body.size();) {
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string_view field(body.data() + start, end - start);
        start = end + 1;
        if (field.empty()) continue;
        if (++fields > MaxFormFields)
            throw BadRequest("the form has more than " + std::to_string(MaxFormFields) + " fields");
        const std::size_t equals = field.find('=');
        const std::string_view key = field.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : field.substr(field.rfind('=') + 1);
        if (!key.empty())
            params.emplace(httplib::detail::decode_url(std::string(key), true),
                           httplib::detail::decode_url(std::string(value), true));
    }
}

}  // namespace

void PostForm(httplib::Server& server, const std::string& pattern, httplib::Server::Handler handler) {
    server.Post(pattern, [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response,
                                                        const httplib::ContentReader& reader) {
        httplib::Request withForm = request;
        reader([&withForm](const char* data, std::size_t length) {
            withForm.body.append(data, length);
            return true;
        });
        if (request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
            ReadFormFields(withForm.body, withForm.params);
        handler(withForm, response);
    });
}

std::string RequireParam(const httplib::Request& request, const std::string& name) {
    if (!request.has_param(name)) throw BadRequest("missing parameter \"" + name + "\"");
    return request.get_param_value(name);
}

std::string ParamOr(const httplib::Request& request, const std::string& name, std::string fallback) {
    return request.has_param(name) ? request.get_param_value(name) : std::move(fallback);
}

void AnswerJsonError(httplib::Response& response, int status, std::string_view message) {
    // A message may quote what came in, which need not be UTF-8: its other bytes are then told as "?".
    const bool isUtf8 = StoredFormats::CodePoints(message) >= 0;
    std::string escaped;
    for (const char c : message) {
        if (!isUtf8 && static_cast<unsigned char>(c) >= 0x80) {
            escaped += '?';
            continue;
        }
        if (c == '"' || c == '\\') escaped += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            escaped += ' ';
            continue;
        }
        escaped += c;
    }
    response.status = status;
    response.set_content("{\"_status\": \"error\", \"_error\": \"" + escaped + "\"}", "application/json");
}

// The game cuts its four characters out of the digest at the same place.
constexpr std::size_t SignatureSliceOffset = 8;

std::string SaviourSign(char digit, std::string_view payload) {
    return digit + Md5Hex(std::string(1, digit).append(payload)).substr(SignatureSliceOffset, 4);
}

std::optional<std::string> FromBase64(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string bytes(text.size() / 4 * 3, '\0');
    const int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    bytes.resize(length - padding);
    return bytes;
}

std::string ToBase64(const std::string& bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
    return text;
}

std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) text += {Hex[digest[i] >> 4], Hex[digest[i] & 15]};
    return text;
}

namespace {

// A key as the parser reads it: its escapes undone, so that "a" and "\u0061" are one key.
std::string KeyText(std::string_view raw) {
    if (raw.find('\\') == std::string_view::npos) return std::string(raw);
    const auto key = nlohmann::json::parse("\"" + std::string(raw) + "\"", nullptr, false);
    return key.is_string() ? key.get<std::string>() : std::string(raw);
}

}  // namespace

void CheckJsonBounds(std::string_view text, std::string_view what) {
    if (text.size() > MaxJsonBytes) throw BadRequest(std::string(what) + " is too long");
    // The JSON library takes a NUL byte for the end of the text, so that "[1]\0anything" would read as "[1]"; no JSON
    // text holds one, in a string or out of it.
    if (text.find('\0') != std::string_view::npos) throw BadRequest(std::string(what) + " holds a NUL byte");
    // The members of every object and list, counted as each begins (the first after its bracket, each next after a
    // comma). An object's keys too, which the library would keep the last copy of where the game reads the first.
    std::array<bool, MaxJsonDepth + 1> isObject{}, expectsKey{};
    std::array<std::vector<std::string>, MaxJsonDepth + 1> keys{};
    std::size_t depth = 0, stringStart = 0, members = 0;
    bool inString = false, isKey = false, justOpened = false;
    const auto count = [&] {
        if (++members > MaxJsonMembers)
            throw BadRequest(std::string(what) + " has too many members in its objects and lists, past " +
                             std::to_string(MaxJsonMembers));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
                if (isKey) keys[depth].push_back(KeyText(text.substr(stringStart, i - stringStart)));
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        // The first member of the object or list just opened, unless it closes at once.
        if (std::exchange(justOpened, false) && c != ']' && c != '}') count();
        if (c == '"') {
            inString = true;
            stringStart = i + 1;
            isKey = depth > 0 && isObject[depth] && expectsKey[depth];
            expectsKey[depth] = false;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxJsonDepth) throw BadRequest(std::string(what) + " is nested too deeply");
            isObject[depth] = expectsKey[depth] = c == '{';
            keys[depth].clear();
            justOpened = true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            if (std::vector<std::string>& names = keys[depth]; names.size() > 1) {
                std::ranges::sort(names);
                if (std::ranges::adjacent_find(names) != names.end())
                    throw BadRequest(std::string(what) + " has a key twice in one object");
            }
            keys[depth].clear();
            --depth;
        } else if (c == ',' && depth > 0) {
            if (isObject[depth]) expectsKey[depth] = true;
            count();
        }
    }
}

namespace {

// Builds the value as the JSON library's reader reports it, each member of an object appended after the others: its
// keys are each there once (CheckJsonBounds has seen to that), so none is looked for.
class OrderedBuilder {
public:
    using Json = nlohmann::ordered_json;

    // Without `keep`, every key's value is read.
    OrderedBuilder(Json& root, const JsonKeyFilter* keep) : _root(root), _keep(keep) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(Json::number_integer_t value) { return Put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(value); }
    bool string(Json::string_t& value) { return Put(std::move(value)); }
    // A JSON text holds none.
    bool binary(Json::binary_t&) { return false; }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(Json::string_t& key) {
        if (_skipped > 0) return true;
        if (_keep && *_keep && !(*_keep)(_open.size(), key)) {
            _skipNext = true;
            return true;
        }
        auto& members = _open.back()->get_ref<Json::object_t&>();
        members.emplace_back(std::move(key), nullptr);
        _next = &members.back().second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // Where the next value goes: the member whose key came last, the end of the list that is open, or the root.
    Json* Slot() {
        if (_open.empty()) return &_root;
        Json& open = *_open.back();
        if (open.is_array()) {
            open.get_ref<Json::array_t&>().emplace_back();
            return &open.get_ref<Json::array_t&>().back();
        }
        return std::exchange(_next, nullptr);
    }

    // Whether the value that begins now is one passed over.
    bool Passes() {
        if (_skipped > 0) return true;
        return std::exchange(_skipNext, false);
    }

    template <class Value>
    bool Put(Value&& value) {
        if (Passes()) return true;
        *Slot() = std::forward<Value>(value);
        return true;
    }

    bool Open(Json&& empty) {
        if (Passes()) {
            ++_skipped;
            return true;
        }
        Json* slot = Slot();
        *slot = std::move(empty);
        _open.push_back(slot);
        return true;
    }

    bool Close() {
        if (_skipped > 0) {
            --_skipped;
            return true;
        }
        _open.pop_back();
        return true;
    }

    Json& _root;
    const JsonKeyFilter* _keep;
    // The objects and lists that are open, outermost first: each lies in the one before it, which grows no more
    // while it is open, so that it stays where it is.
    std::vector<Json*> _open;
    Json* _next = nullptr;
    // The depth within a value that is passed over, and whether the next value is one.
    std::size_t _skipped = 0;
    bool _skipNext = false;
};

}  // namespace

nlohmann::ordered_json ReadJson(std::string_view text, std::string_view what, const JsonKeyFilter& keep) {
    CheckJsonBounds(text, what);
    nlohmann::ordered_json value;
    OrderedBuilder builder(value, &keep);
    if (!nlohmann::ordered_json::sax_parse(text, &builder)) return nlohmann::ordered_json::value_t::discarded;
    return value;
}

nlohmann::ordered_json ReadOwnJson(std::string_view text) {
    nlohmann::ordered_json value;
    OrderedBuilder builder(value, nullptr);
    if (!nlohmann::ordered_json::sax_parse(text, &builder)) throw std::runtime_error("A kept JSON text is broken");
    return value;
}

std::string UnguessableId(std::string_view prefix) {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("the random source failed");
    static constexpr char Hex[] = "0123456789abcdef";
    std::string id(prefix);
    for (const unsigned char byte : bytes) id += {Hex[byte >> 4], Hex[byte & 15]};
    return id;
}

// The longest name that the file system takes.
constexpr std::size_t MaxNameLength = 255;

bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > MaxNameLength || name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        const bool isPlain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                             c == '-' || c == '.';
        if (!isPlain) return false;
    }
    return true;
}

std::optional<std::filesystem::path> FileWithin(const std::filesystem::path& root,
                                                const std::filesystem::path& relative) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path base = fs::canonical(root, error);
    const fs::path file = error ? fs::path() : fs::canonical(root / relative, error);
    const auto [end, _] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (error || end != base.end() || !fs::is_regular_file(file, error)) return std::nullopt;
    return file;
}

namespace {

// The bytes of a file, read once for all the answers of it that are on their way at the same time, and again once the
// file has changed or no answer holds them; nothing when it can't be read.
std::shared_ptr<const std::string> SharedBytesOf(const std::filesystem::path& file) {
    struct Read {
        std::weak_ptr<const std::string> Bytes;
        // Which file it was read from, and as it was then.
        dev_t Device;
        ino_t Node;
        off_t Size;
        timespec Changed;
    };
    static std::mutex mutex;
    static std::map<std::filesystem::path, Read> reads;

    struct stat status {};
    if (stat(file.c_str(), &status) != 0) return nullptr;
    const auto isAsRead = [&](const Read& read) {
        return read.Device == status.st_dev && read.Node == status.st_ino && read.Size == status.st_size &&
               read.Changed.tv_sec == status.st_mtim.tv_sec && read.Changed.tv_nsec == status.st_mtim.tv_nsec;
    };
    // Read with the lock held, so that answers of one file that come at once read it once.
    std::lock_guard lock(mutex);
    std::erase_if(reads, [](const auto& read) { return read.second.Bytes.expired(); });
    if (const auto found = reads.find(file); found != reads.end() && isAsRead(found->second)) {
        if (auto bytes = found->second.Bytes.lock()) return bytes;
    }
    std::ifstream stream(file, std::ios::binary);
    auto bytes = std::make_shared<std::string>(static_cast<std::size_t>(status.st_size), '\0');
    if (!stream.read(bytes->data(), status.st_size) || stream.peek() != std::char_traits<char>::eof()) return nullptr;
    reads[file] = {bytes, status.st_dev, status.st_ino, status.st_size, status.st_mtim};
    return bytes;
}

}  // namespace

void ServeFile(httplib::Response& response, const std::filesystem::path& root, const std::filesystem::path& relative,
               const char* contentType) {
    const auto file = FileWithin(root, relative);
    const auto bytes = file ? SharedBytesOf(*file) : nullptr;
    if (!bytes) return AnswerJsonError(response, 404, "not found");
    AnswerShared(response, bytes, contentType);
}

int64_t WholeNumber(const httplib::Request& request, const std::string& name) {
    const std::string text = RequireParam(request, name);
    std::size_t end = 0;
    int64_t value = 0;
    try {
        value = std::stoll(text, &end);
    } catch (const std::exception&) {
        end = 0;
    }
    if (end == 0 || end != text.size()) throw BadRequest("\"" + name + "\" is a whole number");
    return value;
}

}  // namespace Kavro::Services

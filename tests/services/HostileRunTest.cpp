// A seeded run of 10,000 hostile requests over every endpoint and every kind of bad input: nesting, huge and
// non-numbers, nulls, names no file can have, ways out of the folders, SQL, broken bytes, bodies too long, broken
// HTTP, idle and slow connections and broken push frames. The services stay up, answer no 500, and no answer shows a
// folder of theirs or a parser's message.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "ServicesFixture.h"
#include "services/Endpoints.h"

namespace Kavro::Services {
namespace {

constexpr int Requests = 10'000;
constexpr int Clients = 4;

// Words that the services' own messages never use, but the file system's, the JSON library's, SQLite's and the
// standard library's do.
constexpr const char* Telltales[] = {"json.exception", "type_error",   "parse_error",   "out_of_range",
                                     "sqlite",         "SQL logic",    "no such table", "syntax error",
                                     "File name",      "No such file", "filesystem",    "basic_string",
                                     "stoll",          "stoi",         "what()",        "/tmp/"};

// Every byte but letters and digits as %XX, so that each reaches the services as it is.
std::string Encoded(const std::string& text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte))
            encoded += c;
        else
            encoded += {'%', Hex[byte >> 4], Hex[byte & 15]};
    }
    return encoded;
}

class Hostile {
public:
    explicit Hostile(uint32_t seed) : _random(seed) {}

    int Below(int count) { return static_cast<int>(_random() % static_cast<uint32_t>(count)); }
    template <class T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Below(static_cast<int>(N))];
    }

    std::string Nested(std::size_t depth) {
        const bool objects = Below(2) == 0;
        std::string text;
        for (std::size_t i = 0; i < depth; ++i) text += objects ? "{\"a\":" : "[";
        text += "1";
        for (std::size_t i = 0; i < depth; ++i) text += objects ? "}" : "]";
        return text;
    }

    // A JSON value that a reader must refuse or bear.
    std::string Value() {
        switch (Below(12)) {
            case 0: return Nested(100'000);
            case 1: return Nested(MaxJsonDepth + 1);
            case 2: return "null";
            case 3:
                return Pick({"9223372036854775807", "18446744073709551615", "-9223372036854775809", "1e400", "-0",
                             "2147483648", "-2147483649", "0.5", "NaN", "Infinity"});
            case 4: return "\"" + std::string(Below(2) ? 300 : 70'000, 'a') + "\"";
            case 5: return R"("' OR 1=1; DROP TABLE saves; --")";
            case 6: return R"("../../../../etc/passwd")";
            case 7: return std::string("\"\xff\xfe\xc3\x28\"");
            case 8: return "[1, \"x\", {}, []]";
            case 9: return "{\"a\": }";
            case 10: return "\"\\ud800\"";
            default: return std::to_string(Below(1000));
        }
    }

    // A text within what a query may hold (a longer head is refused before it is read): one too deep stays too deep.
    std::string Short(std::string text) { return text.size() > 20'000 ? Nested(MaxJsonDepth + 1) : text; }

    // A text for a query or form field.
    std::string Text() {
        switch (Below(10)) {
            case 0: return std::string(Below(2) ? 300 : 5000, 'n');
            case 1: return "' OR '1'='1";
            case 2: return "../../x";
            case 3: return "%2e%2e%2f%2e%2e%2f";
            case 4: return std::string("\xff\xfe\x80", 3);
            case 5: return "";
            case 6: return Pick({"-1", "9223372036854775808", "18446744073709551615", "0x10", "1e9", " 5", "5 "});
            case 7: return std::string("a\0b", 3);
            // Deeper than the services read, yet short enough for a query.
            case 8: return Short(Value());
            default: return "player" + std::to_string(Below(4));
        }
    }

    // A JSON document of the given keys, some values hostile.
    std::string Document(std::initializer_list<const char*> keys) {
        std::string text = "{";
        for (const char* key : keys) {
            if (Below(3) == 0) continue;
            text += (text.size() > 1 ? ", \"" : "\"") + std::string(key) + "\": " + Value();
        }
        return text + "}";
    }

    std::string SyncData() {
        const char* maps[] = {"houseStage", "houseLevel",    "houseGame",    "materials",
                              "airships",   "avatars",       "collections",  "infiniteItems",
                              "paylogs",    "specialEvents", "battlePasses", "houseGameFullID"};
        std::string text = "{";
        for (int i = Below(4); i >= 0; --i) {
            text += (text.size() > 1 ? ", \"" : "\"") + std::string(Pick(maps)) + "\": {\"k\": " + Value() + "}";
        }
        if (Below(2)) text += std::string(text.size() > 1 ? ", " : "") + "\"sagaLoopsFinished\": " + Value();
        if (Below(3) == 0) text += std::string(text.size() > 1 ? ", " : "") + "\"puzzlesData\": " + Value();
        return text + "}";
    }

    std::string Query(std::initializer_list<const char*> names) {
        std::string query;
        for (const char* name : names) {
            if (Below(5) == 0) continue;
            query += (query.empty() ? "" : "&") + std::string(name) + "=" + Encoded(Text());
        }
        return query;
    }

private:
    std::mt19937 _random;
};

struct Tally {
    std::mutex Mutex;
    std::map<int, int> ByStatus;
    std::map<std::string, int> ByKind;
    std::vector<std::string> Faults;

    void Count(const std::string& kind, const httplib::Result& reply, const std::string& folder) {
        std::lock_guard lock(Mutex);
        ++ByKind[kind];
        if (!reply) {
            ++ByStatus[0];
            Faults.push_back(kind + ": no answer, " + httplib::to_string(reply.error()));
            return;
        }
        ++ByStatus[reply->status];
        if (reply->status >= 500) Faults.push_back(kind + ": " + std::to_string(reply->status) + " " + reply->body);
        for (const char* telltale : Telltales) {
            if (reply->body.find(telltale) != std::string::npos || reply->body.find(folder) != std::string::npos)
                Faults.push_back(kind + ": shows \"" + telltale + "\": " + reply->body.substr(0, 300));
        }
    }
};

// One request of a kind chosen by the seed.
void Send(Hostile& hostile, httplib::Client& client, Tally& tally, const std::string& folder) {
    const std::string form = "application/x-www-form-urlencoded";
    const auto encoded = Encoded;
    switch (hostile.Below(16)) {
        case 0: {
            const std::string body = "[" + hostile.Document({"a", "log", "level"}) + "]";
            return tally.Count(
                "logs", client.Post("/logs/collector", hostile.Below(4) ? body : hostile.Value(), "application/json"),
                folder);
        }
        case 1: {
            const std::string body = "userId=" + encoded(hostile.Below(4) ? "player" : hostile.Text()) +
                                     "&data=" + encoded(hostile.SyncData()) + "&from=" + encoded(hostile.Text()) +
                                     "&mobileClientVersion=50.24.0&appName=harrowmire&r=" + encoded(hostile.Text());
            return tally.Count("sync", client.Post("/sync", body, form), folder);
        }
        case 2: {
            const char* folders[] = {"gamedata/", "levels/50.24.0/", "locales/", "levels/", "bundles/"};
            return tally.Count("content",
                               client.Get("/content/" + std::string(hostile.Pick(folders)) + encoded(hostile.Text())),
                               folder);
        }
        case 3:
            return tally.Count("offers",
                               client.Get("/offers/" + encoded(hostile.Text()) + "/android-" + encoded(hostile.Text()) +
                                          "?" + hostile.Query({"v"})),
                               folder);
        case 4: {
            const char* methods[] = {"profile/get",       "profile/edit", "community/create", "community/join",
                                     "community/search",  "chat/post",    "chat/respond",     "community/kick",
                                     "community/members", "chat/history", "community/nothing"};
            const std::string body =
                hostile.Document({"name", "level", "query", "community", "message", "since", "request", "ids", "user"});
            return tally.Count(
                "clans",
                client.Post("/clans/" + std::string(hostile.Pick(methods)) + "?" + hostile.Query({"user"}),
                            hostile.Below(5) ? body : hostile.Value(), "application/json"),
                folder);
        }
        case 5: {
            std::string archive = hostile.Below(3) ? std::string("PK\x03\x04", 4) : "";
            archive += std::string(static_cast<std::size_t>(hostile.Below(4) ? hostile.Below(5000) : 20'000), 'z');
            return tally.Count(
                "support",
                client.Post("/support?" + hostile.Query({"reportID", "userID", "version", "platform", "payingType"}),
                            archive, "application/octet-stream"),
                folder);
        }
        case 6:
            return tally.Count(
                "billing",
                client.Get("/billing/leaveMessage?uid=" + encoded(hostile.Text()) + "&data=" +
                           encoded(ToBase64(hostile.Short(hostile.Document({"requestID", "sum", "items"}))))),
                folder);
        case 7: {
            const char* methods[] = {"insertScore", "getLeaderboard", "updateScore", "other"};
            return tally.Count("leaderboards",
                               client.Get("/leaderboards?method=" + std::string(hostile.Pick(methods)) + "&" +
                                          hostile.Query({"userID", "offerID", "league", "score", "name", "photoURL",
                                                         "avatarID", "internalUserID", "leaderboardID"})),
                               folder);
        }
        case 8: {
            const char* methods[] = {"getState", "getUpdate", "sendMessage", "saveLastMessageTime", "deleteMessage"};
            return tally.Count("messages",
                               client.Post("/messages/adapters/messaging",
                                           "method=" + std::string(hostile.Pick(methods)) + "&" +
                                               hostile.Query({"id", "targetUserId", "messageType", "messageText",
                                                              "time", "messageId"}),
                                           form),
                               folder);
        }
        case 9: {
            const std::string body =
                hostile.Below(2) ? ToBase64(hostile.Document({"UserID", "Level"})) : hostile.Text();
            return tally.Count(
                "saves",
                client.Post("/saves/saviour?" + hostile.Query({"vendorID", "stateID", "saveID", "facebookID", "s"}),
                            body, "text/plain"),
                folder);
        }
        case 10:
            return tally.Count(
                "charges",
                client.Get("/saves/charger?method=" + std::string(hostile.Below(2) ? "get-all" : "discharge") + "&" +
                           hostile.Query({"stateID", "vendorID", "charges"})),
                folder);
        case 11:
            return tally.Count("progress",
                               hostile.Below(2) ? client.Get("/progress?" + hostile.Query({"userID"}))
                                                : client.Post("/progress?" + hostile.Query({"userID", "s"}),
                                                              hostile.Text(), "text/plain"),
                               folder);
        case 12:
            return tally.Count("analytics",
                               client.Post("/analytics/qlvu/user",
                                           "batchParams=" + encoded(hostile.Text() + "#is#table=" + hostile.Text() +
                                                                    "#os#" + hostile.Text()),
                                           form),
                               folder);
        case 13:
            return tally.Count("manifest",
                               client.Post("/manifest?" + hostile.Query({"id", "saga_level", "payer", "platform"}),
                                           hostile.Text(), "text/plain"),
                               folder);
        case 14: {
            const char* ways[] = {"/../../etc/passwd",
                                  "/%2e%2e/%2e%2e/etc/passwd",
                                  "/offers/..%252f..%252fetc",
                                  "/content/gamedata/..%2F..%2Fservices.sqlite",
                                  "/sync?action=clearState",
                                  "/nothing/here",
                                  "/content/levels/%00/levels.zip"};
            return tally.Count("paths", client.Get(hostile.Pick(ways)), folder);
        }
        default:
            return tally.Count(
                "sync-clear",
                client.Get("/sync?action=" + encoded(hostile.Text()) + "&userId=" + encoded(hostile.Text())), folder);
    }
}

// From an address of its own: its bursts meet the cap of connections of one peer, which may close a connection of
// the same address before its request is read, but never another's.
int Connect(int port) {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.2", &address.sin_addr);
    bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return sock;
}

// Bytes that are no request, or only a part of one, on raw connections, and bytes that are no push frame.
// Half the connections are left open, idle or cut short, until the next round.
int SendRawBytes(Hostile& hostile, int port, int pushPort, std::vector<int>& lingering) {
    const std::string raws[] = {
        "GET\r\n\r\n",
        "BLAH / HTTP/9.9\r\n\r\n",
        "GET / HTTP/1.1\r\nHost: a\r\n" + std::string(100'000, 'x') + "\r\n\r\n",
        "POST /sync HTTP/1.1\r\nContent-Length: -1\r\n\r\n",
        "POST /sync HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n",
        "POST /logs/collector HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n",
        "POST /support?reportID=x HTTP/1.1\r\nContent-Length: 100000000\r\n\r\nPK\x03\x04",
        "GET / HTTP/1.1\r\nHo",
        "",
        std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11),
    };
    const std::string frames[] = {
        std::string("\xff\x01\x02\x03\x04\x05\x06\x07\x80\x03"
                    "ana\x99",
                    14),
        std::string("\xff\x01\x02"),
        std::string("\x80\xff") + std::string(255, 'p'),
        std::string("\xff\x01\x02\x03\x04\x05\x06\x07\x80\x00", 10),
        std::string("\xff\x01\x02\x03\x04\x05\x06\x07\x80\x03"
                    "ana\x83\xff\xff",
                    16),
    };
    for (const int sock : lingering) close(sock);
    lingering.clear();
    for (int i = 0; i < 25; ++i) {
        const bool toPush = hostile.Below(3) == 0;
        const int sock = Connect(toPush ? pushPort : port);
        const std::string& bytes = toPush ? hostile.Pick(frames) : hostile.Pick(raws);
        send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (i % 2)
            close(sock);
        else
            lingering.push_back(sock);
    }
    return 25;
}

using HostileRunTest = ServicesTest;

TEST_F(HostileRunTest, TheServicesStayUpUnderTenThousandHostileRequests) {
    Tally tally;
    const std::string folder = _folder.string();
    std::vector<std::thread> clients;
    for (int c = 0; c < Clients; ++c) {
        clients.emplace_back([&, c] {
            Hostile hostile(1000 + c);
            httplib::Client client("127.0.0.1", _services->Port());
            client.set_url_encode(false);
            client.set_read_timeout(20);
            for (int i = 0; i < Requests / Clients; ++i) Send(hostile, client, tally, folder);
        });
    }
    int raw = 0;
    std::thread rawSender([&] {
        Hostile hostile(77);
        std::vector<int> lingering;
        for (int round = 0; round < 20; ++round)
            raw += SendRawBytes(hostile, _services->Port(), _services->PushPort(), lingering);
        for (const int sock : lingering) close(sock);
    });
    for (std::thread& client : clients) client.join();
    rawSender.join();

    std::string counts;
    for (const auto& [status, count] : tally.ByStatus)
        counts += " " + std::to_string(status) + ":" + std::to_string(count);
    std::string kinds;
    for (const auto& [kind, count] : tally.ByKind) kinds += " " + kind + ":" + std::to_string(count);
    std::printf("hostile run: %d requests, %d raw connections; statuses%s; kinds%s; faults %zu\n", Requests, raw,
                counts.c_str(), kinds.c_str(), tally.Faults.size());
    for (std::size_t i = 0; i < std::min<std::size_t>(tally.Faults.size(), 20); ++i) ADD_FAILURE() << tally.Faults[i];

    // Still up, and still itself.
    EXPECT_EQ(Client().Get("/")->body, "done");
    EXPECT_EQ(Client().Post("/logs/collector", R"([{"a": 1}])", "application/json")->status, 200);
}

}  // namespace
}  // namespace Kavro::Services

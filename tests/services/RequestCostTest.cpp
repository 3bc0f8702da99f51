// What one request may cost everyone else: its work grows with its bytes alone, what it keeps is written in a moment,
// and a body, a form or a batch past what one request may ask is refused at once. Honest players are answered
// meanwhile, and the stores hold their ceilings after every request.

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "GateTesting.h"
#include "ServicesFixture.h"
#include "services/Endpoints.h"

namespace Kavro::Services {
namespace {

using SteadyClock = std::chrono::steady_clock;
using RequestCostTest = ServicesTest;

constexpr char FormType[] = "application/x-www-form-urlencoded";
// As many as the services have workers, so that requests which held a worker each for long would leave none.
constexpr int Attackers = 8;

// A list of `count` zeros.
std::string Zeros(std::size_t count) {
    std::string text = "[";
    text.reserve(2 * count + 2);
    for (std::size_t i = 0; i < count; ++i) text += i ? ",0" : "0";
    return text + "]";
}

// An object of `count` members.
std::string WideObject(std::size_t count) {
    std::string text = "{";
    for (std::size_t i = 0; i < count; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    return text + "}";
}

std::string Joined(const std::string& piece, std::size_t count, const std::string& between) {
    std::string text;
    text.reserve((piece.size() + between.size()) * count);
    for (std::size_t i = 0; i < count; ++i) text += (i ? between : "") + piece;
    return text;
}

httplib::Params SyncForm(const std::string& user, const std::string& data) {
    return {{"userId", user},
            {"data", data},
            {"from", "device"},
            {"mobileClientVersion", "50.24.0"},
            {"appName", "harrowmire"}};
}

// An upload of the save exchange, signed as the game signs it.
httplib::Result UploadSave(httplib::Client& client, const std::string& user, const std::string& progress) {
    const std::string body = ToBase64(progress);
    const std::string signature = SaviourSign('3', "0" + user + "v" + body);
    return client.Post("/saves/saviour?vendorID=v&stateID=" + user + "&saveID=0&s=" + signature, body, "text/plain");
}

// A JSON endpoint with a text of two lists in it, `first` and `second`, and the members that the rest of its body
// holds besides their entries.
struct JsonEndpoint {
    const char* Name;
    std::size_t Around;
    std::function<httplib::Result(httplib::Client&, const std::string& first, const std::string& second)> Send;
};

const JsonEndpoint JsonEndpoints[] = {
    {"logs", 4,
     [](httplib::Client& client, const std::string& first, const std::string& second) {
         return client.Post("/logs/collector", "[{\"a\":" + first + "},{\"b\":" + second + "}]", "application/json");
     }},
    {"sync", 4,
     [](httplib::Client& client, const std::string& first, const std::string& second) {
         return client.Post("/sync",
                            SyncForm("player", R"({"specialEvents":{"e":{"x":)" + first + ",\"y\":" + second + "}}}"));
     }},
    {"save", 4,
     [](httplib::Client& client, const std::string& first, const std::string& second) {
         return UploadSave(client, "player", R"({"Items":{"States":[],"x":)" + first + ",\"y\":" + second + "}}");
     }},
    {"clans", 2,
     [](httplib::Client& client, const std::string& first, const std::string& second) {
         return client.Post("/clans/profile/get?user=ana", "{\"x\":" + first + ",\"y\":" + second + "}",
                            "application/json");
     }},
};

// The members of objects and the entries of lists are counted across the whole body against one bound: two lists of
// half of it each, in one body, are as many as one of the whole.
TEST_F(RequestCostTest, TheMembersOfAWholeBodyCountAgainstOneBound) {
    for (const JsonEndpoint& endpoint : JsonEndpoints) {
        for (const std::size_t members : {MaxJsonMembers, MaxJsonMembers + 1}) {
            const std::size_t entries = members - endpoint.Around;
            httplib::Client client = Client();
            const auto reply = endpoint.Send(client, Zeros(entries / 2), Zeros(entries - entries / 2));
            ASSERT_TRUE(reply) << endpoint.Name;
            if (members == MaxJsonMembers) {
                EXPECT_EQ(reply->status, 200) << endpoint.Name << ": " << reply->body.substr(0, 200);
                continue;
            }
            EXPECT_EQ(reply->status, 400) << endpoint.Name;
            EXPECT_NE(reply->body.find("too many members"), std::string::npos) << endpoint.Name << ": " << reply->body;
        }
    }
}

// What one post may ask: a batch of 10,000 analytics records and as many pairs in all as a JSON body's members, 1,000
// log packs, a form of 64 fields. One more is refused and keeps nothing.
TEST_F(RequestCostTest, APostPastWhatOneRequestMayAskIsRefusedAndKeepsNothing) {
    const auto analytics = [this](const std::string& batch) {
        return Client().Post("/analytics/qlvu/user", "batchParams=" + batch, FormType);
    };
    const auto kept = [this](const char* table) {
        return Integer(Rows(std::string("SELECT count(*) FROM ") + table)[0][0]);
    };
    const std::string record = "table%3De";
    EXPECT_EQ(analytics(Joined(record, 10'000, "#os#"))->status, 200);
    EXPECT_EQ(kept("analytics"), 10'000);
    const auto records = analytics(Joined(record, 10'001, "#os#"));
    EXPECT_EQ(records->status, 400);
    EXPECT_NE(records->body.find("10001 records"), std::string::npos) << records->body;

    // Two records of half the pairs each: their "table" and the rest.
    const std::size_t pairs = MaxJsonMembers / 2 - 1;
    const std::string half = record + "#is#" + Joined("a%3D0", pairs, "#is#");
    EXPECT_EQ(analytics(half + "#os#" + half)->status, 200);
    EXPECT_EQ(kept("analytics"), 10'002);
    const auto past = analytics(half + "#os#" + half + "#is#a%3D0");
    EXPECT_EQ(past->status, 400);
    EXPECT_NE(past->body.find("too many members"), std::string::npos) << past->body;
    EXPECT_EQ(kept("analytics"), 10'002);

    const auto logs = [this](std::size_t packs) {
        return Client().Post("/logs/collector", "[" + Joined("{}", packs, ",") + "]", "application/json");
    };
    EXPECT_EQ(logs(1'000)->status, 200);
    const auto packs = logs(1'001);
    EXPECT_EQ(packs->status, 400);
    EXPECT_NE(packs->body.find("1001 log packs"), std::string::npos) << packs->body;
    EXPECT_EQ(kept("logs"), 1'000);

    std::string fields = "batchParams=table%3Dform";
    for (std::size_t field = 1; field < MaxFormFields; ++field) fields += "&f" + std::to_string(field) + "=";
    EXPECT_EQ(Client().Post("/analytics/qlvu/user", fields, FormType)->status, 200);
    const auto form = Client().Post("/analytics/qlvu/user", fields + "&more=", FormType);
    EXPECT_EQ(form->status, 400);
    EXPECT_NE(form->body.find("more than 64 fields"), std::string::npos) << form->body;
    EXPECT_EQ(Integer(Rows("SELECT count(*) FROM analytics WHERE event = 'form'")[0][0]), 1);
}

// A store at its ceiling in rows stays there: a post makes room for all that it brings before it keeps any of it.
TEST_F(RequestCostTest, TheAnalyticsStoreHoldsItsCeilingAfterEveryPost) {
    {
        Database db(_folder / "data" / LocalServices::DatabaseFileName);
        db.Execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 995000) INSERT INTO analytics "
            "(received_at, event, params) SELECT 0, 'old', '{\"n\":' || i || '}' FROM n");
    }
    const auto reply =
        Client().Post("/analytics/qlvu/user", "batchParams=" + Joined("table%3Dnew", 10'000, "#os#"), FormType);
    ASSERT_EQ(reply->status, 200) << reply->body;
    const auto counts = Rows(
        "SELECT count(*), sum(event = 'new'), min(row_id), (SELECT rows FROM kept_sizes WHERE store = 'analytics') "
        "FROM analytics");
    EXPECT_EQ(Integer(counts[0][0]), 1'000'000);
    EXPECT_EQ(Integer(counts[0][1]), 10'000);
    // The oldest went, no more of them than make room.
    EXPECT_EQ(Integer(counts[0][2]), 5'001);
    EXPECT_EQ(Integer(counts[0][3]), 1'000'000);
}

// The status of the answer to a POST sent whole from a loopback address of its own, so that each costly client holds
// its own address's share of what the gate holds; -1 when none comes within 30 s.
int PostFrom(int port, const std::string& from, const std::string& target, const std::string& body,
             const std::string& type) {
    const RawConnection connection(port, from.c_str());
    connection.Send("POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + type +
                    "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    std::string got;
    for (const auto end = SteadyClock::now() + std::chrono::seconds(30);
         got.find("\r\n") == std::string::npos && SteadyClock::now() < end;) {
        const std::optional<std::string> more = connection.Take(4096, 100);
        if (!more) break;
        got += *more;
    }
    return got.starts_with("HTTP/1.1 ") && got.size() >= 12 ? std::stoi(got.substr(9, 3)) : -1;
}

// A costly request, sent `Sends` times one after the other by each of as many clients as the services have workers,
// and the status each is answered.
struct Costly {
    const char* Name;
    std::string Target, Body, Type;
    int Sends;
    int Status;
};

// The sanitizers' checks make every request several times as slow; the bounds below are of how the work grows with
// the bytes sent, not of the machine's speed.
#ifdef __SANITIZE_ADDRESS__
constexpr double Slowness = 4;
#else
constexpr double Slowness = 1;
#endif

// While each kind of costly request goes on, an honest player asks for the probe and sends a tiny sync report on a
// connection of its own, and is answered at once; so is each costly one, whose work grows with its bytes alone. (One
// analytics form of 1,200,000 records was kept in one transaction for 9 s, and the store then held them all; eight
// records of 200,000 keys, read in the square of their number, held every worker for 18 s; a player's record of
// 10,000 payments was read back so at every report.)
TEST_F(RequestCostTest, HonestPlayersAreAnsweredAtOnceWhateverAnotherClientSends) {
    const auto form = [](const httplib::Params& fields) { return httplib::detail::params_to_query_str(fields); };
    const std::string wideList = "[" + Joined(WideObject(20'000), 36, ",") + "]";
    std::string manyFields = "batchParams=table%3De";
    for (int field = 0; field < 1'000'000; ++field) manyFields += "&k" + std::to_string(field) + "=";
    std::string oneRecordOfManyKeys = "batchParams=table%3De";
    for (int key = 0; key < 200'000; ++key) oneRecordOfManyKeys += "%23is%23k" + std::to_string(key) + "%3D0";
    // A sync report at its format's bounds, sent eight times by each client: each is merged into a record of 10,000
    // payments and maps of 1,000 entries, which the report before it left.
    const auto map = [](int entries, const std::string& value) {
        std::string text = "{";
        for (int i = 0; i < entries; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + value;
        return text + "}";
    };
    const std::string fullReport = R"({"houseStage":)" + map(1000, "0") + R"(,"houseLevel":)" + map(1000, "1") +
                                   R"(,"houseGame":)" + map(1000, "0") + R"(,"houseGameFullID":)" + map(1000, "\"x\"") +
                                   R"(,"materials":)" + map(1000, "5") + R"(,"paylogs":)" + map(10'000, "1") + "}";
    const std::string save = ToBase64(R"({"Items":{"States":[],"x":[)" + Joined(WideObject(20'000), 19, ",") + "]}}");
    const std::vector<Costly> kinds = {
        {"an analytics form of 1,200,000 records", "/analytics/qlvu/user",
         "batchParams=" + Joined("table%3De", 1'200'000, "#os#"), FormType, 1, 400},
        {"analytics records of 200,000 keys", "/analytics/qlvu/user", oneRecordOfManyKeys, FormType, 1, 400},
        {"log packs of 36 objects of 20,000 members", "/logs/collector", wideList, "application/json", 1, 400},
        {"a sync report whose data holds as many", "/sync",
         form(SyncForm("attacker", R"({"specialEvents":{"e":{"x":)" + wideList + "}}}")), FormType, 1, 400},
        {"a save of 19 objects of 20,000 members",
         "/saves/saviour?vendorID=v&stateID=attacker&saveID=0&s=" + SaviourSign('3', "0attackerv" + save), save,
         "text/plain", 1, 200},
        {"sync reports at their format's bounds", "/sync", form(SyncForm("attacker", fullReport)), FormType, 8, 200},
        {"a form of a million fields", "/analytics/qlvu/user", manyFields, FormType, 1, 400},
    };
    for (const Costly& kind : kinds) {
        std::vector<std::thread> attackers;
        std::vector<int> statuses(Attackers, 0);
        std::vector<double> took(Attackers, 0);
        std::atomic<int> running = Attackers;
        for (int i = 0; i < Attackers; ++i) {
            attackers.emplace_back([&, i] {
                const std::string from = "127.0.0." + std::to_string(2 + i);
                const auto start = SteadyClock::now();
                for (int sent = 0; sent < kind.Sends && (sent == 0 || statuses[i] == kind.Status); ++sent)
                    statuses[i] = PostFrom(_services->Port(), from, kind.Target, kind.Body, kind.Type);
                took[i] = std::chrono::duration<double>(SteadyClock::now() - start).count();
                --running;
            });
        }
        // The honest player's longest wait for an answer, while the costly requests go on.
        double longest = 0;
        int asked = 0;
        httplib::Client honest = Client();
        honest.set_read_timeout(30);
        for (; running > 0 && asked < 1'000; ++asked) {
            const auto start = SteadyClock::now();
            const auto probe = honest.Get("/");
            const auto sync = honest.Post("/sync", SyncForm("honest", "{}"));
            longest = std::max(longest, std::chrono::duration<double>(SteadyClock::now() - start).count());
            EXPECT_TRUE(probe && probe->status == 200 && sync && sync->status == 200) << kind.Name;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        for (std::thread& attacker : attackers) attacker.join();
        EXPECT_LT(longest, 2.0 * Slowness) << kind.Name << ": the honest player waited " << longest << " s";
        for (int i = 0; i < Attackers; ++i) {
            EXPECT_EQ(statuses[i], kind.Status) << kind.Name;
            EXPECT_LT(took[i], 3.0 * Slowness) << kind.Name << " took " << took[i] << " s";
        }
    }
    // A record of 200,000 keys is read whole, and is past what one record keeps.
    EXPECT_EQ(Integer(Rows("SELECT count(*) FROM analytics")[0][0]), 0);
}

}  // namespace
}  // namespace Kavro::Services

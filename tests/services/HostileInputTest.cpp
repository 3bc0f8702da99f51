// Requests as an attacker or a broken client would send them: every one is answered 400 or 404, the services stay up,
// and no answer shows a folder of theirs or a parser's message.

#include <nlohmann/json.hpp>

#include <functional>

#include "ServicesFixture.h"
#include "core/StoredFormats.h"
#include "services/Endpoints.h"

namespace Kavro::Services {
namespace {

using Json = nlohmann::ordered_json;
using HostileInputTest = ServicesTest;

std::string Nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

httplib::Params SyncForm(const std::string& data) {
    return {{"userId", "player"},      {"data", data}, {"from", "device-a"}, {"mobileClientVersion", "50.24.0"},
            {"appName", "harrowmire"}, {"r", "1"}};
}

// Each endpoint that reads JSON, with a text in its place.
std::vector<std::pair<std::string, httplib::Result>> PostEverywhere(httplib::Client client, const std::string& json) {
    std::vector<std::pair<std::string, httplib::Result>> replies;
    replies.emplace_back("logs", client.Post("/logs/collector", "[{\"a\":" + json + "}]", "application/json"));
    replies.emplace_back("sync", client.Post("/sync", SyncForm(R"({"specialEvents": {"e": {"x": )" + json + "}}}")));
    replies.emplace_back("clans",
                         client.Post("/clans/profile/get?user=ana", "{\"a\":" + json + "}", "application/json"));
    replies.emplace_back("billing", client.Get("/billing/leaveMessage?uid=u&data=" +
                                               ToBase64("{\"requestID\": \"p\", \"a\": " + json + "}")));
    return replies;
}

TEST_F(HostileInputTest, JsonNestedTooDeeplyOrTooLongIsRefusedEverywhere) {
    for (const std::string& json : {Nested(100'000), Nested(MaxJsonDepth)}) {
        for (const auto& [endpoint, reply] : PostEverywhere(Client(), json)) {
            ASSERT_TRUE(reply) << endpoint;
            // A query as long as the deepest text is refused before it is read.
            if (endpoint == "billing" && reply->status == 431) continue;
            EXPECT_EQ(reply->status, 400) << endpoint << " at depth " << json.size() / 2;
            EXPECT_NE(reply->body.find("nested too deeply"), std::string::npos) << endpoint << ": " << reply->body;
        }
    }
    // Brackets inside a text are no nesting, and what nests within the bound is read as before.
    for (const auto& [endpoint, reply] : PostEverywhere(Client(), "\"" + std::string(1000, '[') + "\\\"\"")) {
        EXPECT_EQ(reply->status, 200) << endpoint << ": " << reply->body;
    }
    EXPECT_EQ(
        Client().Post("/logs/collector", "[{\"a\":" + Nested(MaxJsonDepth - 3) + "}]", "application/json")->status,
        200);

    const std::string tooLong = "[{\"a\": \"" + std::string(MaxJsonBytes, 'x') + "\"}]";
    const auto reply = Client().Post("/logs/collector", tooLong, "application/json");
    EXPECT_EQ(reply->status, 400);
    EXPECT_NE(reply->body.find("too long"), std::string::npos) << reply->body;
    EXPECT_EQ(Client().Get("/")->body, "done");
}

// A body of more members and entries in all than any the game sends is refused before it is read, and so is a list
// of clans past those of one answer (one id 50,000 times held a worker of the clans 30 s). The bound itself, across
// the whole body, is RequestCostTest's.
TEST_F(HostileInputTest, ABodyOfTooManyMembersIsRefusedEverywhere) {
    const auto members = [](std::size_t count) {
        std::string text = "{";
        for (std::size_t i = 0; i < count; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
        return text + "}";
    };
    for (const auto& [endpoint, reply] : PostEverywhere(Client(), members(MaxJsonMembers + 1))) {
        // A query as long is refused before it is read, and its connection closed while it is still sent.
        if (endpoint == "billing" && (!reply || reply->status == 431)) continue;
        ASSERT_TRUE(reply) << endpoint;
        EXPECT_EQ(reply->status, 400) << endpoint;
        EXPECT_NE(reply->body.find("too many members"), std::string::npos) << endpoint << ": " << reply->body;
    }
    std::string ids = R"({"communities": ["clan-lanterns")";
    for (std::size_t i = 0; i < 50'000; ++i) ids += R"(,"clan-lanterns")";
    const auto named = Client().Post("/clans/community/members?user=ana", ids + "]}", "application/json");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->status, 400);
}

// A key twice in one object is read by the JSON library as its last copy and by the game as its first, and a NUL byte
// ends the text for the library: both are malformed wherever JSON comes in, as they are for the game's reader.
TEST_F(HostileInputTest, AKeyTwiceOrANulByteIsRefusedEverywhere) {
    for (const std::string& json : {std::string(R"({"b": 1, "b": 2})"), std::string(R"([{"c": {}, "c": 1}])"),
                                    std::string(R"({"\u0062": 1, "b": 2})"), std::string("\"x\"\0", 4)}) {
        for (const auto& [endpoint, reply] : PostEverywhere(Client(), json)) {
            ASSERT_TRUE(reply) << endpoint;
            EXPECT_EQ(reply->status, 400) << endpoint << ": " << json;
            EXPECT_TRUE(reply->body.find("a key twice") != std::string::npos ||
                        reply->body.find("a NUL byte") != std::string::npos)
                << endpoint << ": " << reply->body;
        }
    }
    // Anything after a whole value, a NUL byte first.
    const std::string garbage("\0garbage", 8);
    const std::pair<std::string, std::function<int(const std::string&)>> endpoints[] = {
        {"[{\"a\": 1}]",
         [this](const std::string& text) {
             return Client().Post("/logs/collector", text, "application/json")->status;
         }},
        {"{}",
         [this](const std::string& text) {
             return Client().Post("/clans/profile/get?user=ana", text, "application/json")->status;
         }},
        {"{}", [this](const std::string& text) { return Client().Post("/sync", SyncForm(text))->status; }},
        {R"({"requestID": "p"})",
         [this](const std::string& text) {
             return Client().Get("/billing/leaveMessage?uid=u&data=" + ToBase64(text))->status;
         }},
    };
    for (const auto& [honest, send] : endpoints) {
        EXPECT_EQ(send(honest), 200) << honest;
        for (const std::string& after : {garbage, std::string(1, '\0'), std::string(" x")})
            EXPECT_EQ(send(honest + after), 400) << honest << " with " << after.size() << " bytes after it";
    }
    // The same key in two objects is none twice.
    EXPECT_EQ(Client().Post("/logs/collector", R"([{"a": 1, "b": {"a": 2}}, {"a": 3}])", "application/json")->status,
              200);
}

// A query or a form may hold any bytes. A text that the services keep for a game to read is UTF-8 or refused (a stray
// continuation byte counts as no character elsewhere, and a bound of 128 would hold none of five million of them); the
// trace of analytics keeps U+FFFD for the bytes that are not.
TEST_F(HostileInputTest, BytesThatAreNotUtf8CostNoAnswer) {
    const std::string form = "application/x-www-form-urlencoded";
    const auto analytics = Client().Post("/analytics/qlvu/user", "batchParams=table%3De%23is%23name%3D%FF%FE", form);
    ASSERT_TRUE(analytics);
    EXPECT_EQ(analytics->status, 200) << analytics->body;
    EXPECT_EQ(Text(Rows("SELECT params FROM analytics")[0][0]),
              "{\"table\":\"e\",\"name\":\"\xEF\xBF\xBD\xEF\xBF\xBD\"}");

    std::string stray;
    for (int i = 0; i < 5'000'000 / 16; ++i) stray += "%80%80%80%80%80%80%80%80%80%80%80%80%80%80%80%80";
    for (const std::string& body : std::initializer_list<std::string>{
             "method=sendMessage&id=%FFana&targetUserId=bo&messageType=1&messageText=viral.ask.lives.request",
             "method=sendMessage&id=ana&targetUserId=b%C3&messageType=1&messageText=viral.ask.lives.request",
             "method=sendMessage&id=" + stray + "&targetUserId=bo&messageType=1&messageText=viral.ask.lives.request",
             "method=sendMessage&id=ana&targetUserId=" + stray +
                 "&messageType=1&messageText=viral.ask.lives.request"}) {
        const auto reply = Client().Post("/messages/adapters/messaging", body, form);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400) << body.substr(0, 80) << ": " << reply->body;
        EXPECT_NE(reply->body.find("is not UTF-8"), std::string::npos) << reply->body;
    }
    EXPECT_TRUE(Rows("SELECT * FROM messages WHERE from_user NOT LIKE 'local-friend-%'").empty());
    // A board row's name of 2,500 stray bytes, against a bound of 20 characters.
    std::string name;
    for (int i = 0; i < 2500; ++i) name += "%80";
    const auto row = Client().Get("/leaderboards?method=insertScore&sn=an&userID=eve&name=" + name +
                                  "&photoURL=&offerID=colors_1&league=0&score=0&avatarID=3");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->status, 400) << row->body;
    EXPECT_NE(row->body.find("is not UTF-8"), std::string::npos) << row->body;
    EXPECT_TRUE(Rows("SELECT * FROM leaderboard_players WHERE user_id = 'eve'").empty());
    // What the answer quotes of a text that is not UTF-8 is UTF-8 itself.
    const auto quoted = Client().Post("/messages/adapters/messaging", "method=get%FFState&id=ana", form);
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->status, 400);
    EXPECT_GE(StoredFormats::CodePoints(quoted->body), 0) << quoted->body;
    EXPECT_NE(quoted->body.find("no such method: get?State"), std::string::npos) << quoted->body;
    EXPECT_EQ(Client().Post("/clans/profile/get?user=%FF", "{}", "application/json")->status, 400);
}

// A name that no file may have is not there; the file system's complaint about it, which names the services'
// folder, never reaches the answer.
TEST_F(HostileInputTest, ANameNoFileCanHaveIsNotFoundAndNoAnswerShowsAFolder) {
    WriteFile("content/gamedata/50.24.0_gd", "{}");
    for (std::size_t length : {251, 255, 256, 300, 5000}) {
        const std::string name(length, 'a');
        for (const std::string& path :
             {"/content/gamedata/" + name, "/content/gamedata/" + name + "_hash",
              "/content/levels/" + name + "/levels.zip", "/content/locales/50.24.0/" + name + "_hash.txt",
              "/offers/a/android-" + name, "/offers/a/android-downscale-" + name + "?v=1"}) {
            const auto reply = Client().Get(path);
            ASSERT_TRUE(reply) << path;
            EXPECT_EQ(reply->status, 404) << length << " " << path.substr(0, 24) << ": " << reply->body;
            EXPECT_EQ(reply->body.find(_folder.string()), std::string::npos) << reply->body;
            EXPECT_EQ(reply->body.find("File name"), std::string::npos) << reply->body;
        }
    }
}

}  // namespace
}  // namespace Kavro::Services

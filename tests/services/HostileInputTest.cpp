// Requests as an attacker or a broken client would send them: every one is answered 400 or 404, the services stay up,
// and no answer shows a folder of theirs or a parser's message.

#include <nlohmann/json.hpp>

#include "ServicesFixture.h"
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

// An object of more members than any the game writes is refused before it is read, which would take the square of
// their number, and so is a list of as many (one id 50,000 times held a worker of the clans 30 s); one of as many as
// the bound is read.
TEST_F(HostileInputTest, AnObjectOfTooManyMembersIsRefusedEverywhere) {
    const auto members = [](std::size_t count) {
        std::string text = "{";
        for (std::size_t i = 0; i < count; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
        return text + "}";
    };
    for (const auto& [endpoint, reply] : PostEverywhere(Client(), members(MaxJsonMembers + 1))) {
        ASSERT_TRUE(reply) << endpoint;
        if (endpoint == "billing" && reply->status == 431) continue;
        EXPECT_EQ(reply->status, 400) << endpoint;
        EXPECT_NE(reply->body.find("too many members"), std::string::npos) << endpoint << ": " << reply->body;
    }
    // Read in the square of its members' number: an unoptimised build takes seconds for it.
    httplib::Client patient = Client();
    patient.set_read_timeout(60);
    const auto bound = patient.Post("/logs/collector", "[{\"a\":" + members(MaxJsonMembers) + "}]", "application/json");
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->status, 200);
    std::string list = "[{\"a\":[0";
    for (std::size_t i = 1; i < MaxJsonMembers; ++i) list += ",0";
    const auto boundList = patient.Post("/logs/collector", list + "]}]", "application/json");
    ASSERT_TRUE(boundList);
    EXPECT_EQ(boundList->status, 200);
    const auto longer = patient.Post("/logs/collector", list + ",0]}]", "application/json");
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->status, 400);
    EXPECT_NE(longer->body.find("too many members"), std::string::npos) << longer->body;
    std::string ids = R"({"communities": ["clan-lanterns")";
    for (std::size_t i = 0; i < 50'000; ++i) ids += R"(,"clan-lanterns")";
    const auto named = patient.Post("/clans/community/members?user=ana", ids + "]}", "application/json");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->status, 400);
}

// A query or a form may hold any bytes; what is kept or answered as JSON has U+FFFD for those that are not UTF-8.
TEST_F(HostileInputTest, BytesThatAreNotUtf8CostNoAnswer) {
    const std::string form = "application/x-www-form-urlencoded";
    for (const auto& [path, body] : std::initializer_list<std::pair<std::string, std::string>>{
             {"/analytics/qlvu/user", "batchParams=table%3De%23is%23name%3D%FF%FE"},
             {"/messages/adapters/messaging",
              "method=sendMessage&id=%FFana&targetUserId=bo&messageType=1&messageText=viral.ask.lives.request"},
         }) {
        const auto reply = Client().Post(path, body, form);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200) << path << ": " << reply->body;
    }
    const auto inbox = Client().Post("/messages/adapters/messaging", "method=getState&id=bo", form);
    EXPECT_EQ(inbox->status, 200) << inbox->body;
    EXPECT_NE(inbox->body.find("\"from\":\"\xEF\xBF\xBD"
                               "ana\""),
              std::string::npos)
        << inbox->body;
    EXPECT_EQ(Client().Post("/clans/profile/get?user=%FF", "{}", "application/json")->status, 200);
    EXPECT_EQ(Text(Rows("SELECT params FROM analytics")[0][0]),
              "{\"table\":\"e\",\"name\":\"\xEF\xBF\xBD\xEF\xBF\xBD\"}");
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

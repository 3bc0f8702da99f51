// The web build's progress store and billing service, spoken as the game's client speaks them.

#include <nlohmann/json.hpp>

#include "ServicesFixture.h"
#include "services/Endpoints.h"

namespace Kavro::Services {
namespace {

using Json = nlohmann::json;

class RemoteProgressTest : public ServicesTest {
protected:
    int Upload(const std::string& user, const std::string& body, char digit = '3') {
        const std::string signature = SaviourSign(digit, user + body);
        return Client().Post(("/progress?userID=" + user + "&s=" + signature).c_str(), body, "text/plain")->status;
    }

    Json Load(const std::string& user) {
        const auto reply = Client().Get(("/progress?userID=" + user + "&r=0.5").c_str());
        EXPECT_EQ(reply->status, 200);
        return Json::parse(reply->body);
    }
};

TEST_F(RemoteProgressTest, AnUploadedProgressIsHandedBackToItsPlayerAlone) {
    EXPECT_EQ(Load("fb-1")["code"], 1);

    const std::string progress = ToBase64(R"({"UserID": "fb-1"})");
    EXPECT_EQ(Upload("fb-1", progress), 200);
    EXPECT_EQ(Upload("fb-1", progress, '7'), 200);

    const Json loaded = Load("fb-1");
    EXPECT_EQ(loaded["code"], 0);
    EXPECT_EQ(loaded["data"], progress);
    EXPECT_EQ(loaded["error"], "");
    EXPECT_EQ(Load("fb-2")["code"], 1);
}

TEST_F(RemoteProgressTest, AnUploadThatIsNotSignedOrNotBase64IsRefused) {
    const std::string progress = ToBase64(R"({"UserID": "fb-1"})");
    EXPECT_EQ(Client().Post("/progress?userID=fb-1&s=3abcd", progress, "text/plain")->status, 400);
    EXPECT_EQ(Upload("fb-1", "not*base64"), 400);
    EXPECT_EQ(Upload("fb-1", ""), 400);
    EXPECT_EQ(Load("fb-1")["code"], 1);
}

// A progress that the game would read otherwise than the services check it (a key twice, which the game reads the
// first copy of), or that would make an answer past what the game reads whole, is refused and nothing of it kept.
TEST_F(RemoteProgressTest, AProgressWithAKeyTwiceOrPastItsCeilingIsRefused) {
    const std::string honest = R"({"UserID": "fb-1", "LivesState": {"_extraLives": 2}})";
    ASSERT_EQ(Upload("fb-1", ToBase64(honest)), 200);
    const std::string filler(4 << 20, 'x');
    for (const std::string& progress :
         {std::string(R"({"UserID": "fb-1", "LivesState": {"_extraLives": 2147483647, "_extraLives": 0}})"),
          std::string(R"({"UserID": "fb-1", "LivesState": {"_extraLives": 1}, "LivesState": null})"),
          std::string(R"({"UserID": "fb-1", "UserID": "fb-2"})"), std::string(honest).append(1, '\0'),
          R"({"UserID": "fb-1", "Note": ")" + filler + "\"}"}) {
        EXPECT_EQ(Upload("fb-1", ToBase64(progress)), 400) << progress.substr(0, 80);
        EXPECT_EQ(Load("fb-1")["data"], ToBase64(honest));
    }
    // Just within the ceiling, it is kept and handed back whole.
    const std::string largest = R"({"UserID": "fb-1", "Note": ")" + std::string((4 << 20) - 30, 'x') + "\"}";
    ASSERT_EQ(Upload("fb-1", ToBase64(largest)), 200);
    EXPECT_EQ(Load("fb-1")["data"], ToBase64(largest));
}

TEST_F(RemoteProgressTest, TheBillingServiceKeepsEachPaymentRecordAsSent) {
    // Base64 with its "+" and "/", which the game leaves unescaped.
    const std::string record = R"({"id":1,"requestID":"12345","description":"??>>","price":499})";
    const std::string data = ToBase64(record);
    ASSERT_NE(data.find_first_of("+/"), std::string::npos);

    EXPECT_EQ(Client().Get(("/billing/leaveMessage?data=" + data + "&uid=fb-1&velqor=true").c_str())->status, 200);
    EXPECT_EQ(Client().Get("/billing/leaveMessage?data=e30=&uid=fb-1&velqor=true")->status, 400);

    const auto rows = Rows("SELECT user_id, request_id, record FROM web_payments");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0][0]), "fb-1");
    EXPECT_EQ(Text(rows[0][1]), "12345");
    EXPECT_EQ(Text(rows[0][2]), record);
}

}  // namespace
}  // namespace Kavro::Services

// The save exchange and the charges, spoken as the game's client speaks them.

#include <openssl/evp.h>
#include <nlohmann/json.hpp>

#include <map>

#include "ServicesFixture.h"
#include "services/Endpoints.h"

namespace Kavro::Services {
namespace {

using Json = nlohmann::json;

std::string Base64(const std::string& bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
    return text;
}

// The game's signature: a digit and four characters of the digest of it, the values in key order and the body.
std::string Sign(char digit, const std::string& payload) {
    return digit + Md5Hex(std::string(1, digit) + payload).substr(8, 4);
}

class ExchangeTest : public ServicesTest {
protected:
    Json Exchange(const std::string& user, int saveId, const std::string& progress, int expectedStatus = 200) {
        const std::string body = Base64(progress);
        const std::map<std::string, std::string> values{
            {"vendorID", user}, {"stateID", user}, {"saveID", std::to_string(saveId)}};
        std::string payload;
        for (const auto& [key, value] : values) payload += value;

        const std::string query = "/saves/saviour?vendorID=" + user + "&stateID=" + user +
                                  "&saveID=" + std::to_string(saveId) + "&s=" + Sign('4', payload + body);
        const auto reply = Client().Post(query.c_str(), body, "text/plain");
        EXPECT_EQ(reply->status, expectedStatus) << reply->body;
        const Json json = Json::parse(reply->body);
        if (expectedStatus == 200) {
            // The check that the game makes of every reply.
            const std::string sign = json.at("sign");
            const std::string signedText = std::to_string(json.at("code").get<int>()) +
                                           std::to_string(json.at("saveID").get<int>()) +
                                           json.at("data").get<std::string>();
            EXPECT_EQ(sign, Sign(sign.at(0), signedText));
        }
        return json;
    }

    Json GetCharges(const std::string& user) {
        const auto reply =
            Client().Get(("/saves/charger?method=get-all&stateID=" + user + "&vendorID=" + user + "&r=5").c_str());
        EXPECT_EQ(reply->status, 200) << reply->body;
        return Json::parse(reply->body);
    }

    std::string Discharge(const std::string& ids) {
        const auto reply = Client().Get(("/saves/charger?method=discharge&charges=" + ids + "&r=5").c_str());
        EXPECT_EQ(reply->status, 200) << reply->body;
        return reply->body;
    }
};

TEST_F(ExchangeTest, KeepsTheUploadInThePlayersSlotAndAnswersOk) {
    const Json first = Exchange("u1", 0, R"({"Level": 1})");
    EXPECT_EQ(first.at("code"), 0);
    EXPECT_EQ(first.at("error"), "");
    const int slot = first.at("saveID");
    EXPECT_GT(slot, 0);

    EXPECT_EQ(Exchange("u1", slot, R"({"Level": 2})").at("saveID"), slot);
    EXPECT_NE(Exchange("u2", 0, "{}").at("saveID"), slot);

    const auto rows = Rows("SELECT user_id, progress FROM saves ORDER BY save_id");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Text(rows[0][1]), R"({"Level": 2})");
}

TEST_F(ExchangeTest, AnswersRestoreOnceWithTheSaveItWasGiven) {
    const int slot = Exchange("u1", 0, R"({"Level": 1})").at("saveID");
    QueueRestore(_folder / "data", "u1", R"({"Level": 40})");

    const Json restore = Exchange("u1", slot, R"({"Level": 2})");
    EXPECT_EQ(restore.at("code"), 1);
    EXPECT_EQ(restore.at("saveID"), slot);
    EXPECT_EQ(restore.at("data"), Base64(R"({"Level": 40})"));

    const Json after = Exchange("u1", slot, R"({"Level": 41})");
    EXPECT_EQ(after.at("code"), 0);
    EXPECT_EQ(after.at("data"), "");
}

TEST_F(ExchangeTest, AnswersErrorForAnotherPlayersSlot) {
    const int slot = Exchange("u1", 0, "{}").at("saveID");
    const Json reply = Exchange("u2", slot, R"({"mine": true})");
    EXPECT_EQ(reply.at("code"), 2);
    EXPECT_EQ(Text(Rows("SELECT progress FROM saves")[0][0]), "{}");
}

TEST_F(ExchangeTest, RefusesWhatIsNotAnExchange) {
    const std::string body = Base64("{}");
    const std::string good = Sign('1', "0u1u1" + body);
    for (const auto& [query, sentBody] : std::vector<std::pair<std::string, std::string>>{
             {"/saves/saviour?vendorID=u1&stateID=u1&saveID=0&s=1abcd", body},
             {"/saves/saviour?vendorID=u1&stateID=u1&saveID=0", body},
             {"/saves/saviour?vendorID=u1&stateID=u1&s=" + good, body},
             {"/saves/saviour?vendorID=u1&stateID=u1&saveID=0&s=" + Sign('1', "0u1u1!!!"), "!!!"},
             {"/saves/saviour?vendorID=u1&stateID=u1&saveID=0&s=" + Sign('1', "0u1u1"), ""},
             {"/saves/saviour?vendorID=u1&stateID=u1&saveID=x7&s=" + Sign('1', "x7u1u1" + body), body},
             {"/saves/saviour?vendorID=&stateID=&saveID=0&s=" + Sign('1', "0" + body), body},
         }) {
        const auto reply = Client().Post(query.c_str(), sentBody, "text/plain");
        EXPECT_EQ(reply->status, 400) << query;
        EXPECT_FALSE(Json::parse(reply->body).at("_error").get<std::string>().empty()) << query;
    }
    EXPECT_TRUE(Rows("SELECT * FROM saves").empty());
}

TEST_F(ExchangeTest, AChargeIsListedUntilDischargedAndDischargingAgainChangesNothing) {
    const std::string id = AddCharge(_folder / "data", "u1", "Item=ruby=50, Life=0=2\nInfiniteItem=blast=3600",
                                     [this] { return _now.load(); });
    AddCharge(_folder / "data", "u2", "Item=ruby=1");

    Json charges = GetCharges("u1");
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(charges[0].at("id"), id);
    EXPECT_EQ(charges[0].at("userID"), "u1");
    EXPECT_EQ(charges[0].at("charged"), "2026-01-05T12:00:00Z");
    EXPECT_EQ(charges[0].at("discharged"), "");
    EXPECT_EQ(charges[0].at("consumables"), Json::parse(R"([{"id": "ruby", "value": 50, "rewardType": "Item"},
                              {"id": "0", "value": 2, "rewardType": "Life"},
                              {"id": "blast", "value": 3600, "rewardType": "InfiniteItem"}])"));

    _now += Day;
    // One that the service never issued is answered as done, so that the game stops asking.
    EXPECT_EQ(Discharge(id + ",charge-999"), id + ",charge-999");
    EXPECT_EQ(GetCharges("u1")[0].at("discharged"), "2026-01-06T12:00:00Z");

    _now += Day;
    EXPECT_EQ(Discharge(id), id);
    EXPECT_EQ(GetCharges("u1")[0].at("discharged"), "2026-01-06T12:00:00Z");
    // Anyone may mark a charge by its id, so another's id can't be told from one's own: "charge-2" was u2's.
    Discharge("charge-1,charge-2,charge-3");
    EXPECT_EQ(GetCharges("u2")[0].at("discharged"), "");
    EXPECT_TRUE(GetCharges("nobody").empty());
}

// A charge holds only what the game would grant: what it names is in the design data, and an unlimited time of any kind
// lasts no more than 366 days.
TEST_F(ExchangeTest, AChargeNamesWhatTheDesignDataHasWithinTheGamesBounds) {
    const std::string year = std::to_string(366 * 24 * 3600), pastAYear = std::to_string(366 * 24 * 3600 + 1);
    struct Case {
        std::string rewards;
        bool kept;
    };
    std::vector<Case> cases = {
        {"Item=ruby=100000000", true},
        // A count below 0 takes the item back, as far as the bound.
        {"Item=ruby=-100000000", true},
        {"Item=ruby=-100000001", false},
        {"Life=0=-1", false},
        {"PuzzlePiece=0=-1", false},
        {"Item=nosuchitem=7", false},
        {"Item==5", false},
        {"Item=../../x=5", false},
        {"UnlockCollection=collection_1=1", true},
        {"UnlockCollection=no_collection=1", false},
        {"PremiumAvatar=no_avatar=1", false},
        // Rubies are counted, never unlimited.
        {"InfiniteItem=ruby=60", false},
        {"InfiniteItem=nosuchitem=60", false},
    };
    for (const char* kind :
         {"InfiniteLives=0", "InfiniteItem=live", "InfiniteItem=hummer", "InfiniteItem=bomb", "InfiniteItem=color",
          "InfiniteItem=glove", "InfiniteItem=blast", "InfiniteItem=star", "InfiniteItem=lightning", "InfiniteItem=cat",
          "InfiniteItem=dog", "InfiniteItem=parrot", "InfiniteItem=monkey"}) {
        cases.push_back({std::string(kind) + "=" + year, true});
        cases.push_back({std::string(kind) + "=" + pastAYear, false});
    }
    for (const Case& check : cases) {
        SCOPED_TRACE(check.rewards);
        if (check.kept)
            EXPECT_NO_THROW(AddCharge(_folder / "data", "u1", check.rewards));
        else
            EXPECT_THROW(AddCharge(_folder / "data", "u1", "Item=ruby=5," + check.rewards), std::invalid_argument);
    }
    EXPECT_EQ(GetCharges("u1").size(), static_cast<std::size_t>(std::ranges::count(cases, true, &Case::kept)));
}

// A save past the bounds would be refused whole by the game when it is handed back: it is neither kept nor queued.
TEST_F(ExchangeTest, ASavePastTheGamesBoundsIsRefused) {
    const int64_t now = Start / 1000, year = 366LL * 24 * 3600;
    const auto save = [](const std::string& items) {
        return R"({"UserID": "u1", "Items": {"States": [)" + items + "]}}";
    };
    const std::string honest = save(R"({"Id": "ruby", "Count": 100000000, "InfiniteTimeEnd": 0},)"
                                    R"({"Id": "blast", "Count": 0, "InfiniteTimeEnd": )" +
                                    std::to_string(now + year) + "}");
    EXPECT_EQ(Exchange("u1", 0, honest).at("code"), 0);
    // The airship that the choice offers, and a collection only looked up: a locked entry that holds nothing.
    const std::pair<const char*, std::string> possible[] = {
        {"u2", R"({"OffersState": {"AvailablePremiumAirships": ["premium_crown"]}})"},
        {"u3", R"({"CollectionsState": {"States": [{"Id": "collection_99", "Unlocked": false},)"
               R"( {"Id": "season_lights", "Unlocked": true, "CollectedTimes": 3}]}})"},
        // A grant of the design data's, and one that the service marked done, which is granted no more.
        {"u4",
         R"({"ChargesState": {"Charges": [{"Id": "c", "Status": 0, "Rewards": [{"Type": 8, "Id": "set_2",)"
         R"( "Count": 1}, {"Type": 9, "Id": "10", "Count": 1}]}, {"Id": "d", "Status": 2, "Rewards": [{"Type": 8,)"
         R"( "Id": "collection_99", "Count": 1}]}]}})"},
        // A grant that takes items back.
        {"u5", R"({"ChargesState": {"Charges": [{"Id": "c", "Status": 0, "Rewards": [{"Type": "Item", "Id": "ruby",)"
               R"( "Count": -100000000}]}]}})"}};
    for (const auto& [user, progress] : possible) EXPECT_EQ(Exchange(user, 0, progress).at("code"), 0) << progress;
    for (const std::string& broken :
         {save(R"({"Id": "ruby", "Count": 100000001})"), save(R"({"Id": "ruby", "Count": -1})"),
          save(R"({"Id": "blast", "InfiniteTimeEnd": )" + std::to_string(now + year + 1) + "}"),
          std::string(R"({"LivesState": {"_infinityLivesTimeEnd": 9223372036854775807}})"),
          std::string(R"({"OffersState": {"_offers": [{"Id": "news"}]}, "LivesState": {"_infinityLivesTimeEnd": -1}})"),
          std::string(R"({"CollectionsState": {"States": [{"Id": "c", "CollectedTimes": 100000001}]}})"),
          // The design data has no such collection, and the choice of airships no such airship.
          std::string(R"({"CollectionsState": {"States": [{"Id": "collection_99", "Unlocked": true}]}})"),
          std::string(R"({"CollectionsState": {"States": [{"Id": "collection_99", "CollectedTimes": 1}]}})"),
          std::string(R"({"OffersState": {"AvailablePremiumAirships": ["premium_crown", "premium_gold"]}})"),
          std::string(R"({"OffersState": {"AvailablePremiumAirships": "premium_airship_crown"}})"),
          std::string(R"({"ChargesState": {"Charges": [{"Id": "c", "Status": 0, "Rewards": [{"Type": 8, )"
                      R"("Id": "collection_99", "Count": 1}]}]}})"),
          std::string(R"({"ChargesState": {"Charges": [{"Id": "c", "Rewards": [{"Type": "PremiumAvatar", )"
                      R"("Id": "fox", "Count": 1}]}]}})"),
          R"({"ClansState": {"LastClanActivity": )" + std::to_string((now + year) * 1000 + 1) + "}}",
          std::string(R"({"ChargesState": {"Charges": [{"Id": "c", "Rewards": [{"Type": 1, "Id": "ruby", )"
                      R"("Count": 2147483647}]}]}})"),
          std::string(R"({"ChargesState": {"Charges": [{"Id": "c", "Rewards": [{"Type": 1, "Id": "ruby", )"
                      R"("Count": -100000001}]}]}})"),
          std::string(R"({"ChargesState": {"Charges": [{"Id": "c", "Rewards": [{"Type": 2, "Id": "0", )"
                      R"("Count": -1}]}]}})")}) {
        SCOPED_TRACE(broken);
        Exchange("u1", 1, broken, 400);
        EXPECT_THROW(QueueRestore(_folder / "data", "u1", broken, [this] { return _now.load(); }),
                     std::invalid_argument);
    }
    EXPECT_EQ(Rows("SELECT progress FROM saves").at(0).at(0), DbValue(honest));
    EXPECT_TRUE(Rows("SELECT * FROM restores").empty());
}

// The game may play a design data that the content folder publishes in place of the shipped one: the collections of
// either are the game's.
TEST_F(ExchangeTest, ACollectionOfAPublishedDesignDataIsTheGames) {
    const std::string save = R"({"CollectionsState": {"States": [{"Id": "collection_77", "Unlocked": true}]}})";
    Exchange("u1", 0, save, 400);
    WriteFile("content/gamedata/50.24.0_gd", R"({"CollectionTemplates": [{"Id": "collection_77"}]})");
    EXPECT_EQ(Exchange("u1", 0, save).at("code"), 0);
}

TEST_F(ExchangeTest, RefusesMalformedChargesAndRequests) {
    for (const char* rewards :
         {"ruby=50", "Gold=ruby=5", "Item=ruby=many", "Item=ruby=5x", "Item=ruby=-100000001",
          "Item=ruby=50,Life=0=-1000", "Item=ruby=100000001", "InfiniteLives=0=2147483647", "InfiniteItem=blast=-60"})
        EXPECT_THROW(AddCharge(_folder / "data", "u1", rewards), std::invalid_argument) << rewards;
    EXPECT_THROW(AddCharge(_folder / "data", "", "Item=ruby=5"), std::invalid_argument);

    for (const char* query :
         {"/saves/charger?method=get-all&stateID=u1", "/saves/charger?method=get-all&stateID=u1&vendorID=u2",
          "/saves/charger?method=discharge", "/saves/charger?method=discharge&charges=,", "/saves/charger?method=grant",
          "/saves/charger"}) {
        const auto reply = Client().Get(query);
        EXPECT_EQ(reply->status, 400) << query;
        EXPECT_FALSE(Json::parse(reply->body).at("_error").get<std::string>().empty()) << query;
    }
}

}  // namespace
}  // namespace Kavro::Services

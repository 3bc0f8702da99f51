// Each format that the services keep and later hand to a game has a ceiling in bytes as a whole, counted as the
// services write it: a value of exactly that many bytes, sent as the game sends it, is kept whole, and one byte more is
// refused and keeps nothing.

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

#include "ServicesFixture.h"
#include "core/StoredFormats.h"
#include "services/Endpoints.h"

namespace Kavro::Services {
namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

class FormatCeilingsTest : public ServicesTest {
protected:
    std::optional<std::string> KeptText(const std::string& sql, const std::string& user) const {
        const auto rows = Rows(sql + " = '" + user + "'");
        if (rows.empty()) return std::nullopt;
        return Text(rows[0][0]);
    }

    httplib::Result Clan(const std::string& method, const std::string& user, const Json& body) const {
        return Client().Post("/clans/" + method + "?user=" + user + "&v=1&version=1.0&velqor=true", body.dump(),
                             "application/json");
    }
};

// A text that takes exactly `bytes` bytes as JSON writes it, quotes included, in at most `points` code points: control
// characters (six bytes each as JSON writes them), then letters.
std::string Filler(int64_t bytes, int64_t points) {
    const int64_t inside = bytes - 2;
    int64_t wide = std::min(points, inside / 6);
    while (wide > 0 && wide + (inside - 6 * wide) > points) --wide;
    std::string text(static_cast<std::size_t>(wide), '\x01');
    text.append(static_cast<std::size_t>(inside - 6 * wide), 'a');
    EXPECT_LE(static_cast<int64_t>(text.size()), points) << "no text of " << bytes << " bytes fits";
    return text;
}

int64_t Written(const auto& json) {
    return static_cast<int64_t>(JsonText(json).size());
}

// A format kept by the services, and the request of the game that hands it to them.
struct Stored {
    const char* Name;
    std::span<const StoredFormats::Field> Format;
    // The value that takes exactly `bytes` bytes as the services count it, as the game would send it.
    std::function<std::string(int64_t bytes)> Make;
    // Sends it for `user`; false when the services refused it.
    std::function<bool(const std::string& user, const std::string& value)> Send;
    // What the services keep of `user`'s value, as they count it; nothing when they keep none.
    std::function<std::optional<std::string>(const std::string& user)> Kept;
};

TEST_F(FormatCeilingsTest, AValueAtItsCeilingIsKeptWholeAndOneBytePastIsRefused) {
    // What the services answered last, shown when a value is refused that should be kept.
    std::string refusal;
    const auto answered = [&refusal](const httplib::Result& reply) {
        EXPECT_TRUE(reply) << "no answer";
        if (!reply) return false;
        EXPECT_TRUE(reply->status == 200 || reply->status == 400) << reply->status << " " << reply->body.substr(0, 200);
        refusal = reply->body.substr(0, 300);
        return reply->status == 200;
    };
    // A save of the exchange or of the web variant: a JSON object whose note fills it up.
    const auto save = [](int64_t bytes) {
        std::string text = R"({"UserID": "p", "Note": ")";
        text.append(static_cast<std::size_t>(bytes) - text.size() - 2, 'x');
        return text + "\"}";
    };
    const Stored formats[] = {
        {"a save of the exchange", StoredFormats::Progress, save,
         [&](const std::string& user, const std::string& value) {
             const std::string body = ToBase64(value);
             const std::string signature = SaviourSign('4', "0" + user + user + body);
             return answered(
                 Client().Post("/saves/saviour?vendorID=" + user + "&stateID=" + user + "&saveID=0&s=" + signature,
                               body, "text/plain"));
         },
         [&](const std::string& user) { return KeptText("SELECT progress FROM saves WHERE user_id", user); }},
        {"the web variant's progress", StoredFormats::Progress, save,
         [&](const std::string& user, const std::string& value) {
             const std::string body = ToBase64(value);
             return answered(
                 Client().Post("/progress?userID=" + user + "&s=" + SaviourSign('3', user + body), body, "text/plain"));
         },
         [&](const std::string& user) -> std::optional<std::string> {
             const auto data = KeptText("SELECT data FROM remote_progress WHERE user_id", user);
             return data ? FromBase64(*data) : std::nullopt;
         }},
        {"the sync record", StoredFormats::SyncRecord,
         [](int64_t bytes) {
             // A first report as whole as the record that it makes (the merge adds the numbers and the flag that it
             // always keeps), of passes of 4,096 characters each, the last one shorter, so that the record takes
             // `bytes`.
             Ordered record{
                 {"battlePasses", Ordered::object()}, {"lastAssignedLevel", 0}, {"lastVisitActionDate", 0},
                 {"lastAssignedSagaLoopLevelID", 0},  {"sagaLoopsFinished", 0}, {"collectionsTutorialPassed", false}};
             for (int i = 0;; ++i) {
                 Ordered& pass = record["battlePasses"]["p" + std::to_string(1000 + i)];
                 pass = {{"takenRewards", ""}};
                 const int64_t left = bytes - Written(record);
                 pass["takenRewards"] = std::string(static_cast<std::size_t>(std::min<int64_t>(left, 4096)), 'r');
                 if (left <= 4096) return JsonText(record);
             }
         },
         [&](const std::string& user, const std::string& value) {
             return answered(Client().Post("/sync", httplib::Params{{"userId", user},
                                                                    {"data", value},
                                                                    {"from", "device-a"},
                                                                    {"mobileClientVersion", "50.24.0"},
                                                                    {"appName", "harrowmire"},
                                                                    {"r", "1"}}));
         },
         [&](const std::string& user) {
             return KeptText("SELECT record FROM older_client_records WHERE sync_id", user);
         }},
        {"a clan profile", StoredFormats::ClanProfile,
         [](int64_t bytes) {
             Json profile{{"avatar", ""}, {"level", 40}, {"locale", "en"}, {"name", "Wren"}};
             profile["avatar"] = Filler(bytes - Written(profile) + 2, 2048);
             return JsonText(profile);
         },
         [&](const std::string& user, const std::string& value) {
             const auto reply = Clan("profile/edit", user, Json::parse(value));
             return answered(reply) && !Json::parse(reply->body)["response"].contains("error");
         },
         [&](const std::string& user) -> std::optional<std::string> {
             const auto rows = Rows("SELECT avatar, level, locale, name FROM clan_profiles WHERE profile_id = '" +
                                    user + "' AND avatar != ''");
             if (rows.empty()) return std::nullopt;
             return JsonText(Json{{"avatar", Text(rows[0][0])},
                                  {"level", Integer(rows[0][1])},
                                  {"locale", Text(rows[0][2])},
                                  {"name", Text(rows[0][3])}});
         }},
        {"a board row", StoredFormats::BoardRow,
         [](int64_t bytes) {
             // At the most that its score may come to, as the row is counted.
             Ordered row{{"name", "Wren"}, {"photoURL", ""}, {"avatarID", "3"}, {"score", 100'000'000}};
             row["photoURL"] = Filler(bytes - Written(row) + 2, 2048);
             return JsonText(row);
         },
         [&](const std::string& user, const std::string& value) {
             const Json row = Json::parse(value);
             return answered(Client().Get("/leaderboards",
                                          httplib::Params{{"method", "insertScore"},
                                                          {"userID", user},
                                                          {"offerID", "colors_1"},
                                                          {"league", "0"},
                                                          {"score", "100000000"},
                                                          {"name", row["name"]},
                                                          {"photoURL", row["photoURL"]},
                                                          {"avatarID", row["avatarID"]}},
                                          httplib::Headers{}));
         },
         [&](const std::string& user) -> std::optional<std::string> {
             const auto rows = Rows(
                 "SELECT name, photo_url, avatar_id, score FROM leaderboard_players WHERE user_id = '" + user + "'");
             if (rows.empty()) return std::nullopt;
             return JsonText(Ordered{{"name", Text(rows[0][0])},
                                     {"photoURL", Text(rows[0][1])},
                                     {"avatarID", Text(rows[0][2])},
                                     {"score", Integer(rows[0][3])}});
         }},
    };
    for (const Stored& stored : formats) {
        SCOPED_TRACE(stored.Name);
        const int64_t ceiling = StoredFormats::MaxBytesOf(stored.Format);
        ASSERT_GT(ceiling, 0);
        const std::string atCeiling = stored.Make(ceiling), pastIt = stored.Make(ceiling + 1);
        ASSERT_EQ(static_cast<int64_t>(atCeiling.size()), ceiling);
        ASSERT_EQ(static_cast<int64_t>(pastIt.size()), ceiling + 1);

        EXPECT_TRUE(stored.Send("at-ceiling", atCeiling)) << refusal;
        const std::optional<std::string> kept = stored.Kept("at-ceiling");
        EXPECT_TRUE(kept == atCeiling) << "not kept whole: " << (kept ? std::to_string(kept->size()) : "none");
        EXPECT_FALSE(stored.Send("past-it", pastIt));
        const std::optional<std::string> keptPast = stored.Kept("past-it");
        EXPECT_FALSE(keptPast) << "kept past its ceiling, " << keptPast->size() << " bytes";
    }
}

// Of the formats whose ceiling no value within their fields' bounds can reach, the largest value that the game may
// send is kept whole.
TEST_F(FormatCeilingsTest, TheLargestClanAndMessageAreKeptWholeWithinTheirCeilings) {
    const auto ok = [](const httplib::Result& reply) {
        ASSERT_TRUE(reply && reply->status == 200) << (reply ? reply->body : "no answer");
        ASSERT_EQ(reply->body.find("\"error\""), std::string::npos) << reply->body;
    };
    // A clan: each text at its length, of characters that JSON writes in six bytes, each number at its most.
    const std::string name(14, '\x02'), description(60, '\x01');
    ok(Clan("profile/edit", "lead", {{"name", "Lead"}, {"level", 40}}));
    const Json clan{{"name", name},
                    {"description", description},
                    {"logo", 100'000'000},
                    {"min_level", 100'000'000},
                    {"is_private", true}};
    EXPECT_LT(Written(clan), StoredFormats::MaxBytesOf(StoredFormats::Clan));
    ok(Clan("community/create", "lead", clan));
    const auto kept = Rows("SELECT name, description, logo, min_level, is_private FROM clans WHERE owner = 'lead'");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Text(kept[0][0]), name);
    EXPECT_EQ(Text(kept[0][1]), description);
    EXPECT_EQ(Integer(kept[0][2]), 100'000'000);
    EXPECT_EQ(Integer(kept[0][3]), 100'000'000);

    // A message: its ids at their length, and its text one of the two that a message may have.
    const std::string from(128, '\x01'), to(128, '\x03');
    const Ordered message{{"id", from}, {"targetUserId", to}, {"messageText", "viral.ask.lives.request"}};
    EXPECT_LT(Written(message), StoredFormats::MaxBytesOf(StoredFormats::Message));
    ok(Client().Post("/messages/adapters/messaging", httplib::Params{{"method", "sendMessage"},
                                                                     {"id", from},
                                                                     {"targetUserId", to},
                                                                     {"messageType", "1"},
                                                                     {"messageText", "viral.ask.lives.request"}}));
    const auto sent = Rows("SELECT from_user, to_user, text FROM messages");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Text(sent[0][0]), from);
    EXPECT_EQ(Text(sent[0][1]), to);
    EXPECT_EQ(Text(sent[0][2]), "viral.ask.lives.request");
}

}  // namespace
}  // namespace Kavro::Services

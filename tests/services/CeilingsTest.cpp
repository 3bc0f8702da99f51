// Each player's rows in the tables that grow with what is sent stop at a ceiling, the newest staying: one request past
// it, as the game sends it, drops exactly the oldest row of that player and nobody else's.

#include <nlohmann/json.hpp>

#include <functional>

#include "ServicesFixture.h"
#include "services/Endpoints.h"

namespace Kavro::Services {
namespace {

using Json = nlohmann::json;

class CeilingsTest : public ServicesTest {
protected:
    int64_t Count(const std::string& sql, std::initializer_list<DbValue> values = {}) const {
        Database db(_folder / "data" / LocalServices::DatabaseFileName);
        return Integer(db.Query(sql, values).at(0).at(0));
    }

    httplib::Result Clan(const std::string& method, const std::string& user, const Json& body) const {
        return Client().Post("/clans/" + method + "?user=" + user + "&v=1&version=1.0&velqor=true", body.dump(),
                             "application/json");
    }
};

// One of a player's tables: where it names its owner, and what marks the row of it filled first.
struct Kept {
    const char* Table;
    const char* Owner;
    const char* Marked;
    const char* Newest;
};

struct Ceiling {
    const char* Name;
    int64_t Most;
    std::vector<Kept> Tables;
    // Fills `rows` rows of `owner` in each table straight into the database, the first of them marked.
    std::function<void(Database&, const std::string& owner, int64_t rows)> Fill;
    // Adds one row of `owner` to each table (its newest), by the request that the game sends.
    std::function<void(const std::string& owner)> Send;
};

// Each player's numbered text for the i-th row: the first is "first".
std::string Nth(const char* prefix, int64_t i) {
    return i == 0 ? std::string("first") : prefix + std::to_string(i);
}

TEST_F(CeilingsTest, OneRowPastAPlayersCeilingDropsOnlyThatPlayersOldest) {
    const auto ok = [](const httplib::Result& reply) {
        ASSERT_TRUE(reply && reply->status == 200) << (reply ? reply->body : "no answer");
        ASSERT_EQ(reply->body.find("\"error\""), std::string::npos) << reply->body;
    };
    const Ceiling ceilings[] = {
        {"web purchases",
         1000,
         {{"web_payments", "user_id", "request_id = 'first'", "request_id = 'new'"}},
         [](Database& db, const std::string& owner, int64_t rows) {
             for (int64_t i = 0; i < rows; ++i)
                 db.Run("INSERT INTO web_payments (user_id, request_id, record, received_at) VALUES (?, ?, '{}', 0)",
                        {owner, Nth("p", i)});
         },
         [&](const std::string& owner) {
             ok(Client().Get("/billing/leaveMessage?data=" + ToBase64(R"({"requestID": "new", "sum": 1})") +
                             "&uid=" + owner));
         }},
        {"chat reports",
         100,
         {{"clan_reports", "profile_id", "message = 'first'", "message = 'new'"}},
         [](Database& db, const std::string& owner, int64_t rows) {
             for (int64_t i = 0; i < rows; ++i)
                 db.Run("INSERT INTO clan_reports (reported_at, profile_id, message) VALUES (0, ?, ?)",
                        {owner, Nth("m", i)});
         },
         [&](const std::string& owner) {
             ok(Clan("chat/report", owner, {{"message", "new"}}));
         }},
        {"sync reports and numbers",
         10'000,
         {{"older_client_reports", "sync_id", "request_id = 'first'", "request_id = 'new'"},
          {"older_client_numbers", "sync_id", "request_id = 'first'", "request_id = 'new'"}},
         [](Database& db, const std::string& owner, int64_t rows) {
             for (int64_t i = 0; i < rows; ++i) {
                 db.Run(
                     "INSERT INTO older_client_reports (app_name, sync_id, from_user, client_version, request_id, "
                     "materials, counted, data, reply, received_at) VALUES ('harrowmire', ?, 'device-a', "
                     "'50.24.0', ?, '{}', '{}', '{}', '{}', 0)",
                     {owner, Nth("r", i)});
                 db.Run(
                     "INSERT INTO older_client_numbers (app_name, sync_id, from_user, request_id, sends, materials) "
                     "VALUES ('harrowmire', ?, 'device-a', ?, 1, '{}')",
                     {owner, Nth("r", i)});
             }
         },
         [&](const std::string& owner) {
             ok(Client().Post("/sync", httplib::Params{{"userId", owner},
                                                       {"data", "{}"},
                                                       {"from", "device-a"},
                                                       {"mobileClientVersion", "50.24.0"},
                                                       {"appName", "harrowmire"},
                                                       {"r", "new"}}));
         }},
    };
    // Both players are members of a seeded clan, so that each may report its chat.
    for (const char* player : {"ana", "bob"}) {
        ok(Clan("profile/edit", player, {{"name", player}, {"level", 45}}));
        ok(Clan("community/join", player, {{"community", "clan-reedwater"}}));
    }
    for (const Ceiling& ceiling : ceilings) {
        SCOPED_TRACE(ceiling.Name);
        {
            Database db(_folder / "data" / LocalServices::DatabaseFileName);
            db.Transaction([&] {
                ceiling.Fill(db, "ana", ceiling.Most);
                ceiling.Fill(db, "bob", ceiling.Most);
            });
        }
        ceiling.Send("ana");
        for (const Kept& kept : ceiling.Tables) {
            SCOPED_TRACE(kept.Table);
            const std::string ofOwner =
                std::string("SELECT count(*) FROM ") + kept.Table + " WHERE " + kept.Owner + " = ?";
            EXPECT_EQ(Count(ofOwner, {std::string("ana")}), ceiling.Most);
            EXPECT_EQ(Count(ofOwner + " AND " + kept.Marked, {std::string("ana")}), 0) << "the oldest stayed";
            EXPECT_EQ(Count(ofOwner + " AND " + kept.Newest, {std::string("ana")}), 1) << "the newest went";
            EXPECT_EQ(Count(ofOwner, {std::string("bob")}), ceiling.Most) << "another player's rows went";
            EXPECT_EQ(Count(ofOwner + " AND " + kept.Marked, {std::string("bob")}), 1);
        }
    }
}

}  // namespace
}  // namespace Kavro::Services

// What the game reports is kept as it came; and a kill of the services loses no row that they had committed.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <thread>

#include "ServicesFixture.h"

namespace Kavro::Services {
namespace {

using Json = nlohmann::ordered_json;

httplib::Params Batch(const std::string& batch) {
    return {{"appName", "qlvu"}, {"socialId", "device"}, {"socialNetwork", "an"}, {"batchParams", batch}, {"r", "1"}};
}

using CollectorsTest = ServicesTest;

TEST_F(CollectorsTest, KeepsEachRecordOfAnAnalyticsBatchWithItsParametersInOrder) {
    const auto reply = Client().Post(
        "/analytics/qlvu/user",
        Batch("minute=5#is#user_id=abc#is#timestamp=#is#table=minuteEvent#is#kvt_a_id=100#os#os=linux#is#table=users"));
    ASSERT_EQ(reply->status, 200) << reply->body;

    const auto rows = Rows("SELECT received_at, event, params FROM analytics ORDER BY row_id");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Integer(rows[0][0]), Start);
    EXPECT_EQ(Text(rows[0][1]), "minuteEvent");
    EXPECT_EQ(Text(rows[0][2]),
              R"({"minute":"5","user_id":"abc","timestamp":"","table":"minuteEvent","kvt_a_id":"100"})");
    EXPECT_EQ(Text(rows[1][1]), "users");
}

// A batch sent again, since its answer was not taken, adds only the records that it did not hold before.
TEST_F(CollectorsTest, KeepsARecordSentAgainOnce) {
    const std::string first = "table=endSession#is#kvt_s_id=3#is#kvt_a_id=41";
    const std::string second = "table=startSession#is#kvt_s_id=4#is#kvt_a_id=42";
    ASSERT_EQ(Client().Post("/analytics/qlvu/user", Batch(first))->status, 200);
    ASSERT_EQ(Client().Post("/analytics/qlvu/user", Batch(first + "#os#" + second))->status, 200);
    // The same stamp on another record, as after a lost cache, is another record; unstamped records are all kept.
    ASSERT_EQ(Client()
                  .Post("/analytics/qlvu/user", Batch("table=endSession#is#kvt_s_id=5#is#kvt_a_id=41#os#"
                                                      "table=users#is#os=linux#os#table=users#is#os=linux"))
                  ->status,
              200);

    const auto rows = Rows("SELECT event, params FROM analytics ORDER BY row_id");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(Text(rows[0][0]), "endSession");
    EXPECT_EQ(Text(rows[1][0]), "startSession");
    EXPECT_EQ(Text(rows[2][1]), R"({"table":"endSession","kvt_s_id":"5","kvt_a_id":"41"})");
    EXPECT_EQ(Text(rows[4][0]), "users");
}

TEST_F(CollectorsTest, KeepsABatchOfAnyLength) {
    std::string batch;
    for (int record = 0; record < 500; ++record)
        batch += (record ? "#os#" : "") + std::string("text=a b&c#is#table=e") + std::to_string(record);
    ASSERT_EQ(Client().Post("/analytics/qlvu/user", Batch(batch))->status, 200);

    const auto rows = Rows("SELECT event, params FROM analytics ORDER BY row_id");
    ASSERT_EQ(rows.size(), 500u);
    EXPECT_EQ(Text(rows[499][0]), "e499");
    EXPECT_EQ(Text(rows[0][1]), R"({"text":"a b&c","table":"e0"})");
}

TEST_F(CollectorsTest, KeepsALogPackAsItCame) {
    const std::string pack = R"({"userID":"d","gameID":"qlvu","indexID":1,"log":"[a][r]boom","data":[]})";
    const auto reply = Client().Post("/logs/collector", "[" + pack + "]", "application/json");
    ASSERT_EQ(reply->status, 200) << reply->body;

    const auto rows = Rows("SELECT received_at, pack FROM logs");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0][1]), pack);
}

TEST_F(CollectorsTest, RefusesMalformedReportsAndKeepsNoneOfThem) {
    for (const char* batch : {"", "minute=5", "table=a#os#novalue", "=x#is#table=a"}) {
        const auto reply = Client().Post("/analytics/qlvu/user", Batch(batch));
        EXPECT_EQ(reply->status, 400) << batch;
        EXPECT_FALSE(Json::parse(reply->body).at("_error").get<std::string>().empty());
    }
    EXPECT_EQ(Client().Post("/analytics/qlvu/user", httplib::Params{{"appName", "qlvu"}})->status, 400);

    for (const char* body : {"", "{}", "[]", "[1]", "[{\"a\": 1}", "\xff\xfe"})
        EXPECT_EQ(Client().Post("/logs/collector", body, "application/json")->status, 400) << body;

    EXPECT_TRUE(Rows("SELECT * FROM analytics").empty());
    EXPECT_TRUE(Rows("SELECT * FROM logs").empty());
}

// A connection kept open past its reply would hold the stop for the second that the services wait for its next
// request; the bound leaves room for a loaded machine, where a sanitized stop took 0.6 s.
TEST_F(CollectorsTest, StopsAtOnceThoughAClientKeepsItsConnectionOpen) {
    httplib::Client client("127.0.0.1", _services->Port());
    client.set_keep_alive(true);
    ASSERT_EQ(client.Get("/")->status, 200);

    const auto start = std::chrono::steady_clock::now();
    _services->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

TEST(ServicesKillTest, RowsCommittedBeforeAKillSurviveIt) {
    const auto folder = std::filesystem::temp_directory_path() / ("services-kill-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LocalServices services({.DataDir = folder, .ContentDir = folder, .CalendarFile = folder / "none", .Port = 0});
        services.Start();
        const int port = services.Port();
        if (write(pipeEnds[1], &port, sizeof port) != sizeof port) _exit(1);
        pause();
        _exit(0);
    }
    // A child that ends before it tells its port closes the pipe, and the read ends with it.
    close(pipeEnds[1]);
    int port = 0;
    ASSERT_EQ(read(pipeEnds[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));

    // Four writers; each counts the batches that the services said they had kept.
    std::atomic<int> kept = 0;
    std::atomic<bool> killed = false;
    std::vector<std::thread> writers;
    for (int writer = 0; writer < 4; ++writer) {
        writers.emplace_back([&, writer] {
            httplib::Client client("127.0.0.1", port);
            for (int batch = 0; !killed; ++batch) {
                const std::string text = "n=" + std::to_string(batch) + "#is#w=" + std::to_string(writer) +
                                         "#is#table=a#os#n=" + std::to_string(batch) + "#is#table=b";
                const auto reply = client.Post("/analytics/qlvu/user", Batch(text));
                if (reply && reply->status == 200) kept += 2;
            }
        });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (kept < 400 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    kill(child, SIGKILL);
    const int keptBeforeKill = kept;
    EXPECT_GE(keptBeforeKill, 400);
    killed = true;
    for (auto& writer : writers) writer.join();
    waitpid(child, nullptr, 0);

    Database db(folder / LocalServices::DatabaseFileName);
    EXPECT_EQ(Text(db.Query("PRAGMA integrity_check").at(0).at(0)), "ok");
    const int64_t rows = Integer(db.Query("SELECT COUNT(*) FROM analytics").at(0).at(0));
    EXPECT_GE(rows, keptBeforeKill);
    EXPECT_GE(rows, kept.load());
    // A batch is kept whole or not at all.
    EXPECT_EQ(rows % 2, 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Kavro::Services

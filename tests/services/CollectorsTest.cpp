// What the game reports is kept as it came; and a kill of the services loses no row that they had committed.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <thread>

#include "ServicesFixture.h"
#include "support/WallClock.h"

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

// A record's value, a record and a log pack are each kept within a bound in bytes, counted as the services keep them;
// one past it is refused with what came with it. (A record of 15,000,000 bytes was taken.)
TEST_F(CollectorsTest, EachRecordAndPackIsKeptWithinItsBound) {
    // A record of the event "e" whose kept text is `bytes` long, in values of at most 16 KiB.
    const auto record = [](std::size_t bytes) {
        Json params = {{"table", "e"}};
        std::string batch = "table=e";
        for (int key = 0; params.dump().size() < bytes; ++key) {
            const std::string name = "v" + std::to_string(key);
            params[name] = "";
            const std::size_t room = bytes - params.dump().size();
            params[name] = std::string(std::min<std::size_t>(room, 16 << 10), 'x');
            batch += "#is#" + name + "=" + params[name].get<std::string>();
        }
        return batch;
    };
    const auto pack = [](std::size_t bytes) { return R"({"log":")" + std::string(bytes - 10, 'x') + "\"}"; };
    const struct {
        const char* Case;
        std::string Path, Body, Type;
        int Status;
    } cases[] = {
        {"a value at its bound", "/analytics/qlvu/user", "table=e#is#v=" + std::string(16 << 10, 'x'), "", 200},
        {"a value one past", "/analytics/qlvu/user", "table=e#is#v=" + std::string((16 << 10) + 1, 'x'), "", 400},
        {"the value that was taken", "/analytics/qlvu/user", "table=e#is#v=" + std::string(15'000'000, 'x'), "", 400},
        {"a record at its bound", "/analytics/qlvu/user", record(64 << 10), "", 200},
        {"a record one past", "/analytics/qlvu/user", record((64 << 10) + 1), "", 400},
        {"a pack at its bound", "/logs/collector", "[" + pack(4 << 20) + "]", "application/json", 200},
        {"a pack one past", "/logs/collector", "[" + pack((4 << 20) + 1) + "]", "application/json", 400},
    };
    int64_t kept = 0;
    for (const auto& [what, path, body, type, status] : cases) {
        const auto reply =
            type.empty() ? Client().Post(path, Batch("table=ok#os#" + body)) : Client().Post(path, body, type);
        ASSERT_TRUE(reply) << what;
        EXPECT_EQ(reply->status, status) << what << ": " << reply->body.substr(0, 200);
        // A refused post keeps nothing, not even the records before the one past its bound.
        kept += status == 200 ? (type.empty() ? 2 : 1) : 0;
        EXPECT_EQ(Integer(Rows("SELECT (SELECT count(*) FROM analytics) + (SELECT count(*) FROM logs)")[0][0]), kept)
            << what;
    }
    EXPECT_EQ(Integer(Rows("SELECT max(length(params)) FROM analytics")[0][0]), 64 << 10);
    EXPECT_EQ(Integer(Rows("SELECT max(length(pack)) FROM logs")[0][0]), 4 << 20);
}

// One record of 15,000,000 bytes, kept beside where a batch's records go, made every batch of 10,000 records take 73 s
// in its transaction, as each insert into the index over whole texts read it; four at once held an honest player's
// /sync past 60 s. Beside the largest record that the services take, four full batches at once are each kept in a
// moment, and the honest player asked every quarter second waits no more than 2 s.
TEST_F(CollectorsTest, FullBatchesBesideTheLargestRecordLeaveAnHonestPlayerWaitingLittle) {
    // A record that sorts after every record of the batches, the nearest to them the one that was taken first.
    const auto planted = [&](std::size_t value, int values, const std::string& name) {
        std::string batch = "n=" + name + "#is#table=e#is#kvt_a_id=planted";
        for (int key = 0; key < values; ++key) batch += "#is#v" + std::to_string(key) + "=" + std::string(value, 'x');
        httplib::Client client = Client();
        client.set_read_timeout(10);
        const auto reply = client.Post("/analytics/qlvu/user", Batch(batch));
        return reply ? reply->status : -1;
    };
    EXPECT_EQ(planted(15'000'000, 1, "z0"), 400);
    ASSERT_EQ(planted(16'000, 4, "z1"), 200);

    constexpr int Writers = 4;
    std::vector<double> took(Writers, 0);
    std::vector<int> statuses(Writers, -1);
    std::atomic<int> running = Writers;
    std::vector<std::thread> writers;
    for (int writer = 0; writer < Writers; ++writer) {
        writers.emplace_back([&, writer] {
            // Each record's text sorts after the one before and before the planted one, as "n" comes first.
            std::string batch;
            for (int i = 0; i < 10'000; ++i) {
                const std::string number = std::to_string(100'000 + i), name = std::to_string(writer) + "-" + number;
                batch += (i ? "#os#n=w" : "n=w") + name + "#is#table=e#is#kvt_a_id=w" + name;
            }
            httplib::Client client = Client();
            client.set_read_timeout(20);
            const auto start = std::chrono::steady_clock::now();
            const auto reply = client.Post("/analytics/qlvu/user", Batch(batch));
            took[writer] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            statuses[writer] = reply ? reply->status : -1;
            --running;
        });
    }
    double longest = 0;
    for (int asked = 0; running > 0 && asked < 200; ++asked) {
        const auto start = std::chrono::steady_clock::now();
        httplib::Client honest = Client();
        honest.set_read_timeout(5);
        const auto probe = honest.Get("/");
        const auto sync = honest.Post("/sync", httplib::Params{{"userId", "honest"},
                                                               {"data", "{}"},
                                                               {"from", "device"},
                                                               {"mobileClientVersion", "50.24.0"},
                                                               {"appName", "harrowmire"}});
        longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        EXPECT_TRUE(probe && probe->status == 200 && sync && sync->status == 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    for (std::thread& writer : writers) writer.join();
        // The sanitizers' checks make every request several times as slow: the bound is of the store's work, not of
        // them.
#ifdef __SANITIZE_ADDRESS__
    constexpr double Bound = 6.0;
#else
    constexpr double Bound = 2.0;
#endif
    EXPECT_LT(longest, Bound) << "the honest player waited " << longest << " s";
    for (int writer = 0; writer < Writers; ++writer) {
        EXPECT_EQ(statuses[writer], 200);
        // Each waits for those before it: four in all, in far less than the honest player's bound.
        EXPECT_LT(took[writer], Bound) << "a batch took " << took[writer] << " s";
    }
    EXPECT_EQ(Integer(Rows("SELECT count(*) FROM analytics")[0][0]), 1 + Writers * 10'000);
}

// A store of an earlier build indexed whole texts and kept records of any length: each record gets its digest, so
// that one sent again is still kept once; a record or a pack past its bound goes, and the index over whole texts
// with it.
TEST_F(CollectorsTest, AStoreOfAnEarlierBuildIsBroughtWithinTheBounds) {
    const std::string stamped = "table=endSession#is#kvt_s_id=3#is#kvt_a_id=41";
    ASSERT_EQ(Client().Post("/analytics/qlvu/user", Batch(stamped + "#os#table=users#is#os=linux"))->status, 200);
    ASSERT_EQ(Client().Post("/logs/collector", R"([{"log":"kept"}])", "application/json")->status, 200);
    _services->Stop();
    {
        Database db(_folder / "data" / LocalServices::DatabaseFileName);
        db.Execute(
            "DROP INDEX analytics_digest; ALTER TABLE analytics DROP COLUMN digest;"
            "CREATE INDEX analytics_params ON analytics (params)");
        db.Run("INSERT INTO analytics (received_at, event, params) VALUES (0, 'big', ?)",
               {R"({"table":"big","v":")" + std::string(15'000'000, 'x') + "\"}"});
        db.Run("INSERT INTO logs (received_at, pack) VALUES (0, ?)",
               {R"({"log":")" + std::string(5'000'000, 'x') + "\"}"});
    }
    _services->Start();

    ASSERT_EQ(Client().Post("/analytics/qlvu/user", Batch(stamped))->status, 200);
    const auto analytics = Rows("SELECT event FROM analytics ORDER BY row_id");
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_EQ(Text(analytics[0][0]), "endSession");
    EXPECT_EQ(Text(analytics[1][0]), "users");
    EXPECT_EQ(Text(Rows("SELECT group_concat(json_extract(pack, '$.log')) FROM logs")[0][0]), "kept");
    EXPECT_TRUE(Rows("SELECT 1 FROM sqlite_master WHERE name = 'analytics_params'").empty());
    const auto sizes = Rows("SELECT rows, bytes FROM kept_sizes WHERE store = 'analytics'");
    EXPECT_EQ(Integer(sizes[0][0]), 2);
    EXPECT_LT(Integer(sizes[0][1]), 200);
}

// The size of the services' folder, their file and its log of writes among it.
std::uintmax_t FolderBytes(const std::filesystem::path& folder) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) bytes += entry.file_size();
    return bytes;
}

// Where 40 log and analytics posts grew the data folder from 133 to 587 MB in 6 s: the oldest go, and the folder stays
// within its bound, whatever is sent.
TEST_F(CollectorsTest, LogsAndAnalyticsKeepTheNewestWithinTheirBound) {
    const std::string line(1 << 20, 'x');
    constexpr int RecordsAPost = 32;
    for (int post = 0; post < 48; ++post) {
        const std::string pack = R"({"indexID":)" + std::to_string(post) + R"(,"log":")" + line + R"("})";
        const auto logs = Client().Post("/logs/collector", "[" + pack + "," + pack + "]", "application/json");
        ASSERT_EQ(logs->status, 200) << logs->body;
        // Records near their bound, 2 MB in all, as a pack.
        std::string batch;
        for (int record = 0; record < RecordsAPost; ++record) {
            batch += (record ? "#os#n=" : "n=") + std::to_string(post) + "#is#table=a";
            for (int value = 0; value < 4; ++value)
                batch += "#is#v" + std::to_string(value) + "=" + line.substr(0, 16'000);
        }
        const auto analytics = Client().Post("/analytics/qlvu/user", Batch(batch));
        ASSERT_EQ(analytics->status, 200) << analytics->body;
    }
    const auto kept = [&](const char* sql) { return Integer(Rows(sql).at(0).at(0)); };
    EXPECT_LE(kept("SELECT sum(length(pack)) FROM logs"), 64 << 20);
    EXPECT_LE(kept("SELECT sum(length(params)) FROM analytics"), 64 << 20);
    // The newest are all there, the oldest gone.
    EXPECT_EQ(kept("SELECT count(*) FROM logs WHERE json_extract(pack, '$.indexID') = 47"), 2);
    EXPECT_EQ(kept("SELECT count(*) FROM logs WHERE json_extract(pack, '$.indexID') = 0"), 0);
    EXPECT_EQ(kept("SELECT count(*) FROM analytics WHERE json_extract(params, '$.n') = '47'"), RecordsAPost);
    EXPECT_EQ(kept("SELECT count(*) FROM analytics WHERE json_extract(params, '$.n') = '0'"), 0);
    // No more go than make room.
    EXPECT_GE(kept("SELECT count(*) FROM analytics"), 60);
    EXPECT_GE(kept("SELECT count(*) FROM logs"), 60);
    // Each store holds its bound, and the analytics' index a digest of each record.
    EXPECT_LT(FolderBytes(_folder / "data"), std::uintmax_t{300} << 20);

    // A store of an earlier build, which kept no count of its size, is counted when the services start.
    _services->Stop();
    {
        Database db(_folder / "data" / LocalServices::DatabaseFileName);
        db.Execute("DROP TABLE kept_sizes");
    }
    _services->Start();
    const int64_t oldest = kept("SELECT min(json_extract(pack, '$.indexID')) FROM logs");
    const std::string ofOldest =
        "SELECT count(*) FROM logs WHERE json_extract(pack, '$.indexID') = " + std::to_string(oldest);
    const int64_t packsOfOldest = kept(ofOldest.c_str());
    const auto logs =
        Client().Post("/logs/collector", "[{\"indexID\": 48, \"log\": \"" + line + "\"}]", "application/json");
    ASSERT_EQ(logs->status, 200);
    EXPECT_LE(kept("SELECT sum(length(pack)) FROM logs"), 64 << 20);
    EXPECT_LT(kept(ofOldest.c_str()), packsOfOldest);
}

// Past their ceiling the services refuse writes as on a full disk, answering the writer 413 and telling their own
// standard error why, and what they keep still reads.
TEST(ServicesFullDiskTest, PastTheirCeilingWritesFailWithTheDatabasesReason) {
    const auto folder = std::filesystem::temp_directory_path() / ("services-full-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    LocalServices services(
        {.DataDir = folder, .ContentDir = folder, .CalendarFile = folder / "none", .Port = 0, .MaxDataBytes = 2 << 20});
    services.Start();
    httplib::Client client("127.0.0.1", services.Port());

    testing::internal::CaptureStderr();
    int refused = 0;
    for (int post = 0; post < 40; ++post) {
        const std::string pack =
            R"({"indexID":)" + std::to_string(post) + R"(,"log":")" + std::string(100'000, 'x') + "\"}";
        const auto reply = client.Post("/logs/collector", "[" + pack + "," + pack + "]", "application/json");
        ASSERT_TRUE(reply);
        // The post that finds no room is told so; the file still serves everyone.
        if (reply->status == 413) ++refused;
        EXPECT_TRUE(reply->status == 200 || reply->status == 413) << reply->status;
    }
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_GT(refused, 0);
    EXPECT_NE(told.find("database or disk is full"), std::string::npos) << told;
    EXPECT_EQ(told.find("cannot rollback"), std::string::npos) << told;
    // What is kept still reads, and a post that fits is taken again.
    EXPECT_EQ(client.Get("/")->status, 200);
    services.Stop();
    {
        Database db(folder / LocalServices::DatabaseFileName);
        EXPECT_EQ(Text(db.Query("PRAGMA integrity_check").at(0).at(0)), "ok");
        EXPECT_GT(Integer(db.Query("SELECT count(*) FROM logs").at(0).at(0)), 0);
    }
    std::filesystem::remove_all(folder);
}

// A disk that fills: a file system whose writes fail, while `IsFull`, as a full disk's do. Every file that SQLite
// opens in the process goes through it.
struct FillingDisk {
    static inline std::atomic<bool> IsFull = false;
    static inline sqlite3_vfs* Real = nullptr;
    static inline sqlite3_vfs Vfs{};
    static inline sqlite3_io_methods Methods{};

    struct File {
        sqlite3_file Base;
        sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }

    static void Install() {
        if (Real) return;
        Real = sqlite3_vfs_find(nullptr);
        Vfs = *Real;
        Vfs.zName = "filling";
        Vfs.szOsFile = static_cast<int>(sizeof(File)) + Real->szOsFile;
        Vfs.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
            const int status = Real->xOpen(Real, name, Of(file)->Real(), flags, outFlags);
            if (status != SQLITE_OK) {
                file->pMethods = nullptr;
                return status;
            }
            if (Methods.iVersion == 0) {
                Methods.iVersion = 3;
                Methods.xClose = [](sqlite3_file* f) { return Of(f)->Real()->pMethods->xClose(Of(f)->Real()); };
                Methods.xRead = [](sqlite3_file* f, void* into, int n, sqlite3_int64 at) {
                    return Of(f)->Real()->pMethods->xRead(Of(f)->Real(), into, n, at);
                };
                Methods.xWrite = [](sqlite3_file* f, const void* from, int n, sqlite3_int64 at) {
                    return IsFull ? SQLITE_FULL : Of(f)->Real()->pMethods->xWrite(Of(f)->Real(), from, n, at);
                };
                Methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                    return Of(f)->Real()->pMethods->xTruncate(Of(f)->Real(), size);
                };
                Methods.xSync = [](sqlite3_file* f, int flags) {
                    return Of(f)->Real()->pMethods->xSync(Of(f)->Real(), flags);
                };
                Methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
                    return Of(f)->Real()->pMethods->xFileSize(Of(f)->Real(), size);
                };
                Methods.xLock = [](sqlite3_file* f, int lock) {
                    return Of(f)->Real()->pMethods->xLock(Of(f)->Real(), lock);
                };
                Methods.xUnlock = [](sqlite3_file* f, int lock) {
                    return Of(f)->Real()->pMethods->xUnlock(Of(f)->Real(), lock);
                };
                Methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                    return Of(f)->Real()->pMethods->xCheckReservedLock(Of(f)->Real(), out);
                };
                Methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                    return Of(f)->Real()->pMethods->xFileControl(Of(f)->Real(), op, arg);
                };
                Methods.xSectorSize = [](sqlite3_file* f) {
                    return Of(f)->Real()->pMethods->xSectorSize(Of(f)->Real());
                };
                Methods.xDeviceCharacteristics = [](sqlite3_file* f) {
                    return Of(f)->Real()->pMethods->xDeviceCharacteristics(Of(f)->Real());
                };
                Methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                    return Of(f)->Real()->pMethods->xShmMap(Of(f)->Real(), page, size, extend, out);
                };
                Methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                    return Of(f)->Real()->pMethods->xShmLock(Of(f)->Real(), offset, n, flags);
                };
                Methods.xShmBarrier = [](sqlite3_file* f) { Of(f)->Real()->pMethods->xShmBarrier(Of(f)->Real()); };
                Methods.xShmUnmap = [](sqlite3_file* f, int remove) {
                    return Of(f)->Real()->pMethods->xShmUnmap(Of(f)->Real(), remove);
                };
                Methods.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
                    return Of(f)->Real()->pMethods->xFetch(Of(f)->Real(), at, n, out);
                };
                Methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* page) {
                    return Of(f)->Real()->pMethods->xUnfetch(Of(f)->Real(), at, page);
                };
            }
            file->pMethods = &Methods;
            return SQLITE_OK;
        };
        sqlite3_vfs_register(&Vfs, 1);
    }
};

// With the disk full, 394 of 400 failures were told as "cannot rollback - no transaction is active": SQLite had rolled
// the transaction back itself, and the services' own rollback after it hid the disk's reason.
TEST(ServicesFullDiskTest, AWriteToAFullDiskTellsTheDisksReason) {
    FillingDisk::Install();
    const auto folder = std::filesystem::temp_directory_path() / ("services-filling-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    LocalServices services({.DataDir = folder, .ContentDir = folder, .CalendarFile = folder / "none", .Port = 0});
    services.Start();
    httplib::Client client("127.0.0.1", services.Port());
    const std::string pack = R"({"log":")" + std::string(200'000, 'x') + "\"}";
    ASSERT_EQ(client.Post("/logs/collector", "[" + pack + "]", "application/json")->status, 200);

    testing::internal::CaptureStderr();
    FillingDisk::IsFull = true;
    for (int post = 0; post < 8; ++post) {
        const auto reply = client.Post("/logs/collector", "[" + pack + "," + pack + "]", "application/json");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 413);
        EXPECT_EQ(reply->body, R"({"_status": "error", "_error": "the services have no room to keep it"})");
    }
    FillingDisk::IsFull = false;
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("database or disk is full"), std::string::npos) << told;
    EXPECT_EQ(told.find("cannot rollback"), std::string::npos) << told;

    // With room again, the next post is kept.
    EXPECT_EQ(client.Post("/logs/collector", "[" + pack + "]", "application/json")->status, 200);
    services.Stop();
    std::filesystem::remove_all(folder);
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
    const auto deadline = std::chrono::steady_clock::now() + WallClockBound;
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

// A problem report's zip is kept whole, with the query that names it; what is not a report is refused; the newest
// reports are kept within a bound.

#include "ServicesFixture.h"

namespace Kavro::Services {
namespace {

using SupportTest = ServicesTest;

// A zip's first bytes, then a zero byte and bytes above 127, which text columns lose unless they are encoded.
const std::string Archive = std::string("PK\x03\x04", 4) + std::string("\0\x01\xff\x80zip", 7);

TEST_F(SupportTest, KeepsTheArchiveWithTheQueryThatNamesIt) {
    const auto reply = Client().Post("/support?reportID=x1.x2&userID=u1&version=50.24.0&platform=an&payingType=payer",
                                     Archive, "application/octet-stream");
    ASSERT_EQ(reply->status, 200) << reply->body;

    const auto rows = Rows(
        "SELECT report_id, user_id, version, platform, paying_type, lower(hex(archive)), typeof(archive) "
        "FROM reports");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0][0]), "x1.x2");
    EXPECT_EQ(Text(rows[0][1]), "u1");
    EXPECT_EQ(Text(rows[0][4]), "payer");
    EXPECT_EQ(Text(rows[0][5]), "504b03040001ff807a6970");
    EXPECT_EQ(Text(rows[0][6]), "blob");
}

std::string ArchiveOf(std::size_t size, char fill) {
    return std::string("PK\x03\x04", 4) + std::string(size - 4, fill);
}

httplib::Result Upload(httplib::Client client, int id, const std::string& archive) {
    return client.Post("/support?reportID=r" + std::to_string(id) + "&userID=u", archive, "application/octet-stream");
}

// The oldest go first, past 100 reports or 64 MB of them; one longer than 8 MB is refused and costs none.
TEST_F(SupportTest, KeepsTheNewestReportsWithinBounds) {
    for (int id = 1; id <= 101; ++id) ASSERT_EQ(Upload(Client(), id, Archive)->status, 200);
    auto kept = Rows("SELECT report_id FROM reports ORDER BY row_id");
    ASSERT_EQ(kept.size(), 100u);
    EXPECT_EQ(Text(kept.front()[0]), "r2");
    EXPECT_EQ(Text(kept.back()[0]), "r101");

    const std::string large = ArchiveOf(8 << 20, 'a');
    for (int id = 200; id < 209; ++id) ASSERT_EQ(Upload(Client(), id, large)->status, 200);
    kept = Rows("SELECT report_id, length(archive) FROM reports ORDER BY row_id");
    ASSERT_EQ(kept.size(), 8u);
    EXPECT_EQ(Text(kept.front()[0]), "r201");
    EXPECT_EQ(Integer(kept.front()[1]), 8 << 20);
    EXPECT_EQ(Rows("SELECT count(*) FROM reports WHERE substr(archive, 1000000, 3) = CAST('aaa' AS BLOB)")[0][0],
              DbValue(int64_t{8}));

    const auto reply = Upload(Client(), 300, ArchiveOf((8 << 20) + 1, 'b'));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 413);
    EXPECT_EQ(Rows("SELECT count(*) FROM reports")[0][0], DbValue(int64_t{8}));
}

// A table of an earlier build, which kept the archive as hexadecimal text, is brought to the blob with every row.
TEST_F(SupportTest, ReportsKeptAsHexadecimalTextBecomeBlobs) {
    _services->Stop();
    {
        Database db(_folder / "data" / LocalServices::DatabaseFileName);
        db.Execute("DROP TABLE reports");
        db.Execute(
            "CREATE TABLE reports (row_id INTEGER PRIMARY KEY AUTOINCREMENT, received_at INTEGER NOT NULL, "
            "report_id TEXT NOT NULL, user_id TEXT NOT NULL, version TEXT NOT NULL, platform TEXT NOT NULL, "
            "paying_type TEXT NOT NULL, archive_hex TEXT NOT NULL)");
        db.Run("INSERT INTO reports VALUES (7, 5, 'old', 'u0', '50.0.0', 'an', 'payer', '504b03040001ff807a6970')");
    }
    _services->Start();
    ASSERT_EQ(Upload(Client(), 1, Archive)->status, 200);

    const auto rows = Rows("SELECT row_id, report_id, paying_type, lower(hex(archive)) FROM reports ORDER BY row_id");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (DbRow{int64_t{7}, "old", "payer", "504b03040001ff807a6970"}));
    EXPECT_EQ(Text(rows[1][3]), "504b03040001ff807a6970");
    EXPECT_TRUE(Rows("SELECT 1 FROM pragma_table_info('reports') WHERE name = 'archive_hex'").empty());
}

TEST_F(SupportTest, RefusesWhatIsNoReport) {
    for (const auto& [path, body] : {std::pair<std::string, std::string>{"/support?reportID=x1", "not a zip"},
                                     {"/support?reportID=x1", ""},
                                     {"/support?userID=u1", Archive}}) {
        const auto reply = Client().Post(path, body, "application/octet-stream");
        EXPECT_EQ(reply->status, 400) << path;
    }
    // The game sends the archive as it is. A multipart form, which the endpoints that read their body as it comes
    // answered 500, is refused before it is read, there as everywhere.
    const std::string form = "--b\r\nContent-Disposition: form-data; name=\"a\"; filename=\"a.zip\"\r\n\r\n" +
                             std::string(Archive) + "\r\n--b--\r\n";
    for (const char* path : {"/support?reportID=x1", "/sync", "/logs/collector"}) {
        const auto reply = Client().Post(path, form, "multipart/form-data; boundary=b");
        EXPECT_EQ(reply->status, 415) << path << " " << reply->body;
    }
    EXPECT_TRUE(Rows("SELECT 1 FROM reports").empty());
}

}  // namespace
}  // namespace Kavro::Services

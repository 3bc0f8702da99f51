// A problem report's zip is kept whole, with the query that names it; what is not a report is refused.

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

    const auto rows = Rows("SELECT report_id, user_id, version, platform, paying_type, archive_hex FROM reports");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0][0]), "x1.x2");
    EXPECT_EQ(Text(rows[0][1]), "u1");
    EXPECT_EQ(Text(rows[0][4]), "payer");
    EXPECT_EQ(Text(rows[0][5]), "504b03040001ff807a6970");
}

TEST_F(SupportTest, RefusesWhatIsNoReport) {
    for (const auto& [path, body] : {std::pair<std::string, std::string>{"/support?reportID=x1", "not a zip"},
                                     {"/support?reportID=x1", ""},
                                     {"/support?userID=u1", Archive}}) {
        const auto reply = Client().Post(path, body, "application/octet-stream");
        EXPECT_EQ(reply->status, 400) << path;
    }
    EXPECT_TRUE(Rows("SELECT 1 FROM reports").empty());
}

}  // namespace
}  // namespace Kavro::Services

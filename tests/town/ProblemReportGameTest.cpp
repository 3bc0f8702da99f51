#include <gmock/gmock.h>

#include <regex>

#include "app/GameTest.h"
#include "core/json/JsonHelper.h"
#include "platform/storage/Digest.h"
#include "platform/storage/Zip.h"
#include "town/support/BugReporterManager.h"

namespace Kavro {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;

class ProblemReportGameTest : public GameTest {
protected:
    ProblemReportGameTest() { game.Boot(); }

    BugReporterManager& Reporter() {
        return dynamic_cast<BugReporterManager&>(game.Session().Managers.Get<IProblemReporter>());
    }
};

TEST_F(ProblemReportGameTest, TheArchiveHoldsTheSaveAndTheInfoFileAndNothingElse) {
    const std::string reportId = Reporter().GenerateReportId();
    const std::vector<Zip::Entry> entries = Zip::Unpack(Reporter().CreateAnAttachmentBytes(reportId));

    ASSERT_THAT(entries, ElementsAre(Field(&Zip::Entry::name, "state.json"), Field(&Zip::Entry::name, "info.json")));
    EXPECT_EQ(entries[0].bytes, JsonHelper::SerializeToString(Progress()));
    EXPECT_THAT(entries[1].bytes, HasSubstr("\"reportId\": \"" + reportId + "\""));
    EXPECT_THAT(entries[1].bytes, HasSubstr("\"userID\": \"" + Progress().UserID + "\""));
}

TEST_F(ProblemReportGameTest, ReportIdsShareTheUsersHashAndDifferInTheirTail) {
    const std::string first = Reporter().GenerateReportId();
    const std::string second = Reporter().GenerateReportId();
    const std::string hash = "x" + Digest::Md5(Progress().UserID) + ".x";

    EXPECT_TRUE(std::regex_match(first, std::regex("x[0-9a-f]{32}\\.x[0-9]+")));
    EXPECT_EQ(first.substr(0, hash.size()), hash);
    EXPECT_EQ(second.substr(0, hash.size()), hash);
    EXPECT_NE(first, second);
}

}  // namespace
}  // namespace Kavro

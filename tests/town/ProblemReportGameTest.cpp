/*
 * Builds problem reports in a booted game and takes them apart again. A report id is generated
 * first and then goes into both the archive and the mail, so the tests follow it through each. The
 * archive is unpacked to compare its entries with the live progress, and the mail is caught by a
 * composer that records it.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <regex>

#include "app/GameTest.h"
#include "core/json/JsonHelper.h"
#include "platform/device/EmailComposer.h"
#include "platform/storage/Digest.h"
#include "platform/storage/Zip.h"
#include "server/texts/LocaleManager.h"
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
        // The cast is to a reference, so a reporter of another type throws std::bad_cast here
        // instead of giving a null pointer.
        return dynamic_cast<BugReporterManager&>(game.Session().Managers.Get<IProblemReporter>());
    }
};

TEST_F(ProblemReportGameTest, TheArchiveHoldsTheSaveAndTheInfoFileAndNothingElse) {
    const std::string reportId = Reporter().GenerateReportId();
    const std::vector<Zip::Entry> entries = Zip::Unpack(Reporter().CreateAnAttachmentBytes(reportId));

    // Fixes the number and the order of the entries, and stops the test on a mismatch, so the
    // indexes below are valid.
    ASSERT_THAT(entries, ElementsAre(Field(&Zip::Entry::name, "state.json"), Field(&Zip::Entry::name, "info.json")));
    // Compared with the progress as it is now, so nothing may change the progress between packing
    // and this line.
    EXPECT_EQ(entries[0].bytes, JsonHelper::SerializeToString(Progress()));
    EXPECT_THAT(entries[1].bytes, HasSubstr("\"reportId\": \"" + reportId + "\""));
    EXPECT_THAT(entries[1].bytes, HasSubstr("\"userID\": \"" + Progress().UserID + "\""));
}

TEST_F(ProblemReportGameTest, TheInfoFileNamesTheGamesLanguageForTheMachinesLanguageNotThePlayersChoice) {
    const char* const before = std::getenv("LC_ALL");
    // Copied at once, because setenv may invalidate the text that getenv returned. Afterwards the
    // pointer only tells whether the variable was set at all.
    const std::string kept = before ? before : "";
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    // German differs from the machine's Japanese, so an info file that followed the player's
    // choice would show it.
    LocaleManager::Instance().CurrentLanguage = Language::DE;

    const std::vector<Zip::Entry> entries = Zip::Unpack(Reporter().CreateAnAttachmentBytes("x.x1"));
    // Put back before the first assertion, so that a failure cannot leave the changed variable to
    // later tests.
    before ? setenv("LC_ALL", kept.c_str(), 1) : unsetenv("LC_ALL");

    ASSERT_EQ(entries.size(), 2u);
    EXPECT_THAT(entries[1].bytes, HasSubstr("\"language\": \"ja\""));
    EXPECT_THAT(entries[1].bytes, HasSubstr("\"localizationLanguage\": \"JA\""));
}

TEST_F(ProblemReportGameTest, ReportIdsShareTheUsersHashAndDifferInTheirTail) {
    const std::string first = Reporter().GenerateReportId();
    const std::string second = Reporter().GenerateReportId();
    const std::string hash = "x" + Digest::Md5(Progress().UserID) + ".x";

    EXPECT_TRUE(std::regex_match(first, std::regex("x[0-9a-f]{32}\\.x[0-9]+")));
    // The shared start is 35 characters long: an x, 32 hex digits, a dot and another x. The two
    // ids can then differ only in the number behind it.
    EXPECT_EQ(first.substr(0, hash.size()), hash);
    EXPECT_EQ(second.substr(0, hash.size()), hash);
    EXPECT_NE(first, second);
}

TEST_F(ProblemReportGameTest, TheMailGoesToSupportWithTheIdsFirstAndTheArchiveAttached) {
    std::vector<EmailComposer::Message> sent;
    EmailComposer::SetComposer([&](const EmailComposer::Message& message) { sent.push_back(message); });
    // The social network's id is the one support can look up, not the game-services one.
    Progress().FacebookID = "fb-1002";
    Progress().SocialID = "gs-77";
    const std::string reportId = Reporter().GenerateReportId();
    const std::string archive = Reporter().CreateAnAttachmentBytes(reportId);

    Reporter().SendMailAndAttachment(reportId, archive);

    ASSERT_EQ(sent.size(), 1u);
    const BugReporterSettings& settings = BugReporterManager::Settings();
    EXPECT_EQ(sent[0].recipient, settings.Recipient);
    EXPECT_EQ(sent[0].subject, "I have a problem");
    // The line break directly after the Facebook id shows that the other id, gs-77, is not added
    // to this line.
    EXPECT_TRUE(sent[0].body.starts_with("DEBUG_ID=userID:" + Progress().UserID + ",facebookID:fb-1002\n"))
        << sent[0].body;
    EXPECT_THAT(sent[0].body, HasSubstr("\nHARROWMEAD_REPORT_ID=" + reportId + "\n" + std::string(26, '-') + "\n"));
    EXPECT_TRUE(sent[0].body.ends_with("\n\r"));
    // Stops the test when nothing is attached, because the next lines dereference the attachment.
    ASSERT_TRUE(sent[0].attachment);
    EXPECT_EQ(sent[0].attachment->name, "attachment.info");
    EXPECT_EQ(sent[0].attachment->bytes, archive);
    EXPECT_EQ(sent[0].chooserTitle, "Choose an app to send email to Support Team");
}

}  // namespace
}  // namespace Kavro

#include <gmock/gmock.h>

#include <cstdlib>

#include "core/time/DateTime.h"
#include "core/xml/Xml.h"
#include "gamedata/GameData.h"
#include "legacy/AirToVelqorMigrateHelper.h"
#include "platform/device/Cultures.h"
#include "progress/PlayerProgress.h"

namespace Kavro {
namespace {

std::string Read(std::string_view text, std::string_view culture) {
    const std::optional<DateTime> date = DateTime::TryParse(text, Cultures::Find(culture));
    return date ? date->ToString("yyyy-MM-dd HH:mm:ss") : "none";
}

TEST(CultureDates, ReadInTheOrderTheCultureWritesThem) {
    const struct {
        std::string_view text, culture, read;
    } cases[] = {
        {"01/05/2026 12:03:26", "", "2026-01-05 12:03:26"},
        {"01/05/2026 12:03:26", "en-US", "2026-01-05 12:03:26"},
        {"01/05/2026 12:03:26", "en-GB", "2026-05-01 12:03:26"},
        {"05.01.2026 07:08:09", "de-DE", "2026-01-05 07:08:09"},
        {"5.01.2026 7:08", "ru-RU", "2026-01-05 07:08:00"},
        {"1/5/2026 3:04:05 PM", "en-US", "2026-01-05 15:04:05"},
        {"1/5/2026 12:04:05 AM", "en-US", "2026-01-05 00:04:05"},
        {"2026/01/05 12:00:00", "ja-JP", "2026-01-05 12:00:00"},
        {"5/1/2569 12:00:00", "th-TH", "2026-01-05 12:00:00"},
        // A year first is read year first whatever the culture.
        {"2026-01-05T12:00:00", "fr-FR", "2026-01-05 12:00:00"},
        {" 01/05/2026 12:00:00 ", "en-US", "2026-01-05 12:00:00"},
        {"01/05/2026", "pt-BR", "2026-05-01 00:00:00"},
        // A culture that the platform does not know falls back to its language, then to the invariant one.
        {"01/05/2026 12:00:00", "en-NZ", "2026-01-05 12:00:00"},
        {"01/05/2026 12:00:00", "nl-NL", "2026-01-05 12:00:00"},
        {"13/05/2026 12:00:00", "en-US", "none"},
        {"31/04/2026 12:00:00", "en-GB", "none"},
        {"01/05/2026 24:00:00", "en-US", "none"},
        {"01/05/2026 13:00:00 PM", "en-US", "none"},
        {"01/05/26 12:00:00", "en-US", "none"},
        {"yesterday", "en-US", "none"},
        {"", "en-US", "none"},
    };
    for (const auto& [text, culture, read] : cases) EXPECT_EQ(Read(text, culture), read) << text << " " << culture;
}

// The older client wrote its session dates as the device's culture writes them: a day-first device's dates are read
// day first, and only a piece that reads as no date is lost.
TEST(OldSaveSessions, AreReadByTheDevicesCulture) {
    const XmlElement root = XmlElement::Parse(
        "<State><lastSessions>13/05/2026 18:30:00,yesterday,01/05/2026 12:03:26,</lastSessions>"
        "<timeInGame>4000</timeInGame></State>");

    const struct {
        const char* locale;
        std::vector<std::string> dates;
    } cases[] = {
        {"en_GB.UTF-8", {"05/13/2026 18:30:00", "05/01/2026 12:03:26"}},
        {"en_US.UTF-8", {"01/05/2026 12:03:26"}},
        {"C", {"01/05/2026 12:03:26"}},
    };
    for (const auto& [locale, dates] : cases) {
        setenv("LC_TIME", locale, 1);
        PlayerProgress progress;
        AirToVelqorMigrateHelper::ConvertSessionParams(root, progress, GameData());

        std::vector<std::string> read;
        for (const DateTime& date : progress.SessionsState.GetLastSessions()) read.push_back(date.ToString());
        EXPECT_EQ(read, dates) << locale;
        EXPECT_EQ(progress.SessionsState.InGameTime, 4000);
    }
}

// A price that the invariant reader refuses is read as the device's culture writes numbers.
TEST(OldSavePayments, ReadTheirPricesByTheDevicesCultureWhenTheInvariantFormFails) {
    const XmlElement root =
        XmlElement::Parse(R"(<State><paylog><Paylog product="a" usd="4,99"/><Paylog product="b" usd="4.99"/>)"
                          R"(<Paylog product="c" usd="1.234,5"/><Paylog product="d" usd="NaN"/></paylog></State>)");

    const struct {
        const char* locale;
        std::vector<float> prices;
    } cases[] = {
        {"de_DE.UTF-8", {4.99f, 4.99f, 1234.5f, 0}},
        {"C", {0, 4.99f, 0, 0}},
        {"en_GB.UTF-8", {0, 4.99f, 0, 0}},
    };
    for (const auto& [locale, prices] : cases) {
        setenv("LC_NUMERIC", locale, 1);
        PlayerProgress progress;
        AirToVelqorMigrateHelper::ConvertPaymentParams(root, progress, GameData());

        std::vector<float> read;
        for (const PayLog& log : progress.PaymentsState.PayLogs) read.push_back(log.Usd);
        EXPECT_EQ(read, prices) << locale;
    }
}

}  // namespace
}  // namespace Kavro

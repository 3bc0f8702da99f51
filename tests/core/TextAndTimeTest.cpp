/*
 * Holds text, XML and clock helpers to literal results, from number parsing and versions to plural
 * forms, bad-word removal and the device's language. Several of these read process-wide state,
 * namely the test clock, the text language, the mounted resources and LC_ALL, so a test sets that
 * state first and its later lines depend on it. Duration and plural expectations are spelled in
 * translation keys, not in translated words.
 */
#include <gmock/gmock.h>

#include "core/text/Language.h"
#include "core/text/TextInputHelper.h"
#include "core/text/UILocalizedTextData.h"
#include "core/time/TimeHelper.h"
#include "core/utils/CommonUtils.h"
#include "core/xml/XmlUtils.h"
#include "platform/storage/Resources.h"
#include "support/TestEnvironment.h"

namespace Kavro {
namespace {

using namespace testing;
using namespace CommonUtils;

TEST(Parsing, StrictFormsThrowAndSafeFormsGiveTheDefault) {
    EXPECT_EQ(GetInt(" +12\u00A0"), 12);
    // The strict form reads NaN as 0, while GetIntSafe below counts the same text as unreadable
    // and gives its default.
    EXPECT_EQ(GetInt("NaN"), 0);
    EXPECT_EQ(GetFloat("0.5"), 0.5f);
    EXPECT_TRUE(GetBool(" TRUE "));
    EXPECT_THAT([] { GetInt("2147483648"); }, ThrowsMessage<std::invalid_argument>("Can't parse: 2147483648 to int!"));

    for (const char* text : {"NaN", "", "+-1", "1.0", "1 2"}) EXPECT_EQ(GetIntSafe(text, 7), 7) << text;
    for (const char* text : {"1,000.5", "1e3", "-", "inf"}) EXPECT_EQ(GetFloatSafe(text, 7), 7) << text;
    EXPECT_EQ(GetFloatSafe("1,5-"), -1.5f);
    EXPECT_THAT(Split("a, b,,c", ','), ElementsAre("a", "b", "c"));
}

TEST(Version, ComparesByComponentAndIsFoundInsideDocuments) {
    // A missing component is not a zero: 1.2 sorts before 1.2.0.
    EXPECT_LT(Version::Parse("1.2"), Version::Parse("1.2.0"));
    EXPECT_LT(Version::Parse("1.9.0"), Version::Parse(" 1.10 "));
    for (const char* text : {"1", "1.2.3.4.5", "1.-2", "1..2"}) EXPECT_FALSE(Version::TryParse(text)) << text;

    // The address in front has the shape of a version, and a mebibyte of spaces parts it from the
    // real key, so the search has to go by the key's name and over a long distance.
    const std::string save =
        R"({"Ip": "1.2.3.4", )" + std::string(1 << 20, ' ') + R"("CurrentClientVersion": "50.24.0"})";
    EXPECT_EQ(ExtractPPVersion(save), Version(50, 24, 0));
    EXPECT_FALSE(ExtractPPVersion(R"({"CurrentClientVersion": "99999999999.0.0"})"));
    EXPECT_EQ(ExtractGDVersion(R"({"Id":"MinClientVersion","Value":"1.2.3"})"), Version(1, 2, 3));
}

TEST(CommonUtils, ShapesTextsAndNumbers) {
    EXPECT_EQ(ToReadableString("dailyBonus_ÉTÉ"), "Daily Bonus Été");
    EXPECT_THAT(IntToSeperateDigits(1050), ElementsAre(1, 0, 5, 0));
    EXPECT_FLOAT_EQ(RoundToCeilRemValue(0.05f, 0.03f), 0.06f);

    std::vector<std::string> names = {"intro", "level10", "Boss", "level2"};
    std::ranges::sort(names, SemiNumericComparer());
    EXPECT_THAT(names, ElementsAre("level2", "level10", "Boss", "intro"));
}

TEST(Xml, TolerantReadersLookAtAnyDepth) {
    const XmlElement root = XmlElement::Parse(R"(<save x="1.5e3" y="NaN"><a><on>TR<b>UE</b></on></a><n>?</n></save>)");

    // The element lies two levels down and its text is split by a child; the pieces TR and UE are
    // joined before parsing. Child on the next line looks at direct children alone.
    EXPECT_TRUE(XmlUtils::GetChildNodeBool(root, "on"));
    EXPECT_FALSE(root.Child("on"));
    EXPECT_EQ(XmlUtils::GetChildNodeInt(root, "n"), 0);
    EXPECT_EQ(XmlUtils::GetAttributeFloat(root, "x"), 1500);
    EXPECT_EQ(XmlUtils::GetAttributeFloat(root, "y"), 0);
    EXPECT_FALSE(XmlUtils::GetChildNodeValue(root.Child("missing"), "on"));
}

TEST(Xml, BadDocumentsFailWithTheirPlace) {
    // Opens 200,000 elements and closes them all, so the text is well formed and its depth alone
    // can refuse it; a parser recursing without a limit would run out of stack.
    std::string deep;
    for (const char* tag : {"<a>", "</a>"}) {
        for (int i = 0; i < 200'000; ++i) deep += tag;
    }

    EXPECT_THAT([] { XmlElement::Parse("<a>\n<b></a>"); }, ThrowsMessage<XmlException>(HasSubstr("line 2")));
    EXPECT_THAT([&] { XmlElement::Parse(deep); }, ThrowsMessage<XmlException>(HasSubstr("nested too deeply")));
    EXPECT_THROW(XmlElement::Parse(""), XmlException);
}

TEST(TimeHelper, DaysTurnOnTheLocalClock) {
    TestClock().SetZoneOffset(std::chrono::hours(12));

    EXPECT_EQ(TimeHelper::Now().ToString("yyyy-MM-dd HH:mm"), "2026-01-06 00:00");
    EXPECT_EQ(TimeHelper::SecondsLeftToNextDay(), 86399);
    // The sign is that of the minutes to add to local time to reach UTC, so twelve hours ahead
    // gives -720.
    EXPECT_EQ(TimeHelper::TimeZoneOffsetMinutes(), -720);
    EXPECT_TRUE(TimeHelper::NowIsBetweenDates(DateTime(2026, 1, 1), DateTime(2026, 1, 6)));

    TestClock().Skip(std::chrono::seconds(1));
    // The end date is a moment, not a whole day: one second later the same range no longer holds.
    EXPECT_FALSE(TimeHelper::NowIsBetweenDates(DateTime(2026, 1, 1), DateTime(2026, 1, 6)));
    EXPECT_EQ(TimeHelper::ConvertEpochTotalSecondsToDateTime(DateTime::MaxValueTicks).Year(), 9999);
}

TEST(TimeHelper, DurationsReadAsClocksOrWords) {
    using namespace TimeHelper;
    // With the flag set, 1800 seconds drop the hours and 1801 do not. 72 hours stay a clock and 73
    // turn into days, 73 / 24 giving 3. In the short reward form 5400 seconds stay 90 minutes,
    // while 3600 become 1 hour.
    const std::pair<std::string, std::string> cases[] = {
        {SecondsToDurationTime(-5, false), "00:00:00"},
        {SecondsToDurationTime(1800, true), "30:00"},
        {SecondsToDurationTime(1801, true), "00:30:01"},
        {SecondsToDurationTimer72Hour(72 * HOUR_IN_S).GetText(), "72:00:00"},
        {SecondsToDurationTimer72Hour(73 * HOUR_IN_S).GetText(), "3 offer.timer.days.form3"},
        {SecondsToDurationRewardLong(3599).GetText(), "59timer.item.minutes"},
        {SecondsToDurationRewardLong(3600).GetText(), "1 offer.timer.hours.form1"},
        {SecondsToDurationRewardShort(5400).GetText(), "90timer.item.minutes"},
        {SecondsToDurationRewardShort(3600).GetText(), "1timer.item.hours"},
        {SecondsToDurationChat(59).GetText(), "community.chat.message.post_date.now"},
        {SecondsToDurationChat(60).GetText(), "1timer.item.minutes community.chat.message.post_date.ago"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(TimeHelper, CountsTakeThePluralFormOfTheTextLanguage) {
    struct Case {
        std::int64_t Count;
        const char* English;
        const char* Russian;
    };
    // Russian goes by the last digits: 21 takes form1 and 22 form2, but 112 ends in 12 and takes
    // form3. English gives form1 to 1 alone.
    const Case cases[] = {
        {1, ".form1", ".form1"},  {21, ".form3", ".form1"},  {101, ".form3", ".form1"}, {2, ".form3", ".form2"},
        {22, ".form3", ".form2"}, {112, ".form3", ".form3"}, {0, ".form3", ".form3"},   {-1, ".form3", ".form3"},
    };
    for (const Case& test : cases) {
        Localization::SetTextLanguage(Language::EN);
        EXPECT_EQ(TimeHelper::GetMessageWithForm(test.Count, ""), test.English) << test.Count;
        Localization::SetTextLanguage(Language::RU);
        EXPECT_EQ(TimeHelper::GetMessageWithForm(test.Count, ""), test.Russian) << test.Count;
    }
}

TEST(LocalizedTextData, LaterReplacementsSeeWhatEarlierOnesPutIn) {
    UILocalizedTextData text(ConstTextData("{a} {a}"));
    // Order matters: {a} {a} first becomes <{b}> <{b}>, then <x> <x>. Swapped, the {b} would
    // arrive after its replacement had run and stay in the text.
    text.AddReplaceData(ReplaceTextDataConst("{a}", "<{b}>")).AddReplaceData(ReplaceTextDataConst("{b}", "x"));

    EXPECT_EQ(text.GetText(), "<x> <x>");
}

TEST(TextInput, BadWordsAreCutOutOnlyAsWholeWords) {
    Resources::Mount(Resources::MemorySource({{"BadWords.txt", "bad\r\n\r\nзло\n"}}));
    // Digits end a word, so bad123 loses its letters, while a neighbouring letter keeps badge
    // whole. Hyphens inside a word do not hide it.
    const std::pair<const char*, const char*> cases[] = {{"bad123", "123"}, {"xbad", "xbad"},       {"badge", "badge"},
                                                         {"B-A-D", ""},     {"bad or bad", " or "}, {"не ЗЛО", "не "}};

    for (const auto& [typed, kept] : cases) EXPECT_EQ(BadWordsHelper::RemoveBadWords(typed), kept);
    EXPECT_EQ(TextInputHelper::RemoveExtraWhitespace("  \tx y"), " x y");
}

// A name from outside keeps no control character of either range, nor what is no character at all, and is cut to the
// longest that the profile window takes.
TEST(TextInput, ANameFromOutsideKeepsNoControlsAndIsCut) {
    // Forty deletes come ahead of Ann in the last row and exceed the limit, so characters must be
    // filtered before the name is cut.
    const std::pair<std::string, std::string> cases[] = {
        {"Ann\x01\t\n\x1f Lee", "Ann Lee"},
        {"Ann\x7f Lee", "Ann Lee"},
        {"Ann\xc2\x80\xc2\x85\xc2\x9b\xc2\x9f Lee", "Ann Lee"},
        {"Ann\xc2\xa0\xc3\x89 Lee", "Ann\xc2\xa0\xc3\x89 Lee"},
        {"Ann\xff\xc2 Lee", "Ann Lee"},
        {std::string(25, 'n'), std::string(TextInputHelper::MaxNameLength, 'n')},
        {std::string(40, '\x7f') + "Ann", "Ann"},
    };
    for (const auto& [given, kept] : cases) EXPECT_EQ(TextInputHelper::BoundName(given), kept) << given;
    EXPECT_EQ(TextInputHelper::BoundName("Ann Lee", 3), "Ann");
}

TEST(Language, FollowsTheDevice) {
    const std::pair<const char*, Language> cases[] = {
        {"uk_UA.UTF-8", Language::RU}, {"be_BY", Language::EN}, {"zh_TW", Language::ZH}, {"C.UTF-8", Language::EN}};

    for (const auto& [locale, language] : cases) {
        // LC_ALL overrides the other locale variables, so the machine's own settings do not reach
        // the result.
        setenv("LC_ALL", locale, 1);
        EXPECT_EQ(LanguageUtils::GetSystemLanguage(), language) << locale;
    }
    unsetenv("LC_ALL");
}

}  // namespace
}  // namespace Kavro

/*
 * Checks how property texts become lookup tables, how base texts, bundle texts and the current
 * language combine in a lookup, and which plural form a count gets. Apart from the parsing test,
 * the tests work on the LocaleManager singleton and fill it with Initialize before they read. A
 * second Initialize changes nothing, so each of them needs an instance that has not been
 * initialized yet.
 */
#include <gmock/gmock.h>

#include "core/files/FileStorageUtils.h"
#include "core/time/TimeHelper.h"
#include "server/texts/LocaleManager.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

using namespace testing;

TEST(Texts, EntriesSplitAtCrLfAndAtEveryEqualsSign) {
    // The pieces between equals signs are trimmed, empty ones are dropped and the rest are
    // rejoined with one sign, so " a = 1 == 2 " gives the key a and the value 1=2. The line ==
    // yields no entry, the later b replaces the earlier one, and a lone line feed stays inside the
    // value of c.
    const TextTable table =
        LocaleManager::ConvertPropertiesToKeyValue(" a = 1 == 2 \r\n==\r\nbare\r\n\r\nb=old\r\nb=x\\ny\r\nc=1\nd=2");

    EXPECT_THAT(table, ElementsAre(Pair("a", "1=2"), Pair("b", "x\ny"), Pair("bare", ""), Pair("c", "1\nd=2")));
}

TEST(Texts, BaseTextsWinOverBundlesAndBothFollowTheLanguage) {
    LocaleManager& texts = LocaleManager::Instance();
    EXPECT_THROW(texts.SetLanguage(Language::EN), std::logic_error);
    texts.Initialize({{"en", "a=A&zwsp;\r\nb=B"}, {"de", "a=Ä"}}, Language::EN);
    texts.Initialize({{"en", "a=ignored"}}, Language::EN);
    texts.AddTextsFromBundle(R"({"en": "a=no\r\nc=C", "de": "c=Zeh"})");
    // Neither text changes anything: English already holds c=C, and the empty German text does not
    // take c=Zeh away.
    texts.AddTextsFromBundle(R"({"en": "c=no", "de": ""})");
    const auto all = [&] { return texts.GetText("a") + texts.GetText("b") + texts.GetText("c"); };
    EXPECT_EQ(all(), "A\u200BBC");

    int changes = 0;
    texts.OnLocaleChanged.Add(Owner::Process(), [&] { ++changes; });
    texts.SetLanguage(Language::DE);
    // German has no b, so that one text comes from English.
    EXPECT_EQ(all(), "ÄBZeh");

    texts.SetLanguage(Language::KO, true);
    EXPECT_EQ(all(), "A\u200BBC");
    EXPECT_EQ(changes, 1);
}

TEST(Texts, WhatIsMissingIsLoggedAndShownAsItsKey) {
    const ExpectedErrors errors{"Can't parse locales: ", "Can't parce bundle locales data!", "no key of lang EN",
                                "No localization for key: x"};
    LocaleManager& texts = LocaleManager::Instance();
    texts.Initialize({{"en", ""}}, Language::EN);

    texts.AddTextsFromBundle("{");
    texts.AddTextsFromBundle(R"({"ru": "x=1"})");
    EXPECT_FALSE(texts.HasText("x"));
    EXPECT_EQ(texts.GetText("x"), "x");
}

TEST(Texts, TheShippedTextsReachComposedTexts) {
    const auto shipped =
        LocaleManager::ParseLocales(LoadableResourceHelper::LoadResourceText(Constants::LocalesResource()));
    // The game asks for Russian, which it has no texts for, so it reads and counts in English.
    LocaleManager::Instance().Initialize(shipped.value(), Language::RU);

    using namespace TimeHelper;
    EXPECT_EQ(SecondsToDurationChat(5 * DAY_IN_S).GetText(), "5 days ago");
    EXPECT_EQ(SecondsToDurationChat(21 * DAY_IN_S).GetText(), "21 days ago");
    EXPECT_EQ(SecondsToDurationChat(101 * DAY_IN_S).GetText(), "101 days ago");
    EXPECT_EQ(SecondsToDurationRewardLong(HOUR_IN_S).GetText(), "1 hour");
    EXPECT_EQ(SecondsToDurationRewardLong(22 * HOUR_IN_S).GetText(), "22 hours");
}

TEST(Texts, CountsFollowThePluralRuleOfTheLanguageTheTextsAreReadIn) {
    LocaleManager& texts = LocaleManager::Instance();
    texts.Initialize({{"en", "n.form1=day\r\nn.form3=days"}, {"ru", "n.form1=den"}}, Language::RU);
    // The result is the key of the form, not its text. Russian puts 21 in form1, as it does 1.
    EXPECT_EQ(TimeHelper::GetMessageWithForm(21, "n"), "n.form1");

    // German has no texts here, so English is read and 21 counts as form3.
    texts.SetLanguage(Language::DE);
    EXPECT_EQ(TimeHelper::GetMessageWithForm(21, "n"), "n.form3");
}

}  // namespace
}  // namespace Kavro

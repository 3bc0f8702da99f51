#include <gmock/gmock.h>

#include "core/files/FileStorageUtils.h"
#include "core/time/TimeHelper.h"
#include "server/texts/LocaleManager.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

using namespace testing;

TEST(Texts, EntriesSplitAtCrLfAndAtEveryEqualsSign) {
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
    texts.AddTextsFromBundle(R"({"en": "c=no", "de": ""})");
    const auto all = [&] { return texts.GetText("a") + texts.GetText("b") + texts.GetText("c"); };
    EXPECT_EQ(all(), "A\u200BBC");

    int changes = 0;
    texts.OnLocaleChanged.Add(Owner::Process(), [&] { ++changes; });
    texts.SetLanguage(Language::DE);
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
    LocaleManager::Instance().Initialize(shipped.value(), Language::JA);

    EXPECT_EQ(TimeHelper::SecondsToDurationChat(5 * TimeHelper::DAY_IN_S).GetText(), "5 days ago");
}

}  // namespace
}  // namespace Kavro

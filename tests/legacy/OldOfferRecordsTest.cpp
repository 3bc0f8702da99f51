/*
 * Checks how one old offer element becomes a typed record. The values come from JSON text in
 * customDataStr, from attributes of the fx:Object inside customData, or from both. A missing
 * source leaves defaults, while a malformed one either gives null with a logged error or, for the
 * casket's number lists, throws.
 */
#include <gmock/gmock.h>

#include "core/xml/Xml.h"
#include "legacy/OldOfferRecords.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

using namespace testing;

// Without custom text the element has no customData block at all, which is not the same as an
// empty block.
XmlElement Offer(std::string_view attributes, std::string_view custom = {}) {
    const std::string block = custom.empty() ? "" : fmt::format("<customData><fx:Object {}/></customData>", custom);
    return XmlElement::Parse(fmt::format("<OfferData {}>{}</OfferData>", attributes, block));
}

TEST(OldOfferRecords, TournamentsReadTheirJsonText) {
    const auto empty = TOAirData::Parse(Offer(""));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Score, 0);
    EXPECT_FALSE(empty->LastChance);

    // Leaderboard rows are split at commas and their fields at bars. The blank before the second
    // row is dropped, so its id is "12". Reward numbers arrive as JSON strings and come out as
    // integers.
    const auto airships = TOAAirData::Parse(Offer(
        R"(customDataStr='{"score":40,"airshipId":5,"localLeaderboard":"11|20|x|3, 12|30|y|4","scoreRewardsReceived":["1","2"]}')"));
    ASSERT_TRUE(airships);
    EXPECT_EQ(airships->Score, 40);
    EXPECT_EQ(airships->AirshipId, 5);
    ASSERT_EQ(airships->OpponentInfos.size(), 2u);
    EXPECT_EQ(airships->OpponentInfos[1].UserInternalId, "12");
    EXPECT_EQ(airships->OpponentInfos[1].AirshipInd, 4);
    EXPECT_THAT(airships->ScoreRewardsReceived, ElementsAre(1, 2));

    // The level text has a colon of its own, so the count is what follows the bar:
    // "saga_loop2:15|3" is 3 plays under the key "saga_loop2:15".
    const auto medals = TOMAirData::Parse(
        Offer(R"(customDataStr='{"levelsPlayedData":"saga_loop2:15|3,easy:3|1"}')", R"(taken_goals="1,3")"));
    ASSERT_TRUE(medals);
    EXPECT_EQ(medals->LevelsPlayed.at("saga_loop2:15"), 3);
    // Goals count from 1 in the old save and from 0 in the record, so "1,3" becomes 0 and 2. A
    // missing attribute leaves TakenGoals unset.
    EXPECT_THAT(*medals->TakenGoals, ElementsAre(0, 2));
    EXPECT_FALSE(TOMAirData::Parse(Offer(R"(customDataStr='{}')"))->TakenGoals);
}

// Gives each record type's Parse the same plain signature, so that they fit as function pointers
// in one table.
template <class Record>
bool Parses(const XmlElement& offer) {
    return Record::Parse(offer) != nullptr;
}

TEST(OldOfferRecords, ABadTextCostsThatOfferAloneAndSaysWhy) {
    // The causes differ: text that isn't JSON, the level "a" listed twice, a goal that isn't a
    // number, a leaderboard row with too few fields, and a word for a number. The lambda ignores
    // the row's element because its bad text sits in the custom block.
    const std::tuple<const char*, const char*, bool (*)(const XmlElement&)> cases[] = {
        {"[TOAirData] Can't init from customDataStr 'not json'", "customDataStr='not json'", Parses<TOAirData>},
        {"[TOMAirData] Can't init", R"(customDataStr='{"levelsPlayedData":"a|1,a|2"}')", Parses<TOMAirData>},
        {"[TOMAirData] Can't init", R"(customDataStr='{}')",
         [](const XmlElement&) { return Parses<TOMAirData>(Offer("", R"(taken_goals="1,x")")); }},
        {"[TOAAirData] Can't init", R"(customDataStr='{"localLeaderboard":"1|2"}')", Parses<TOAAirData>},
        {"[COAirData] Can't init", R"(customDataStr='{"levelProgress":"many"}')", Parses<COAirData>},
    };
    for (const auto& [line, attributes, parses] : cases) {
        ExpectedErrors error{line};
        EXPECT_FALSE(parses(Offer(attributes))) << attributes;
    }
}

TEST(OldOfferRecords, OthersReadTheirCustomBlock) {
    const auto casket =
        MCOAirData::Parse(Offer("", R"(welcomeSceneSeen="true" casketLevelSeen="0, 2" housesLoses="4")"));
    EXPECT_TRUE(casket->WelcomeSceneSeen);
    EXPECT_THAT(casket->CasketLevelSeen, ElementsAre(0, 2));
    EXPECT_THAT(casket->HousesLoses, ElementsAre(4));
    EXPECT_TRUE(MCOAirData::Parse(Offer(""))->CasketLevelSeen.empty());
    // Here a bad number throws instead of giving null, so a caller can't rely on the null check
    // alone.
    EXPECT_THROW(MCOAirData::Parse(Offer("", R"(casketLevelSeen="1,x")")), std::invalid_argument);

    // The old save spells this attribute "welcomeCseneSeen"; under any other spelling the flag
    // would not be found. A capital "True" counts as true as well.
    const auto train = TROAirData::Parse(Offer("", R"(welcomeCseneSeen="True" iteration="2" score="9")"));
    EXPECT_TRUE(train->WelcomeSceneSeen);
    EXPECT_EQ(train->IterationIndex, 2);
    EXPECT_EQ(SBOAirData::Parse(Offer("", R"(cohortOffer="c1")"))->CohortOffer, "c1");
    EXPECT_EQ(LOAirData::Parse(Offer("", R"(stage="3")"))->Stage, 3);
}

}  // namespace
}  // namespace Kavro

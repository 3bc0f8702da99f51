// The resource-name table of an offer's bundle, and the configurations read from its files.
#include <gmock/gmock.h>

#include "core/json/JsonHelper.h"
#include "offers/OfferConfigs.h"
#include "offers/OfferResources.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

using namespace testing;

// Initialize sets the current generation, so it has to come after the reading and before any
// lookup by name.
OfferResourcesConfig Table(std::string_view json, int generation) {
    auto table = JsonHelper::Deserialize<OfferResourcesConfig>(json);
    table.Initialize(generation);
    return table;
}

// With generation 1 the search goes through 1 and then 0, and passes over 2. "config" is found in
// 1 at once; "only0" is missing in 1 and falls back to "zero" in 0; "only2" exists just in 2,
// which is too high, so the key comes back as the name, as it does for "locales", which no
// generation has.
TEST(OfferResourcesConfigTest, AKeyComesFromTheHighestGenerationNotAboveTheCurrentOne) {
    const OfferResourcesConfig table = Table(R"({"_supportedGenerations": [
        {"_generation": 2, "_resources": {"config": "config_2", "only2": "two"}},
        {"_generation": 0, "_resources": {"config": "config_0", "only0": "zero"}},
        {"_generation": 1, "_resources": {"config": "config_1"}}]})",
                                             1);
    ASSERT_TRUE(table.IsValid());
    // The JSON lists the generations as 2, 0, 1; the table gives them from the highest down.
    EXPECT_THAT(table.GetSupportedGenerations(), ElementsAre(2, 1, 0));
    EXPECT_EQ(table.GetResourceName("config"), "config_1");
    EXPECT_EQ(table.GetResourceName("only2"), "only2");
    EXPECT_EQ(table.GetResourceName("only0"), "zero");
    EXPECT_EQ(table.GetResourceName("locales"), "locales");
}

TEST(OfferResourcesConfigTest, WithoutTheCurrentGenerationOrAMapEveryKeyNamesItself) {
    // The one generation, 3, lies above the current 0, so the table is not valid and its name for
    // "config" is not used.
    const OfferResourcesConfig other = Table(R"({"_supportedGenerations": [
        {"_generation": 3, "_resources": {"config": "config_3"}}]})",
                                             0);
    EXPECT_FALSE(other.IsValid());
    EXPECT_EQ(other.GetResourceName("config"), "config");

    // An entry for the current generation is enough to be valid, even with no map of resources;
    // the lookup then falls back to the key.
    const OfferResourcesConfig bare = Table(R"({"_supportedGenerations": [{"_generation": 0}]})", 0);
    EXPECT_TRUE(bare.IsValid());
    EXPECT_EQ(bare.GetResourceName("config"), "config");

    // Declared ahead of the two checks that report these errors. The first table has no list but
    // is given a generation; the second has an empty list and is never initialised.
    ExpectedErrors errors{"OfferResourcesConfig no supported generations!",
                          "OfferResourcesConfig no current generation is set!"};
    EXPECT_FALSE(Table("{}", 0).IsValid());
    EXPECT_FALSE(JsonHelper::Deserialize<OfferResourcesConfig>(R"({"_supportedGenerations": []})").IsValid());
}

TEST(OfferConfigTest, ReadsTheFlagsAndTheSoundsByName) {
    struct Config : OfferConfig {};
    Config config;
    JsonHelper::Populate(R"({"AutoOpenOnActive": true, "LastChanceMode": true})", config);
    EXPECT_TRUE(config.AutoOpenOnActive);
    EXPECT_TRUE(config.LastChanceMode);
    // A flag that the JSON leaves out keeps its default.
    EXPECT_FALSE(config.CompleteOnSuccess);

    // The ids and types are written as the names of enum values and must be turned into the values
    // themselves.
    const auto sounds = JsonHelper::Deserialize<OfferSoundsConfig>(
        R"({"Sounds": [{"SoundId": "CryptexWin", "Type": "Music", "RepeatingType": "NoRepeating", "Volume": 50}]})");
    ASSERT_EQ(sounds.Sounds.size(), 1u);
    EXPECT_EQ(sounds.Sounds[0].SoundId, OfferSoundId::CryptexWin);
    EXPECT_EQ(sounds.Sounds[0].Type, SoundType::Music);
    EXPECT_EQ(sounds.Sounds[0].Volume, 50);
}

TEST(OfferRewardTest, ReadsItsRewardsFromTheirTextForm) {
    OfferReward reward;
    // The JSON reader turns the \n into a line break, which parts the rewards. Each line is type,
    // id and amount: "Item=ruby=30" becomes an Item reward of 30 "ruby", and the second line keeps
    // "0" as its id and 3600 as its amount.
    JsonHelper::Populate(R"({"_rewards": "Item=ruby=30\nInfiniteLives=0=3600"})", reward);
    EXPECT_THAT(reward.GetRewards(),
                ElementsAre(Reward(RewardType::Item, "ruby", 30), Reward(RewardType::InfiniteLives, "0", 3600)));
}

}  // namespace
}  // namespace Kavro

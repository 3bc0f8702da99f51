// The segmented offer's variant by spending, its spawn with the variant saved, and a bundle that can make no offer.
#include "core/json/JsonHelper.h"
#include "offers/segmented/SOOffer.h"
#include "progress/SessionTest.h"
#include "support/ManifestEntries.h"

namespace Kavro {
namespace {

using namespace testing;

ManifestEntry Entry(const std::string& id) {
    return OfferEntry(id, "so", "segmented_offer");
}

// A variant for each bound, told apart by its multiplier.
std::shared_ptr<SOConfig> WithBounds(std::initializer_list<std::pair<float, float>> variants) {
    std::string list;
    for (const auto& [bound, multiplier] : variants)
        list += fmt::format(R"({}{{"_lowerUSDBound":{},"_multiplier":{},"_offerInApps":[
            {{"InAppId":"rubies_pouch","Rewards":["Item=ruby=500"]}},{{"InAppId":"rubies_jar","Rewards":["Item=ruby=1200"]}}]}})",
                            list.empty() ? "" : ",", bound, multiplier);
    auto config = std::make_shared<SOConfig>();
    JsonHelper::Populate("{\"OfferVariants\":[" + list + "]}", *config);
    return config;
}

class SegmentedOffer : public SessionTest {
protected:
    void SpendOnce(float usd) {
        Progress().PaymentsState.PayLogs.clear();
        Progress().PaymentsState.AddPayLog(
            PayLog("rubies_jar", "rubies_jar", usd, TimeHelper::NowTotalSeconds(), PayLogStatus::Completed));
    }
    float Multiplier(const SOConfig& config) {
        const auto variant = SOOfferHelper::SelectOfferVariantForPlayer(*config.OfferVariants, Progress());
        return variant ? variant->Multiplier() : -1;
    }
};

TEST_F(SegmentedOffer, TheRichestVariantWithinTheSpendingIsChosen) {
    const auto config = WithBounds({{0, 1}, {10, 2}, {50, 3}});
    EXPECT_EQ(Multiplier(*config), 1);
    SpendOnce(49.99f);
    EXPECT_EQ(Multiplier(*config), 2);
    SpendOnce(50);
    EXPECT_EQ(Multiplier(*config), 3);
    EXPECT_EQ(Multiplier(*WithBounds({{10, 2}, {10, 4}})), 2);
    // Every bound above the spending: no variant, and no offer.
    EXPECT_EQ(Multiplier(*WithBounds({{100, 2}})), -1);
    EXPECT_EQ(Refusal(SpawnSOCommand(Entry("so_rich"), WithBounds({{100, 2}}))),
              RequirementCheckResult::NoOfferVariantForPlayer);
}

TEST_F(SegmentedOffer, TheVariantIsSavedAtTheSpawn) {
    SpendOnce(20);
    ASSERT_TRUE(Run(SpawnSOCommand(Entry("so_1"), WithBounds({{0, 1}, {10, 2}}))));
    SpendOnce(0);
    const auto state = Progress().OffersState.GetActiveOffer<SOStateData>("so_1");
    EXPECT_EQ(state->OfferVariant.Multiplier(), 2);
    EXPECT_TRUE(state->IsStarted());
    EXPECT_EQ(Refusal(SpawnSOCommand(Entry("so_1"), WithBounds({{0, 1}}))),
              RequirementCheckResult::OfferWasSpawnedBefore);
}

// Only a variant that the window cannot lay out refuses the bundle; no variants or an unknown product are the spawn's
// to refuse, for the player.
TEST_F(SegmentedOffer, ABundleWithoutTwoPacksInAVariantMakesNoOffer) {
    const auto read = [](const char* json) {
        auto config = std::make_shared<SOConfig>();
        JsonHelper::Populate(json, *config);
        return config;
    };
    EXPECT_EQ(WithBounds({{0, 1}})->Problem(data), "");
    EXPECT_EQ(std::make_shared<SOConfig>()->Problem(data), "");
    EXPECT_EQ(
        read(R"({"OfferVariants":[{"_offerInApps":[{"InAppId":"rubies_pouch"},{"InAppId":"nope"}]}]})")->Problem(data),
        "");
    EXPECT_THAT(read(R"({"OfferVariants":[{"_offerInApps":[{"InAppId":"rubies_pouch"}]}]})")->Problem(data),
                HasSubstr("two packs"));
    EXPECT_EQ(Refusal(SpawnSOCommand(Entry("so_1"), std::make_shared<SOConfig>())),
              RequirementCheckResult::NoOfferVariantForPlayer);
}

}  // namespace
}  // namespace Kavro

// The following offer's variant by payer type and spending, the draw by the time since the last payment, and its
// spawn.
#include "core/json/JsonHelper.h"
#include "core/random/Random.h"
#include "offers/following/FOOffer.h"
#include "progress/SessionTest.h"
#include "support/ManifestEntries.h"

namespace Kavro {
namespace {

using namespace testing;

ManifestEntry Entry(const std::string& id) {
    return OfferEntry(id, "fo", "following_offer");
}

// Each variant follows rubies_jar with a pack whose cohort names the variant.
std::shared_ptr<FOConfig> Config(const std::string& average, const std::string& high) {
    auto config = std::make_shared<FOConfig>();
    JsonHelper::Populate(R"({"AveragePayerVariants":[)" + average + R"(],"HighPayerVariants":[)" + high + "]}",
                         *config);
    return config;
}

std::string Variant(float lower, float upper, const std::string& cohort) {
    return fmt::format(
        R"({{"_lowerUSDBound":{},"_upperUSDBound":{},"_variantGroups":[{{"FollowedProductId":"rubies_jar",
        "CohortId":"{}","ProductId":"fo_pack_large","_addedRewards":["Item=ruby=5"]}}]}})",
        lower, upper, cohort);
}

class FollowingOffer : public SessionTest {
protected:
    // A payment made now makes a high payer whose spending is that payment.
    void PayNow(float usd) {
        Progress().PaymentsState = {};
        Progress().PaymentsState.AddPayLog(
            PayLog("rubies_jar", "rubies_jar", usd, TimeHelper::NowTotalSeconds(), PayLogStatus::Completed));
        Progress().PaymentsState.RealSpentDate = TimeHelper::NowTotalSeconds();
    }
    std::string Cohort(const FOConfig& config) {
        const auto variant = config.SelectOfferVariantForPlayer(Progress());
        return variant ? variant->VariantGroups().front().CohortId : "none";
    }
};

TEST_F(FollowingOffer, AHighPayerIsMatchedOnlyAgainstTheHighPayerVariants) {
    const auto config = Config(Variant(0, 0, "average"), Variant(0, 0, "high"));
    EXPECT_EQ(Cohort(*config), "average");
    PayNow(5);
    ASSERT_EQ(Progress().PaymentsState.GetPayerTypeByLastPaymentTime(), PayerTypeByLastPaymentTime::HighPayer);
    EXPECT_EQ(Cohort(*config), "high");
    EXPECT_EQ(Cohort(*Config(Variant(0, 0, "average"), "")), "none");
}

TEST_F(FollowingOffer, TheVariantCheckAndTheProductCheckBeforeTheStoreIsReady) {
    EXPECT_EQ(RequirementChecks::FOOfferHasVariantForPlayer(*Config(Variant(0, 0, "average"), ""), Progress()),
              RequirementCheckResult::Ok);
    EXPECT_EQ(RequirementChecks::FOOfferHasVariantForPlayer(*Config("", Variant(0, 0, "high")), Progress()),
              RequirementCheckResult::NoOfferVariantForPlayer);
    // Without a store to ask, the products pass.
    EXPECT_EQ(RequirementChecks::FOOfferInAppIsValid("fo_1", Progress(), session.Managers, *Config("", "")),
              RequirementCheckResult::Ok);
}

TEST_F(FollowingOffer, AnUpperBoundOfZeroHasNoEndAndBothBoundsBelongToTheVariant) {
    const auto bounded = Config("", Variant(10, 20, "mid") + "," + Variant(0, 10, "low"));
    const auto open = Config("", Variant(10, 0, "open"));
    for (const auto& [usd, mid, openEnded] : std::vector<std::tuple<float, const char*, const char*>>{
             {9.5f, "low", "none"}, {10, "mid", "open"}, {20, "mid", "open"}, {20.5f, "none", "open"}}) {
        PayNow(usd);
        SCOPED_TRACE(usd);
        EXPECT_EQ(Cohort(*bounded), mid);
        EXPECT_EQ(Cohort(*open), openEnded);
    }
}

// Always below (1) or always above (0) the draw.
class FixedDraw : public IRandom {
public:
    explicit FixedDraw(double value) : _value(value) {}
    double NextDouble() override { return ++Draws, _value; }
    int NextRange(int min, int) override { return min; }
    void Reset() override {}
    int Draws = 0;

private:
    double _value;
};

TEST_F(FollowingOffer, TheLongestPassedTimeSinceTheLastPaymentDecidesTheDraw) {
    const std::vector<FOProbabilityData> probabilities = {{3600, 0.2f}, {86400, 1}};
    const std::int64_t now = 1'000'000;
    for (const auto& [ago, draw, shown, draws] : std::vector<std::tuple<std::int64_t, double, bool, int>>{
             {2 * 86400, 0.99, true, 1},  // two days ago: probability 1
             {5 * 3600, 0.19, true, 1},   // five hours ago: probability 0.2
             {5 * 3600, 0.21, false, 1},
             {600, 0.99, true, 0},      // ten minutes ago: no entry applies, no draw
             {3600, 0.99, true, 0}}) {  // exactly the time: not earlier, so no entry
        FixedDraw random(draw);
        SCOPED_TRACE(ago);
        EXPECT_EQ(FOOfferHelper::PassesShowProbability(probabilities, now - ago, now, random), shown);
        EXPECT_EQ(random.Draws, draws);
    }
    FixedDraw random(0.5);
    EXPECT_TRUE(FOOfferHelper::PassesShowProbability({}, 0, now, random));
}

// A pack whose added rewards no reward can have costs only itself: its bundle still makes the offer, and the next pack
// that follows the same product is offered in its place.
TEST_F(FollowingOffer, APackWithRewardsBeyondBoundsIsPassedOverAndTheBundleStillServes) {
    const auto config = Config(R"({"_variantGroups":[
        {"FollowedProductId":"rubies_jar","CohortId":"bad","ProductId":"fo_pack_large","_addedRewards":["Item=ruby=-5"]},
        {"FollowedProductId":"rubies_jar","CohortId":"good","ProductId":"fo_pack_large","_addedRewards":["Item=ruby=5"]},
        {"FollowedProductId":"rubies_box","CohortId":"alone","ProductId":"fo_pack_large","_addedRewards":["Item=ruby=-1"]}
        ]})",
                               "");
    EXPECT_EQ(config->Problem(data), "");
    const auto variant = config->SelectOfferVariantForPlayer(Progress());
    ASSERT_TRUE(variant);
    const FOOfferVariantGroup* pack = FOOfferHelper::FindPack(*variant, "rubies_jar", data);
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->CohortId, "good");
    EXPECT_FALSE(FOOfferHelper::FindPack(*variant, "rubies_box", data));
    EXPECT_FALSE(FOOfferHelper::FindPack(*variant, "no_such_product", data));
    ASSERT_TRUE(Run(SpawnFOCommand(Entry("fo_1"), config)));
}

// A bundle with no variants, or whose pack names a product that the store does not sell, still makes its offer: the
// pack is left out at the buy click, when the store does not know it.
TEST_F(FollowingOffer, SpawnsStartedOnceEvenFromABundleWhosePacksCannotBeSold) {
    auto unknown = std::make_shared<FOConfig>();
    JsonHelper::Populate(R"({"AveragePayerVariants":[{"_variantGroups":[{"FollowedProductId":"no_such_product",
        "ProductId":"no_such_pack"}]}]})",
                         *unknown);
    for (const auto& config : {Config(Variant(0, 0, "any"), ""), Config("", ""), unknown}) {
        EXPECT_EQ(config->Problem(data), "");
        Progress().OffersState = {};
        ASSERT_TRUE(Run(SpawnFOCommand(Entry("fo_1"), config)));
        const auto state = Progress().OffersState.GetActiveOffer<FOStateData>("fo_1");
        ASSERT_TRUE(state);
        EXPECT_TRUE(state->IsStarted());
        EXPECT_FALSE(state->LastChanceData.HasLastChance());
        EXPECT_EQ(Refusal(SpawnFOCommand(Entry("fo_1"), config)), RequirementCheckResult::OfferWasSpawnedBefore);
    }
}

}  // namespace
}  // namespace Kavro

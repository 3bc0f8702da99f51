// The pioneer offer's variant by spending and the conditions of a show: refusals in a row, the time since the last
// show, and the offer kinds that hold it back.
#include "core/json/JsonHelper.h"
#include "offers/pioneer/POOffer.h"
#include "progress/SessionTest.h"
#include "support/ManifestEntries.h"

namespace Kavro {
namespace {

using namespace testing;

// The default type is the pioneer offer's own; another type makes an entry that counts as a
// different kind of offer.
ManifestEntry Entry(const std::string& id, const std::string& type = "pioneer_offer") {
    return OfferEntry(id, "po", type);
}

// The extra text goes in right before the closing brace, so it must start with a comma, as in
// ,"ShowOncePerBuilding":true. The two variants meet at 5: "low" takes averages above -1 up to and
// including 5, "high" those above 5 up to and including 1000.
std::shared_ptr<POConfig> Config(const std::string& extra = "") {
    auto config = std::make_shared<POConfig>();
    JsonHelper::Populate(R"({"OfferVariants":[
        {"_uid":"low","_productID":"po_pack_small","_oldProductID":"bundle_lamplighter","_avgPaymentGreaterThan":-1,"_avgPaymentLessOrEqual":5},
        {"_uid":"high","_productID":"po_pack_large","_oldProductID":"bundle_alchemist","_avgPaymentGreaterThan":5,"_avgPaymentLessOrEqual":1000}],
        "MinDisenchantedHouseId":"1","MaxRefusedShowsInARow":3,"MinTimeAfterLastShowSec":3600)" +
                             extra + "}",
                         *config);
    return config;
}

class PioneerOffer : public SessionTest {
protected:
    // The configurations ask for house "1", so it is restored beforehand; otherwise that condition
    // could refuse a show before the one under test.
    PioneerOffer() { Progress().Buildings.SetEnchantState("1", "", BuildingsEnchantState::Disenchanted); }

    // Returns the live state from the progress, not a copy, so a test sees the later commands
    // change it. It is null if the command left no active offer.
    std::shared_ptr<POStateData> Spawn(const std::shared_ptr<POConfig>& config) {
        EXPECT_TRUE(Run(SpawnPOCommand(Entry("po_1"), config)));
        return Progress().OffersState.GetActiveOffer<POStateData>("po_1");
    }
    // A show that is allowed really takes place and changes the state, so calling this twice is
    // two attempts. Only after a failed run is the same command asked for its reason.
    RequirementCheckResult Show(const std::shared_ptr<POConfig>& config) {
        const SetPOPopupShownCommand command("po_1", config, "po_pack_small");
        return Run(command) ? RequirementCheckResult::Ok : Refusal(command);
    }
    // Replaces the whole payment history with a single completed payment made two hours ago, so
    // the average payment is exactly the given sum and earlier calls leave no trace.
    void PayNow(float usd) {
        Progress().PaymentsState = {};
        Progress().PaymentsState.AddPayLog(
            PayLog("rubies_jar", "rubies_jar", usd, TimeHelper::NowTotalSeconds() - 7200, PayLogStatus::Completed));
        Progress().PaymentsState.RealSpentDate = TimeHelper::NowTotalSeconds() - 7200;
    }
};

TEST_F(PioneerOffer, TheLowerBoundOfAVariantIsExclusive) {
    const auto config = Config();
    // A player who has paid nothing still gets "low", because its lower bound is -1. A payment of
    // 5 stays in "low" and 5.5 moves to "high", while 2000 is above the 1000 of the last variant
    // and selects none.
    EXPECT_EQ(config->SelectOfferVariantForPlayer(Progress())->Uid(), "low");
    PayNow(5);
    EXPECT_EQ(config->SelectOfferVariantForPlayer(Progress())->Uid(), "low");
    PayNow(5.5f);
    EXPECT_EQ(config->SelectOfferVariantForPlayer(Progress())->Uid(), "high");
    PayNow(2000);
    EXPECT_FALSE(config->SelectOfferVariantForPlayer(Progress()));
}

// A bundle without variants still makes its offer, which then never shows: the show is refused for want of a variant.
TEST_F(PioneerOffer, ABundleWithoutVariantsMakesAnOfferThatIsRefusedAtTheShow) {
    auto empty = std::make_shared<POConfig>();
    JsonHelper::Populate(R"({"OfferVariants":[],"MinDisenchantedHouseId":"1","MaxRefusedShowsInARow":3})", *empty);
    EXPECT_EQ(empty->Problem(data), "");
    const auto state = Spawn(empty);
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->IsStarted());
    EXPECT_EQ(Show(empty), RequirementCheckResult::NoOfferVariantForPlayer);
    // A refused attempt is not counted among the shows that the player turned down.
    EXPECT_EQ(state->RefusesInARowCount, 0);
}

TEST_F(PioneerOffer, ShowsUpToTheRefusalsInARowAndAPurchaseStartsTheCountAgain) {
    const auto config = Config();
    const auto state = Spawn(config);
    ASSERT_TRUE(state && state->IsStarted());
    // Each show counts as a refusal until a purchase clears the count. Two shows bring it to 2;
    // without the purchase, the second show of the next loop would already be refused at the limit
    // of 3. The skips of 7200 seconds exceed the 3600 between shows, so time never decides here.
    for (int show = 0; show < 2; ++show) {
        EXPECT_EQ(Show(config), RequirementCheckResult::Ok);
        Skip(7200);
    }
    ASSERT_TRUE(Run(SetPOPurchasedCommand("po_1")));
    EXPECT_EQ(state->RefusesInARowCount, 0);
    for (int show = 0; show < 3; ++show) {
        EXPECT_EQ(Show(config), RequirementCheckResult::Ok);
        Skip(7200);
    }
    // Three shows since the purchase have used up MaxRefusedShowsInARow, so the fourth is refused.
    EXPECT_EQ(Show(config), RequirementCheckResult::POOfferMaxRefusesInARowReached);
}

TEST_F(PioneerOffer, AShowExactlyThePeriodAfterTheLastIsRefused) {
    const auto config = Config();
    Spawn(config);
    ASSERT_EQ(Show(config), RequirementCheckResult::Ok);
    // More than 3600 seconds must pass: at 3600 the show is refused and at 3601 it is allowed. The
    // refused attempt in between must not move the time of the last show, or the second one would
    // be refused as well.
    Skip(3600);
    EXPECT_EQ(Show(config), RequirementCheckResult::POPopupWasSHownDuringPeriod);
    Skip(1);
    EXPECT_EQ(Show(config), RequirementCheckResult::Ok);
}

TEST_F(PioneerOffer, OncePerBuildingWaitsForTheNextRestoredBuilding) {
    const auto config = Config(R"(,"ShowOncePerBuilding":true)");
    Spawn(config);
    ASSERT_EQ(Show(config), RequirementCheckResult::Ok);
    // One second past the period, so the building is the only thing left to refuse the show.
    // Restoring house "2" lifts that at once, with no further wait.
    Skip(3601);
    EXPECT_EQ(Show(config), RequirementCheckResult::POPopupShownForCurrentBuilding);
    Progress().Buildings.SetEnchantState("2", "", BuildingsEnchantState::Disenchanted);
    EXPECT_EQ(Show(config), RequirementCheckResult::Ok);
}

TEST_F(PioneerOffer, ARestrictedKindHoldsTheShowUntilItsTimeAfterTheFinishHasPassed) {
    const auto config =
        Config(R"(,"restrictedOffers":[{"RestrictedOfferType":"RO","MinTimeAfterRestrictedOfferFinishedSec":600},
        {"RestrictedOfferType":"NM","MinTimeAfterRestrictedOfferFinishedSec":99999}])");
    Spawn(config);
    // The state's class is the same as the pioneer offer's, so the kind has to be told by
    // something other than the class.
    auto regular = std::make_shared<POStateData>("ro_1", Entry("ro_1", "regular_offer"));
    Progress().OffersState.AddOffer(regular, true);
    // Spawned only, not started: it holds the show too.
    EXPECT_EQ(Show(config), RequirementCheckResult::OfferWasActiveDuringPeriod);
    regular->Finish(OfferFinishReason::Expired, 0);
    // As with the period between shows, the bound is exclusive: 600 seconds after the finish still
    // refuse and 601 allow. No show has succeeded before, so the 3600 seconds between shows play
    // no part.
    Skip(600);
    EXPECT_EQ(Show(config), RequirementCheckResult::OfferWasActiveDuringPeriod);
    Skip(1);
    EXPECT_EQ(Show(config), RequirementCheckResult::Ok);
}

}  // namespace
}  // namespace Kavro

// The black-friday offer's cohort by requirements, the carry-over of packs bought in the older client, and the final
// reward given once.
#include "core/json/JsonHelper.h"
#include "offers/blackfriday/BFManager.h"
#include "progress/SessionTest.h"
#include "shop/ShopHooks.h"
#include "shop/purchases/PurchaseCommands.h"
#include "support/ExpectedErrors.h"
#include "support/ManifestEntries.h"

namespace Kavro {
namespace {

using namespace testing;

// The id doubles as the bundle id, so a test that runs two offers side by side has to give them
// different ids.
ManifestEntry Entry(const std::string& id, const std::string& distribution = "fixed") {
    return ReadManifestEntry("<entry id=\"" + id + "\" bundleId=\"" + id + "\" type=\"black_friday\" version=\"1\" " +
                             "url=\"http://x/bf\"><distribution type=\"" + distribution +
                             "\" from=\"0\" till=\"4102444800000\"/></entry>");
}

// The argument is pasted unescaped between the brackets of the first variant's list, so a
// requirement must bring its own quotes. Variant 3 has no requirements and therefore catches a
// player whom variant 7 turns away. The variants also differ in size: 7 sells one pack and 3 sells
// two.
std::shared_ptr<BFConfig> Config(const std::string& firstRequirements) {
    auto config = std::make_shared<BFConfig>();
    JsonHelper::Populate(R"({"_finalRewards":["Item=ruby=300"],"_offerVariants":[
        {"_uid":7,"_requirements":[)" +
                             firstRequirements +
                             R"(],"_offerRewards":[{"_productId":"bf_pack_large","_discount":60}]},
        {"_uid":3,"_requirements":[],"_offerRewards":[{"_productId":"bf_pack_small","_discount":50},
                                                      {"_productId":"bf_pack_medium","_discount":50}]}]})",
                         *config);
    return config;
}

class BlackFriday : public SessionTest {};

TEST_F(BlackFriday, TheFirstPassingCohortIsChosenAndWithNonePassingTheFirstWithAnError) {
    const auto open = Config("");
    EXPECT_EQ(BFOfferHelper::SelectOfferVariantForPlayer(open->OfferVariants(), data, Progress())->Uid(), 7);
    // This player has no payment that reaches 5, so variant 7 is passed over and the next in
    // order, 3, is taken.
    const auto payers = Config(R"("MaxPaymentInRangeRequirement:gte=5")");
    EXPECT_EQ(BFOfferHelper::SelectOfferVariantForPlayer(payers->OfferVariants(), data, Progress())->Uid(), 3);

    ASSERT_TRUE(Run(SpawnBFCommand(Entry("bf_1"), payers)));
    const auto state = Progress().OffersState.GetActiveOffer<BFStateData>("bf_1");
    EXPECT_EQ(state->OfferVariantUid, 3);
    EXPECT_TRUE(state->IsStarted());
    // The same command with a "float" distribution still adds the offer to the active ones, but
    // leaves it waiting to be started.
    ASSERT_TRUE(Run(SpawnBFCommand(Entry("bf_float", "float"), payers)));
    EXPECT_FALSE(Progress().OffersState.GetActiveOffer<BFStateData>("bf_float")->IsStarted());

    // Both variants ask for the same unmet payment, so neither can pass; the distinct uids show
    // that the fallback is the first and not the last.
    auto none = std::make_shared<BFConfig>();
    JsonHelper::Populate(R"({"_offerVariants":[{"_uid":1,"_requirements":["MaxPaymentInRangeRequirement:gte=5"]},
        {"_uid":2,"_requirements":["MaxPaymentInRangeRequirement:gte=5"]}]})",
                         *none);
    const ExpectedErrors errors{"Can't define BF cohort"};
    EXPECT_EQ(BFOfferHelper::SelectOfferVariantForPlayer(none->OfferVariants(), data, Progress())->Uid(), 1);
}

TEST_F(BlackFriday, ValidationCarriesOverOlderPurchasesAndChoosesAVanishedCohortAgain) {
    const auto config = Config("");
    // Uid 99 is in neither variant of the configuration, which is how a saved cohort looks once it
    // has vanished.
    auto state = std::make_shared<BFStateData>("bf_1", false, Entry("bf_1"), 99);
    // The two older entries must come out as a single product id, since cohort 7 sells just one
    // pack.
    state->AirPurchased = {1, 5};
    const ExpectedErrors errors{"selected cohort doesn't exist", "air purchased not empty"};
    EXPECT_FALSE(ValidateBFCommand::IsValid(*state, *config));
    // With an existing cohort, the leftover older purchases alone must still make the state
    // invalid.
    state->OfferVariantUid = 7;
    EXPECT_FALSE(ValidateBFCommand::IsValid(*state, *config));
    // The missing cohort is put back so that the command has both problems to repair in one run.
    state->OfferVariantUid = 99;

    ASSERT_TRUE(Run(ValidateBFCommand(state, config)));
    EXPECT_EQ(state->OfferVariantUid, 7);
    EXPECT_THAT(state->_purchasedOfferRewardsInAppIds, ElementsAre("bf_pack_large"));
    EXPECT_THAT(state->AirPurchased, IsEmpty());
    EXPECT_TRUE(ValidateBFCommand::IsValid(*state, *config));
}

TEST_F(BlackFriday, TheFinalRewardIsGivenOnceAfterEveryPackIsBought) {
    // The unmet requirement puts the player in cohort 3, whose two packs allow a state where one
    // is bought and the other is not.
    const auto config = Config(R"("MaxPaymentInRangeRequirement:gte=5")");
    ASSERT_TRUE(Run(SpawnBFCommand(Entry("bf_1"), config)));
    const auto state = Progress().OffersState.GetActiveOffer<BFStateData>("bf_1");
    state->SetOfferRewardInAppPurchased("bf_pack_small");
    // A repeated purchase of the same pack must not add a second entry, or two entries could pass
    // for two packs.
    state->SetOfferRewardInAppPurchased("bf_pack_small");
    EXPECT_THAT(state->_purchasedOfferRewardsInAppIds, ElementsAre("bf_pack_small"));
    EXPECT_FALSE(BFOfferHelper::IsAllOfferRewardsPurchased(*config, *state));
    EXPECT_EQ(Refusal(ApplyBFOfferFinalRewardCommand("bf_1", config)), RequirementCheckResult::OfferIsNotFinished);

    state->SetOfferRewardInAppPurchased("bf_pack_medium");
    ASSERT_TRUE(BFOfferHelper::IsAllOfferRewardsPurchased(*config, *state));
    // The reward command needs a finished offer as well as the Ready state, and the test sets both
    // by hand.
    state->FinalRewardState = BFOfferFinalRewardState::Ready;
    state->Finish(OfferFinishReason::Success, 0);
    // Counted right before the command, so the difference is the reward alone: "Item=ruby=300"
    // adds 300.
    const int rubies = Count("ruby");
    ASSERT_TRUE(Run(ApplyBFOfferFinalRewardCommand("bf_1", config)));
    EXPECT_EQ(Count("ruby"), rubies + 300);
    EXPECT_EQ(state->FinalRewardState, BFOfferFinalRewardState::Given);
    // The offer is still finished, so this refusal comes from the state having moved from Ready to
    // Given.
    EXPECT_EQ(Refusal(ApplyBFOfferFinalRewardCommand("bf_1", config)),
              RequirementCheckResult::BFOfferFinalRewardNotReady);
}

// The store has taken the money: the pack counts as bought even while the offer's configuration is not loaded.
TEST_F(BlackFriday, ASaleIsKeptWhileTheConfigurationIsAway) {
    // The handler is registered under the name of the offer's state type, and has to be there
    // before the sale is processed.
    ShopHooks::Instance().SaleHandlers.push_back({"BFStateData", SettleBFSale});
    ASSERT_TRUE(Run(SpawnBFCommand(Entry("bf_1"), Config(R"("MaxPaymentInRangeRequirement:gte=5")"))));
    // The referrer ties the product to the offer, so it must be recorded before the purchase is
    // processed.
    ASSERT_TRUE(Run(AddInAppProductReferrerCommand("bf_pack_small", "bf_1")));

    ASSERT_TRUE(Run(ProcessInAppReferrersCommand("bf_pack_small")));
    const auto state = Progress().OffersState.GetActiveOffer<BFStateData>("bf_1");
    EXPECT_THAT(state->_purchasedOfferRewardsInAppIds, ElementsAre("bf_pack_small"));
    // The referrer is used up with the sale, so a later purchase of the same product isn't
    // credited to this offer through it.
    EXPECT_FALSE(Progress().InAppReferrers.GetReferrer("bf_pack_small"));
}

TEST_F(BlackFriday, ItSellsAMateWhenItsFinalRewardHoldsOne) {
    auto config = Config("");
    const auto state = std::make_shared<BFStateData>("bf_1", false, Entry("bf_1"), 7);
    EXPECT_FALSE(BFModel(session, config, state, OfferResourcesConfig()).SellsReward("dog", data, Progress()));
    // The mate joins the rubies already in the list, so one matching reward among several is
    // enough. The model is built again from the changed configuration instead of reusing the
    // earlier one.
    config->_finalRewards.push_back("InfiniteItem=dog=3600");
    EXPECT_TRUE(BFModel(session, config, state, OfferResourcesConfig()).SellsReward("dog", data, Progress()));
}

}  // namespace
}  // namespace Kavro

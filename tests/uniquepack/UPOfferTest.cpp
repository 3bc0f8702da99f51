// The unique pack's rules: which variant a player gets, when the offer spawns and starts, a bundle that can make no
// offer, and a sale for rubies.
#include "core/json/JsonHelper.h"
#include "offers/uniquepack/UPManager.h"
#include "offers/uniquepack/UPOffer.h"
#include "progress/SessionTest.h"
#include "progress/checks/RequirementChecks.h"
#include "server/bundles/LoadableContentManager.h"
#include "server/manifest/ManifestManager.h"
#include "shop/ShopHooks.h"
#include "shop/purchases/PurchaseCommands.h"
#include "support/ManifestEntries.h"

namespace Kavro {
namespace {

using namespace testing;

// The id and the distribution are pasted into the XML unescaped, so they must not hold quotes or
// markup. The entries differ only in these two; the bundle, the dates and the duration are shared
// by all tests.
ManifestEntry Entry(std::string id, std::string_view distribution = "fixed") {
    return ReadManifestEntry("<entry id=\"" + id + "\" bundleId=\"up_lantern_pack\" type=\"unique_pack_offer\" " +
                             "version=\"1\" url=\"http://x/up\"><distribution type=\"" + std::string(distribution) +
                             "\" from=\"0\" till=\"4102444800000\" duration=\"86400000\"/></entry>");
}

// Returns a config that can still be changed, which one test uses to switch on the automatic
// opening between two spawns.
std::shared_ptr<UPConfig> Config(const std::string& json) {
    auto config = std::make_shared<UPConfig>();
    JsonHelper::Populate(json, *config);
    return config;
}

// Variants by bound, each its own product, in this file order.
std::shared_ptr<UPConfig> WithBounds(std::initializer_list<std::pair<const char*, float>> variants,
                                     const std::string& extra = "") {
    // The extra text lands after the array's closing bracket, so it must begin with its own comma,
    // as in ,"CompleteOnSuccess":true. Inside the array a comma is put before each variant but the
    // first.
    std::string list;
    for (const auto& [product, bound] : variants)
        list += fmt::format("{}{{\"_realProductID\":\"{}\",\"_lowerUSDBound\":{},\"_rewards\":[\"Item=ruby=10\"]}}",
                            list.empty() ? "" : ",", product, bound);
    return Config("{\"OfferVariants\":[" + list + "]" + extra + "}");
}

class UniquePack : public SessionTest {
protected:
    // Records a completed payment made now. Calls add up: 7 and then 43 make a spending of 50.
    void Spend(float usd) {
        Progress().PaymentsState.AddPayLog(
            PayLog("rubies_jar", "rubies_jar", usd, TimeHelper::NowTotalSeconds(), PayLogStatus::Completed));
    }
    std::string Chosen(const UPConfig& config) {
        // A config that gives no product yields "none", which matches no product id used here.
        return UPOfferHelper::SelectVariantAndGetInAppId(Progress(), config).value_or("none");
    }
};

TEST_F(UniquePack, TheRichestVariantWithinTheSpendingIsChosenElseTheLowest) {
    const auto three = WithBounds({{"rubies_handful", 0}, {"rubies_pouch", 5}, {"rubies_jar", 20}});
    const auto two = WithBounds({{"rubies_pouch", 5}, {"rubies_jar", 20}});
    const auto tied = WithBounds({{"rubies_pouch", 5}, {"rubies_jar", 5}});

    // With nothing spent, neither 5 nor 20 is within reach, so the lowest bound is taken instead
    // of no variant.
    EXPECT_EQ(Chosen(*two), "rubies_pouch");
    Spend(7);
    // Of the bounds 0, 5 and 20, a spending of 7 covers the first two, and the higher one wins.
    // When two bounds are equal, the variant that stands first in the file is chosen.
    EXPECT_EQ(Chosen(*three), "rubies_pouch");
    EXPECT_EQ(Chosen(*tied), "rubies_pouch");
    Spend(43);
    // The spending is now 50, past the bound of 20.
    EXPECT_EQ(Chosen(*three), "rubies_jar");
    // Falling back to the lowest needs at least one variant; an empty list gives no choice at all.
    EXPECT_FALSE(UPOfferHelper::SelectOfferVariantForPlayer(Progress(), *Config("{\"OfferVariants\":[]}")));
}

TEST_F(UniquePack, SpawnsOnceWithTheChosenProductAndStartsAsItsDistributionSays) {
    Spend(30);
    const auto config = WithBounds({{"rubies_pouch", 0}, {"rubies_jar", 20}});
    ASSERT_TRUE(Run(SpawnUPCommand(Entry("up_fixed"), config)));
    // The id alone marks the offer as spawned, so the same entry is refused although nothing else
    // has changed.
    EXPECT_EQ(Refusal(SpawnUPCommand(Entry("up_fixed"), config)), RequirementCheckResult::OfferWasSpawnedBefore);

    const auto fixed = Progress().OffersState.GetActiveOffer<UPStateData>("up_fixed");
    // A spending of 30 reaches the bound of 20, and the chosen product is stored in the offer's
    // state at the spawn.
    EXPECT_EQ(fixed->BaseInAppId, "rubies_jar");
    EXPECT_TRUE(fixed->IsStarted());

    // A float offer starts at once only when it opens its window by itself; a permanent one waits for its window.
    ASSERT_TRUE(Run(SpawnUPCommand(Entry("up_float", "float"), config)));
    EXPECT_FALSE(Progress().OffersState.GetActiveOffer<UPStateData>("up_float")->IsStarted());
    // Changes the config that all these spawns share. The switch stays on for the permanent offer
    // below, which therefore shows that opening by itself does not start that kind.
    config->AutoOpenOnActive = true;
    ASSERT_TRUE(Run(SpawnUPCommand(Entry("up_float_auto", "float"), config)));
    EXPECT_TRUE(Progress().OffersState.GetActiveOffer<UPStateData>("up_float_auto")->IsStarted());
    ASSERT_TRUE(Run(SpawnUPCommand(Entry("up_permanent", "permanent"), config)));
    EXPECT_FALSE(Progress().OffersState.GetActiveOffer<UPStateData>("up_permanent")->IsStarted());
}

TEST_F(UniquePack, ARequirementThatFailsKeepsTheOfferBack) {
    const auto config =
        WithBounds({{"rubies_pouch", 0}}, ",\"_requirements\":[\"CompletedLevelsCountRequirement:value=500\"]");
    // Any refusal will do here, as the point is that no state is left under this id: a leftover
    // would make a later spawn count as a repeat.
    EXPECT_NE(Refusal(SpawnUPCommand(Entry("up_later"), config)), RequirementCheckResult::Ok);
    EXPECT_FALSE(Progress().OffersState.OfferStateExists("up_later"));
}

TEST_F(UniquePack, ABundleWithoutVariantsOrWithAnUnknownProductMakesNoOffer) {
    // Problem describes what is wrong with a bundle, and an empty string means that it can be
    // offered.
    EXPECT_THAT(Config("{}")->Problem(data), HasSubstr("OfferVariants"));
    // One unknown product is enough to reject the whole bundle, even beside a valid variant.
    EXPECT_THAT(WithBounds({{"rubies_pouch", 0}, {"no_such_product", 5}})->Problem(data), HasSubstr("no_such_product"));
    // A product is known by its whole id only.
    EXPECT_THAT(WithBounds({{"rubies", 0}})->Problem(data), HasSubstr("unknown product"));
    EXPECT_EQ(WithBounds({{"rubies_pouch", 0}})->Problem(data), "");
}

TEST_F(UniquePack, RubiesBuyThePackOnceAndFinishIt) {
    const auto config = Config(R"({"OfferVariants":[
        {"_realProductID":"rubies_pouch","_priceRubies":150,"_rewards":["Item=blast=2","Item=star=1"]}]})");
    ASSERT_TRUE(Run(SpawnUPCommand(Entry("up_rubies"), config)));
    // A copy, so the purchase commands below work from a variant independent of the config's list.
    const InAppOfferVariant variant = config->OfferVariants->front();

    // Brings the balance to exactly 149 whatever the player starts with, one short of the price of
    // 150.
    Give("ruby", 149 - Count("ruby"));
    EXPECT_EQ(Refusal(BuyUPForRubiesCommand("up_rubies", variant, config)), RequirementCheckResult::NotEnoughItems);

    Give("ruby", 1);
    // Taken just before the sale, since the player may own some already; the pack adds 2.
    const int blasts = Count("blast");
    ASSERT_TRUE(Run(BuyUPForRubiesCommand("up_rubies", variant, config)));
    EXPECT_EQ(Count("ruby"), 0);
    EXPECT_EQ(Count("blast"), blasts + 2);
    // The offer has ended by now, so it is looked up among all offers and not only the active
    // ones.
    const auto state = Progress().OffersState.GetOffer<UPStateData>("up_rubies");
    EXPECT_EQ(state->FinishReason, OfferFinishReason::Applied);

    // Rubies are plentiful for the second try, so the refusal can only come from the offer having
    // ended.
    Give("ruby", 500);
    EXPECT_EQ(Refusal(BuyUPForRubiesCommand("up_rubies", variant, config)), RequirementCheckResult::OfferIsNotActive);

    // A variant with no rubies price is not for rubies.
    ASSERT_TRUE(Run(SpawnUPCommand(Entry("up_money"), WithBounds({{"rubies_pouch", 0}}))));
    EXPECT_EQ(Refusal(BuyUPForRubiesCommand("up_money", WithBounds({{"rubies_pouch", 0}})->OfferVariants->front())),
              RequirementCheckResult::UPIsNotForRubies);
}

// The store may deliver a sale as the game starts, before the pack's bundle has been read again: the pack that it
// referred ends all the same, not to be sold twice. Once the configuration is read, it decides.
TEST_F(UniquePack, ASaleDeliveredBeforeTheConfigurationIsReadEndsThePack) {
    // Opens up HoldRepository, so that the test can put a pack's bundle in any state of loading
    // without a download.
    struct Packs : UPManager {
        using UPManager::HoldRepository;
        using UPManager::UPManager;
    };
    session.Managers.Add(std::make_unique<ManifestManager>(session));
    session.Managers.Add(std::make_unique<LoadableContentManager>());
    Packs& packs = session.Managers.Add(std::make_unique<Packs>(session));
    // Routes sales by the name of the offer's state type. This entry is what lets the referrer
    // below reach the unique pack's own handling.
    ShopHooks::Instance().SaleHandlers = {{"UPStateData", SettleUPSale}};

    // How far the pack's bundle has come: no repository held at all, a repository without a
    // configuration, or one with it.
    enum class Bundle { NotListed, NotRead, Read };
    struct Case {
        const char* Name;
        Bundle Kind;
        const char* Switches;
        bool Ends;
    };
    // Without a configuration the sale ends the pack. With one, CompleteOnSuccess decides, and the
    // last row leaves it out, so that pack stays on sale.
    const Case cases[] = {
        {"no entry yet", Bundle::NotListed, "", true},
        {"bundle not read", Bundle::NotRead, "", true},
        {"ends on a sale", Bundle::Read, R"(, "CompleteOnSuccess": true)", true},
        {"goes on after a sale", Bundle::Read, "", false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& each = cases[i];
        SCOPED_TRACE(each.Name);
        // Each case needs an id of its own, as a second spawn under the same id would be refused.
        const std::string id = fmt::format("up_{}", i);
        const auto config = WithBounds({{"rubies_pouch", 0}}, each.Switches);
        ASSERT_TRUE(Run(SpawnUPCommand(Entry(id), config)));
        if (each.Kind != Bundle::NotListed) {
            const bool read = each.Kind == Bundle::Read;
            // A bundle not yet read is held with its entry alone, with neither configuration nor
            // resources.
            packs.HoldRepository(std::make_shared<UPRepository>(
                Entry(id), read ? config : nullptr, read ? std::optional(OfferResourcesConfig()) : std::nullopt));
        }

        // The referrer ties the product to this pack and must be recorded before the sale is
        // processed.
        ASSERT_TRUE(Run(AddInAppProductReferrerCommand("rubies_pouch", id)));
        ASSERT_TRUE(Run(ProcessInAppReferrersCommand("rubies_pouch")));
        const auto state = Progress().OffersState.GetOffer<UPStateData>(id);
        EXPECT_EQ(state->IsFinished(), each.Ends);
        if (each.Ends) {
            EXPECT_EQ(state->FinishReason, OfferFinishReason::Success);
        }
        // The referrer is used up whether the pack ends or not. All cases sell the same product,
        // so one left behind would carry over into the next.
        EXPECT_FALSE(Progress().InAppReferrers.GetReferrer("rubies_pouch"));
    }
}

TEST_F(UniquePack, TheVariantsPlaceIsTheSalesSegmentation) {
    const auto config = WithBounds({{"rubies_handful", 0}, {"rubies_pouch", 5}});
    // Positions count from 0, so the second variant is "1". A variant the config doesn't contain
    // gives "-1", while a missing config gives an empty string, which keeps the two apart.
    EXPECT_EQ(UPOfferHelper::VariantPosition(config.get(), config->OfferVariants->at(1)), "1");
    EXPECT_EQ(UPOfferHelper::VariantPosition(config.get(), WithBounds({{"rubies_jar", 0}})->OfferVariants->front()),
              "-1");
    EXPECT_EQ(UPOfferHelper::VariantPosition(nullptr, config->OfferVariants->front()), "");
}

}  // namespace
}  // namespace Kavro

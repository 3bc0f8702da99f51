// Every kind of offer reads its rewards, prices and counts from a downloaded configuration and hands them out as they
// stand: a count that no reward may have refuses the offer before it spawns.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <fmt/format.h>

#include "core/json/JsonHelper.h"
#include "events/Marathon.h"
#include "events/SEConfig.h"
#include "gamedata/ShippedGameData.h"
#include "offers/blackfriday/BFOffer.h"
#include "offers/casket/MCOOffer.h"
#include "offers/cryptex/COOffer.h"
#include "offers/following/FOOffer.h"
#include "offers/lantern/LOOffer.h"
#include "offers/news/NMOffer.h"
#include "offers/regular/ROOffer.h"
#include "offers/segmented/SOOffer.h"
#include "offers/strongbox/SBOOffer.h"
#include "offers/uniquepack/UPOffer.h"
#include "progress/checks/ReplyBounds.h"
#include "tournaments/TOConfig.h"
#include "tournaments/train/TROConfig.h"

namespace Kavro {
namespace {

using namespace testing;

using MakeConfig = std::function<std::unique_ptr<BaseConfig>()>;

template <typename Config>
MakeConfig Make() {
    return [] { return std::make_unique<Config>(); };
}

std::string ShippedConfig(const std::string& bundle) {
    std::ifstream file(std::filesystem::path(KAVRO_BUNDLES) / bundle / "config.json");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// What the offer's manager does with a bundle's config: read it, then ask it for its problem.
std::string Problem(const MakeConfig& make, const std::string& text) {
    const std::unique_ptr<BaseConfig> config = make();
    try {
        JsonHelper::Populate(text, *config);
        return config->Problem(ShippedGameData());
    } catch (const std::exception& error) {
        return error.what();
    }
}

// One place in a shipped config where a count is read: `before` is replaced by `after` with the count in it. Where a
// count below 1 means none, such a count is no fault.
struct CountSite {
    const char* bundle;
    MakeConfig make;
    const char* before;
    const char* after;
    bool belowOneIsNone = false;
};

TEST(OfferConfigBounds, ACountNoRewardOrPriceMayHaveRefusesEveryKindOfOffer) {
    const CountSite sites[] = {
        {"mco_caskets", Make<MCOConfig>(), R"("Item=ruby=40")", R"("Item=ruby={}")"},
        {"mco_caskets", Make<MCOConfig>(), R"("Item=lightning=1")", R"("Item=lightning={}")"},
        {"mco_caskets", Make<MCOConfig>(), R"("Item=color=1")", R"("Item=color={}")"},
        {"mco_caskets", Make<MCOConfig>(), R"("_collectionRewards": 1)", R"("_collectionRewards": {})"},
        {"co_cryptex", Make<COConfig>(), R"("Item=ruby=20")", R"("Item=ruby={}")"},
        {"co_cryptex", Make<COConfig>(), R"("Item=ruby=15")", R"("Item=ruby={}")"},
        {"co_cryptex", Make<COConfig>(), R"("_seasonalCollectionRewards": 1)", R"("_seasonalCollectionRewards": {})"},
        {"lo_lanterns", Make<LOConfig>(), R"("Item=star=1")", R"("Item=star={}")"},
        {"lo_lanterns", Make<LOConfig>(), R"("_movesAdded": 3)", R"("_movesAdded": {})", true},
        {"sbo_strongbox", Make<SBOConfig>(), R"("_easyLevelRubies": 30)", R"("_easyLevelRubies": {})"},
        {"sbo_strongbox", Make<SBOConfig>(), R"("_maxRubiesToBuy": 400)", R"("_maxRubiesToBuy": {})"},
        {"up_ruby_pack", Make<UPConfig>(), R"("Item=blast=3")", R"("Item=blast={}")"},
        {"up_ruby_pack", Make<UPConfig>(), R"("_priceRubies": 180)", R"("_priceRubies": {})"},
        {"so_ember_rubies", Make<SOConfig>(), R"("Item=ruby=1200")", R"("Item=ruby={}")"},
        {"ro_craft_fair", Make<ROConfig>(), R"("Item=ruby=250")", R"("Item=ruby={}")"},
        {"bf_midnight_market", Make<BFConfig>(), R"("Item=ruby=300")", R"("Item=ruby={}")"},
        {"train_offer", Make<TROConfig>(), R"("Item=hummer=1")", R"("Item=hummer={}")"},
        {"train_offer", Make<TROConfig>(), R"("_ticketsReward": 6)", R"("_ticketsReward": {})"},
        {"train_offer", Make<TROConfig>(), R"("Item=ruby=5")", R"("Item=ruby={}")"},
        {"train_offer", Make<TROConfig>(), R"("_collectionRewards": 1)", R"("_collectionRewards": {})"},
        {"to_blast_fair", Make<TOConfig>(), R"("Item=ruby=40")", R"("Item=ruby={}")"},
        {"to_blast_fair", Make<TOConfig>(), R"("_collectionRewards": 2)", R"("_collectionRewards": {})"},
        {"mr_lanterns", Make<SEMarathonConfig>(), R"("Item=ruby=25")", R"("Item=ruby={}")"},
        {"mr_lanterns", Make<SEMarathonConfig>(), R"("Item=ruby=10")", R"("Item=ruby={}")"},
        {"se_ferry", Make<SEConfig>(), R"("Item=ruby=20")", R"("Item=ruby={}")"},
        {"news_reward", Make<NMConfig>(), R"("Item=ruby=30")", R"("Item=ruby={}")"},
    };
    // Below 0 it would take (unless it means none), at the field's limit or past the most the game keeps it would
    // flood.
    const std::string hostile[] = {"-1", "-2147483648", "2147483647", std::to_string(ReplyBounds::MaxCount + 1)};

    for (const CountSite& site : sites) {
        const std::string shipped = ShippedConfig(site.bundle);
        ASSERT_NE(shipped.find(site.before), std::string::npos) << site.bundle << " has no " << site.before;
        EXPECT_EQ(Problem(site.make, shipped), "") << site.bundle;
        for (const std::string& count : hostile) {
            std::string text = shipped;
            text.replace(text.find(site.before), std::string_view(site.before).size(),
                         fmt::format(fmt::runtime(site.after), count));
            if (site.belowOneIsNone && count.starts_with('-')) {
                EXPECT_EQ(Problem(site.make, text), "") << site.bundle << ": " << site.after << count;
            } else {
                EXPECT_THAT(Problem(site.make, text), HasSubstr(count)) << site.bundle << ": " << site.after << count;
            }
        }
    }
}

// A following offer's pack is one record of its bundle: a count that no reward may have costs that pack, which is never
// offered after its product, and the bundle still makes its offer with the other packs.
TEST(OfferConfigBounds, AFollowingPackWithACountNoRewardMayHaveCostsOnlyThatPack) {
    const std::string shipped = ShippedConfig("fo_ferry_follow");
    const std::string before = R"("Item=ruby=150")";
    ASSERT_NE(shipped.find(before), std::string::npos);
    for (const std::string& count :
         std::vector<std::string>{"-1", "-2147483648", "2147483647", std::to_string(ReplyBounds::MaxCount + 1)}) {
        std::string text = shipped;
        text.replace(text.find(before), before.size(), R"("Item=ruby=)" + count + '"');
        FOConfig config;
        JsonHelper::Populate(text, config);
        EXPECT_EQ(config.Problem(ShippedGameData()), "") << count;
        const FOOfferVariant& variant = config.AveragePayerVariants.front();
        EXPECT_FALSE(FOOfferHelper::FindPack(variant, "rubies_handful", ShippedGameData())) << count;
        EXPECT_TRUE(FOOfferHelper::FindPack(variant, "rubies_pouch", ShippedGameData())) << count;
    }
}

}  // namespace
}  // namespace Kavro

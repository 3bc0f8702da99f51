// The regular offer's choice of block, group and variant, and a bundle that can make no offer.
#include "core/json/JsonHelper.h"
#include "offers/regular/ROOffer.h"
#include "progress/SessionTest.h"
#include "support/ManifestEntries.h"

namespace Kavro {
namespace {

using namespace testing;

// The audience is what the spawn compares with the block ids of the config, so "payer" leads to
// the block of that id.
ManifestEntry Entry(const std::string& id, const std::string& audience) {
    return ReadManifestEntry("<entry id=\"" + id + "\" bundleId=\"ro\" type=\"regular_offer\" version=\"1\" " +
                             "url=\"http://x/ro\"><distribution type=\"fixed\" audience=\"" + audience +
                             "\" from=\"0\" till=\"4102444800000\"/></entry>");
}

// Only the order of the "main" group varies. The "late" group asks for 500 completed levels, which
// a new player lacks, and the "only" group lists just "a", so removing that offer leaves
// non-payers without a variant.
std::shared_ptr<ROConfig> Config(const std::string& order) {
    auto config = std::make_shared<ROConfig>();
    JsonHelper::Populate(R"({"_blocks":[
        {"_id":"payer","_groups":[
            {"_id":"late","_requirements":["CompletedLevelsCountRequirement:value=500"],"_offersIDs":["c"]},
            {"_id":"main","_order":")" +
                             order + R"(","_offersIDs":["a","b","c"]}]},
        {"_id":"non_payer","_groups":[{"_id":"only","_offersIDs":["a"]}]}],
        "_offers":[
            {"_id":"a","_discount":40,"_newProductId":"rubies_handful","_oldProductId":"rubies_pouch"},
            {"_id":"b","_newProductId":"rubies_pouch","_oldProductId":"rubies_jar"},
            {"_id":"c","_newProductId":"rubies_jar","_oldProductId":"rubies_sack"}]})",
                         *config);
    return config;
}

class RegularOffer : public SessionTest {
protected:
    // Returns the choice as "block:group:offer", for example "payer:main:a". Each call within a
    // case needs a new id, because an id that has spawned is refused.
    std::string Spawn(const std::string& id, const std::shared_ptr<ROConfig>& config,
                      const std::string& audience = "payer") {
        const SpawnROCommand command(Entry(id, audience), config, data, Progress());
        EXPECT_TRUE(Run(command));
        return command.BlockID() + ":" + command.GroupID() + ":" + command.OfferID();
    }
};

TEST_F(RegularOffer, ASeriesHandsItsVariantsOutInTurn) {
    const auto config = Config("Series");
    std::vector<std::string> chosen;
    // The turn is kept in the player's progress across different offer ids, so the fourth spawn
    // wraps round to "a".
    for (int i = 0; i < 4; ++i) chosen.push_back(Spawn("ro_" + std::to_string(i), config));
    // The group whose requirement fails is passed over.
    EXPECT_THAT(chosen, ElementsAre("payer:main:a", "payer:main:b", "payer:main:c", "payer:main:a"));
}

TEST_F(RegularOffer, ARandomGroupDrawsAmongTheLeastShown) {
    const auto config = Config("Random");
    Spawn("ro_1", config);
    Spawn("ro_2", config);
    // Two of three are taken, so the third is the only one left among the least shown.
    std::set<std::string> shown;
    for (const auto& state : Progress().OffersState.GetOffersByType<ROStateData>()) shown.insert(state->OfferID);
    // Two distinct ids prove that the second draw avoided the first one's variant; without that
    // the check on the third would mean little.
    ASSERT_EQ(shown.size(), 2u);
    const std::string third = Spawn("ro_3", config);
    // Cuts the offer id out after the last colon: "payer:main:c" gives "c".
    EXPECT_FALSE(shown.contains(third.substr(third.rfind(':') + 1)));
}

TEST_F(RegularOffer, AnUnknownAudienceTakesTheLastBlockAndASecondSpawnIsRefused) {
    const auto config = Config("Series");
    EXPECT_EQ(Spawn("ro_x", config, "someone_else"), "non_payer:only:a");
    // The id alone decides: another audience, which would lead to another block, does not allow a
    // second spawn.
    EXPECT_EQ(Refusal(SpawnROCommand(Entry("ro_x", "payer"), config, data, Progress())),
              RequirementCheckResult::OfferWasSpawnedBefore);
}

// A bundle is taken whole, whatever it names: the spawn refuses the variant chosen for the player when it is not there.
TEST_F(RegularOffer, ABundleThatNamesWhatIsNotThereIsRefusedOnlyForTheVariantChosen) {
    auto config = Config("Series");
    // The last offer is "c". A series starts with "a", so the first spawn does not meet the
    // unknown product.
    config->_offers.back()._newProductId = "no_such_product";
    EXPECT_EQ(config->Problem(data), "");
    EXPECT_EQ(std::make_shared<ROConfig>()->Problem(data), "");
    EXPECT_EQ(Spawn("ro_1", config), "payer:main:a");

    // Removes "a", the only offer that the non-payers' group names.
    config->_offers.erase(config->_offers.begin());
    EXPECT_EQ(config->Problem(data), "");
    EXPECT_EQ(Refusal(SpawnROCommand(Entry("ro_2", "non_payer"), config, data, Progress())),
              RequirementCheckResult::NoOfferVariantForPlayer);
    // A refused spawn leaves no saved state behind.
    EXPECT_FALSE(Progress().OffersState.GetOffer<ROStateData>("ro_2"));
}

}  // namespace
}  // namespace Kavro

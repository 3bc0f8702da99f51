// The new-town offer's spawn, once for a town whatever the entry's distribution window says; and the second town's
// chain of quests.
#include <set>

#include "offers/newtown/NTOffer.h"
#include "progress/SessionTest.h"
#include "support/ManifestEntries.h"

namespace Kavro {
namespace {

ManifestEntry Entry(const std::string& id, const std::string& from, const std::string& till) {
    return ReadManifestEntry("<entry id=\"" + id +
                             "\" bundleId=\"nt\" type=\"new_town\" version=\"1\" url=\"http://x/nt\">" +
                             "<distribution type=\"fixed\" from=\"" + from + "\" till=\"" + till + "\"/></entry>");
}

using NewTownOffer = SessionTest;

TEST_F(NewTownOffer, ATownIsSpawnedAndStartedEvenOutsideItsWindowButOnlyOnce) {
    // A window that closed in 1970.
    ASSERT_TRUE(Run(SpawnNTCommand(Entry("NTVoredezedav", "0", "1000"))));
    const auto states = Progress().OffersState.GetActiveOffers<NTStateData>();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states.front()->Id, "NTVoredezedav");
    EXPECT_TRUE(states.front()->IsStarted());

    EXPECT_EQ(Refusal(SpawnNTCommand(Entry("NTVoredezedav", "0", "4102444800000"))),
              RequirementCheckResult::OfferWasSpawnedBefore);
    ASSERT_EQ(Progress().OffersState.GetOffersByType<NTStateData>().size(), 1u);
    EXPECT_EQ(Progress().OffersState.GetOffersByType<NTStateData>().front(), states.front());
}

// A house's quests can only be paid for by the levels of the houses restored before it in its own town.
TEST_F(NewTownOffer, EveryQuestOfTheSecondTownAsksForWhatItsRestoredHousesGenerate) {
    std::set<std::string> generated;
    int houses = 0;
    for (const BuildingTemplate& building : data.Templates().GetAllBuildingsTemplates()) {
        if (building.Town != "NTVoredezedav") continue;
        ++houses;
        for (const std::string& questId : building.QuestsToDisenchant) {
            for (const Price& price : data.Templates().GetQuestTemplate(questId)->RequiredItems)
                EXPECT_TRUE(generated.contains(price.ItemId)) << questId << " asks for " << price.ItemId;
        }
        generated.insert(building.GeneratesMaterials.begin(), building.GeneratesMaterials.end());
    }
    EXPECT_GE(houses, 6);
}

}  // namespace
}  // namespace Kavro

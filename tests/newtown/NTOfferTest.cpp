// The new-town offer's spawn: once for a town, whatever the entry's distribution window says.
#include <pugixml.hpp>

#include "offers/newtown/NTOffer.h"
#include "progress/SessionTest.h"

namespace Kavro {
namespace {

ManifestEntry Entry(const std::string& id, const std::string& from, const std::string& till) {
    pugi::xml_document document;
    const std::string xml = "<entry id=\"" + id +
                            "\" bundleId=\"nt\" type=\"new_town\" version=\"1\" url=\"http://x/nt\">" +
                            "<distribution type=\"fixed\" from=\"" + from + "\" till=\"" + till + "\"/></entry>";
    document.load_string(xml.c_str());
    ManifestEntry entry;
    entry.InitFromXml(document.first_child());
    return entry;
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

}  // namespace
}  // namespace Kavro

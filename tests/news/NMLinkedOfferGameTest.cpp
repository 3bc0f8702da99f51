// What an "Offer" message opens in the whole game, where the events and the pass tell their own states apart.
#include "app/GameTest.h"
#include "battlepass/BPStateData.h"
#include "core/json/JsonHelper.h"
#include "core/json/JsonTypes.h"
#include "events/Marathon.h"
#include "offers/news/NMManager.h"
#include "progress/SessionTest.h"
#include "support/ManifestEntries.h"

namespace Kavro {
namespace {

using namespace testing;

// A state of another kind whose manifest says it is an event's.
struct NamedLikeAnEvent : OfferStateBase {
    NamedLikeAnEvent() : OfferStateBase("mr_fake", false, OfferEntry("mr_fake", "mr_fake", "special_event_marathon")) {}
};

const JsonSubclass<NamedLikeAnEvent, OfferStateBase> namedType("NMTestNamedLikeAnEvent");

class NMLinkedOfferGameTest : public GameTest {
protected:
    void OpenMessageFor(const std::string& referencedId) {
        auto config = std::make_shared<NMConfig>();
        JsonHelper::Populate(R"({"_type":"Offer","_referencedOfferId":")" + referencedId + R"("})", *config);
        auto state = std::make_shared<NMStateData>("nm_" + referencedId, NewsType::Offer, referencedId, 0, 0,
                                                   std::nullopt, false, OfferEntry("nm", "nm", "news_message"));
        NMModel(game.Session(), config, state, OfferResourcesConfig()).OpenOfferOrLink();
    }
};

TEST_F(NMLinkedOfferGameTest, AMessageOpensARunningEventByItsKindAndAPassAsAPass) {
    game.Boot();
    OffersState& offers = Progress().OffersState;
    offers.AddOffer(std::make_shared<SEStateMarathon>("mr_1", OfferEntry("mr_1", "mr_1", "special_event_marathon")),
                    true);
    offers.AddOffer(std::make_shared<BPStateData>("season_x", OfferEntry("season_x", "season_x", "battle_pass")), true);
    offers.AddOffer(std::make_shared<NamedLikeAnEvent>(), true);

    SentAnalytics analytics;
    OpenMessageFor("mr_1");
    OpenMessageFor("season_x");
    OpenMessageFor("mr_fake");
    EXPECT_THAT(analytics.Values("inboxOffer", "target_type"), ElementsAre("marathon", "battle_pass"));
    EXPECT_THAT(analytics.Values("inboxOffer", "target_id"), ElementsAre("mr_1", "season_x"));
    // What is no event's state opens the message's link.
    EXPECT_THAT(analytics.Values("inboxClick", "news_id"), ElementsAre("nm_mr_fake"));
}

}  // namespace
}  // namespace Kavro

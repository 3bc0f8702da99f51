#include "app/features/LiveFeatures.h"
#include "events/SEManager.h"
#include "events/SETownIcon.h"
#include "offers/OfferIcons.h"
#include "tutorials/events/SERollBackMapTutorial.h"

namespace Kavro {

FeatureRegistration RegisterSpecialEvents() {
    FeatureRegistration feature{.Name = "special events"};
    feature.Managers = {ManagerRow::Of<SEManager>("SEManager", {"ManifestManager", "LoadableContentManager"})};
    feature.TownIcons = {{OfferType::SE, [](GameSession& session, TownOffersPanel& panel) {
                              OfferIcons::Add<SEManager, IconSlotSE>(session, panel, "PREF_IconSlot");
                          }}};
    feature.Tutorials = {
        {"SERollBackMapTutorial",
         [](GameSession& session) { return std::make_unique<SERollBackMapTutorial>(session); }},
    };
    return feature;
}

}  // namespace Kavro

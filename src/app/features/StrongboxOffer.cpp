#include "app/features/LiveFeatures.h"
#include "app/passtasks/OfferPassTasks.h"
#include "legacy/offers/OfferConversions.h"
#include "offers/OfferIcons.h"
#include "offers/strongbox/SBOManager.h"

namespace Kavro {

FeatureRegistration RegisterStrongboxOffer() {
    FeatureRegistration feature{.Name = "strongbox offer"};
    feature.Managers = {ManagerRow::Of<SBOManager>("SBOManager", {"ManifestManager", "LoadableContentManager"})};
    feature.Sales = {{"SBOStateData", SettleSBOSale}};
    feature.TownIcons = {{OfferType::SBO, [](GameSession& session, TownOffersPanel& panel) {
                              OfferIcons::Add<SBOManager, IconSlotSBO>(session, panel, "PREF_IconSlot");
                          }}};
    feature.OldOffers = {{"strongbox_offer", AirToVelqorMigrateHelper::ConvertSBOOffer}};
    feature.PassTasks = {{BPTaskType::strongbox, BPTaskFactory::Row<BPStrongboxTaskModel>()}};
    return feature;
}

}  // namespace Kavro

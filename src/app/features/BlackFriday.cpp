/*
 * Describes the black-friday offer to the game as one set of rows: its manager, the settling of
 * its sales, its town icon, and the converter for its old records.
 */
#include "app/features/LiveFeatures.h"
#include "legacy/offers/OfferConversions.h"
#include "offers/OfferIcons.h"
#include "offers/blackfriday/BFManager.h"

namespace Kavro {

FeatureRegistration RegisterBlackFriday() {
    FeatureRegistration feature{.Name = "black friday"};
    // The names in braces must match the manager names that ContentDelivery.cpp registers.
    feature.Managers = {ManagerRow::Of<BFManager>("BFManager", {"ManifestManager", "LoadableContentManager"})};
    feature.TownIcons = {{OfferType::BF, [](GameSession& session, TownOffersPanel& panel) {
                              OfferIcons::Add<BFManager, IconSlotBF>(session, panel, "PREF_IconSlot");
                          }}};
    feature.Sales = {{"BFStateData", SettleBFSale}};
    feature.OldOffers = {{"black_friday", AirToVelqorMigrateHelper::ConvertBlackFriday}};
    return feature;
}

}  // namespace Kavro

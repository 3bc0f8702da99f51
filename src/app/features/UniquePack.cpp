/*
 * Registers the unique pack offer: its manager with the two managers named beside it, its town
 * icon through the shared icon helper, and the function that settles a sale for its state type.
 */
#include "app/features/LiveFeatures.h"
#include "offers/OfferIcons.h"
#include "offers/uniquepack/UPManager.h"

namespace Kavro {

FeatureRegistration RegisterUniquePack() {
    FeatureRegistration feature{.Name = "unique pack offer"};
    feature.Managers = {ManagerRow::Of<UPManager>("UPManager", {"ManifestManager", "LoadableContentManager"})};
    feature.TownIcons = {{OfferType::UP, [](GameSession& session, TownOffersPanel& panel) {
                              OfferIcons::Add<UPManager, IconSlotUP>(session, panel, "PREF_IconSlot");
                          }}};
    feature.Sales = {{"UPStateData", SettleUPSale}};
    return feature;
}

}  // namespace Kavro

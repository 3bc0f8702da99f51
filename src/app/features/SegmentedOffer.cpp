/*
 * Describes SOManager with its town icon, a slot of type IconSlotSO, and the settling of its
 * sales.
 */
#include "app/features/LiveFeatures.h"
#include "offers/OfferIcons.h"
#include "offers/OfferSales.h"
#include "offers/segmented/SOManager.h"

namespace Kavro {

FeatureRegistration RegisterSegmentedOffer() {
    FeatureRegistration feature{.Name = "segmented offer"};
    feature.Managers = {ManagerRow::Of<SOManager>("SOManager", {"ManifestManager", "LoadableContentManager"})};
    feature.TownIcons = {{OfferType::SO, [](GameSession& session, TownOffersPanel& panel) {
                              OfferIcons::Add<SOManager, IconSlotSO>(session, panel, "PREF_IconSlot");
                          }}};
    // Sales are matched to this row by text, so "SOStateData" has to stay as the sales name it.
    feature.Sales = {OfferSales::FinishOnSuccess<SOManager>("SOStateData")};
    return feature;
}

}  // namespace Kavro

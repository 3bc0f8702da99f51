/*
 * Describes ROManager with its town icon and the settling of its sales, both built by the shared
 * offer helpers.
 */
#include "app/features/LiveFeatures.h"
#include "offers/OfferIcons.h"
#include "offers/OfferSales.h"
#include "offers/regular/ROManager.h"

namespace Kavro {

FeatureRegistration RegisterRegularOffer() {
    FeatureRegistration feature{.Name = "regular offer"};
    feature.Managers = {ManagerRow::Of<ROManager>("ROManager", {"ManifestManager", "LoadableContentManager"})};
    feature.TownIcons = {{OfferType::RO, [](GameSession& session, TownOffersPanel& panel) {
                              OfferIcons::Add<ROManager, IconSlotRO>(session, panel, "PREF_IconSlot");
                          }}};
    // The key is plain text that the compiler does not tie to ROManager, so renaming one leaves
    // the other unchanged.
    feature.Sales = {OfferSales::FinishOnSuccess<ROManager>("ROStateData")};
    return feature;
}

}  // namespace Kavro

/*
 * Describes POManager and the settling of its sales, which goes to SettlePOSale under the key
 * "POStateData".
 */
#include "app/features/LiveFeatures.h"
#include "offers/pioneer/POManager.h"

namespace Kavro {

FeatureRegistration RegisterPioneerOffer() {
    FeatureRegistration feature{.Name = "pioneer offer"};
    feature.Managers = {ManagerRow::Of<POManager>("POManager", {"ManifestManager", "LoadableContentManager"})};
    feature.Sales = {{"POStateData", SettlePOSale}};
    return feature;
}

}  // namespace Kavro

/*
 * Describes a feature of one manager, NTManager, listed with the names ManifestManager and
 * LoadableContentManager, and nothing besides.
 */
#include "app/features/LiveFeatures.h"
#include "offers/newtown/NTManager.h"

namespace Kavro {

FeatureRegistration RegisterNewTownOffer() {
    FeatureRegistration feature{.Name = "new town offer"};
    feature.Managers = {ManagerRow::Of<NTManager>("NTManager", {"ManifestManager", "LoadableContentManager"})};
    return feature;
}

}  // namespace Kavro

/*
 * Registers only a manager for the following offer, with no town icon, moment step or pass task.
 */
#include "app/features/LiveFeatures.h"
#include "offers/following/FOManager.h"

namespace Kavro {

FeatureRegistration RegisterFollowingOffer() {
    FeatureRegistration feature{.Name = "following offer"};
    feature.Managers = {ManagerRow::Of<FOManager>("FOManager", {"ManifestManager", "LoadableContentManager"})};
    return feature;
}

}  // namespace Kavro

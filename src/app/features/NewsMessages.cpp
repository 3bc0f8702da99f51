/*
 * Describes a feature of one manager, NMManager, and one migration step,
 * NMOfferHelper::MigrateToKinds, which is filed under version 50.22.0 with step number 1.
 */
#include "app/features/LiveFeatures.h"
#include "offers/news/NMManager.h"

namespace Kavro {

FeatureRegistration RegisterNewsMessages() {
    FeatureRegistration feature{.Name = "news messages"};
    feature.Managers = {ManagerRow::Of<NMManager>("NMManager", {"ManifestManager", "LoadableContentManager"})};
    feature.MigrationSteps = {{Version(50, 22, 0), 1, "news messages", NMOfferHelper::MigrateToKinds}};
    return feature;
}

}  // namespace Kavro

#include "app/features/LiveFeatures.h"
#include "offers/news/NMManager.h"

namespace Kavro {

FeatureRegistration RegisterNewsMessages() {
    FeatureRegistration feature{.Name = "news messages"};
    feature.Managers = {ManagerRow::Of<NMManager>("NMManager", {"ManifestManager", "LoadableContentManager"})};
    return feature;
}

}  // namespace Kavro

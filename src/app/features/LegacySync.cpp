/*
 * Registers the manager that exchanges data with the older client's server, also under its
 * pending-data interface, and initializes it once progress is ready.
 */
#include "app/features/LiveFeatures.h"
#include "legacy/LegacySyncManager.h"

namespace Kavro {

FeatureRegistration RegisterLegacySync() {
    FeatureRegistration feature{.Name = "legacy sync"};
    feature.Managers = {ManagerRow::Of<LegacySyncManager, IPendingSyncData>("LegacySyncManager")};
    feature.MomentSteps = {
        {Moment::ProgressReady, "legacy sync",
         [](GameSession& session) { session.Managers.Get<LegacySyncManager>().Initialize(); }},
    };
    return feature;
}

}  // namespace Kavro

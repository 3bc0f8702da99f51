#include "app/features/LiveFeatures.h"
#include "town/notifications/NotificationsManager.h"
#include "town/rateus/RateUs.h"
#include "town/support/BugReporterManager.h"

namespace Kavro {

// Reminders while the game is away, the rate prompt, problem reports and the device's game services.
FeatureRegistration PlayerServices() {
    FeatureRegistration feature{.Name = "player services"};
    feature.Managers = {
        ManagerRow::Of<RateUsManager>("RateUsManager"),
        ManagerRow::Of<NotificationsManager>("NotificationsManager"),
        ManagerRow::Of<BugReporterManager, IProblemReporter>("BugReporterManager"),
    };
    return feature;
}

}  // namespace Kavro

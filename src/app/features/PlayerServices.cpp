#include "app/features/LiveFeatures.h"
#include "town/notifications/NotificationsManager.h"

namespace Kavro {

// Reminders while the game is away, the rate prompt, problem reports and the device's game services.
FeatureRegistration PlayerServices() {
    FeatureRegistration feature{.Name = "player services"};
    feature.Managers = {
        ManagerRow::Of<NotificationsManager>("NotificationsManager"),
    };
    return feature;
}

}  // namespace Kavro

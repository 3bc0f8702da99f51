#include "app/features/LiveFeatures.h"
#include "core/Constants.h"
#include "town/achievements/Achievements.h"
#include "town/notifications/NotificationsManager.h"
#include "town/rateus/RateUs.h"
#include "town/support/BugReporterManager.h"

namespace Kavro {
namespace {

// The desktop has the game services' stand-in; the web build has none.
void CreateAchievementsManager(GameSession& session) {
    if (session.Managers.Has<IGameServices>()) return;
    if (Constants::CurrentPlatformIsFacebook()) {
        session.Managers.Add<IGameServices>(std::make_unique<DisabledAchievementsManager>(session));
    } else {
        session.Managers.Add<IGameServices>(std::make_unique<GameServicesAchievementsManager>(session));
    }
}

}  // namespace

// Reminders while the game is away, the rate prompt, problem reports and the device's game services.
FeatureRegistration PlayerServices() {
    FeatureRegistration feature{.Name = "player services"};
    feature.Managers = {
        ManagerRow::Of<RateUsManager>("RateUsManager"),
        {"IAchievementsManager", &typeid(IGameServices), {}, CreateAchievementsManager},
        ManagerRow::Of<NotificationsManager>("NotificationsManager"),
        ManagerRow::Of<BugReporterManager, IProblemReporter>("BugReporterManager"),
    };
    return feature;
}

}  // namespace Kavro

#include "app/PlatformSpecificFactoryHelper.h"
#include "app/features/LiveFeatures.h"
#include "app/features/OfferReminders.h"
#include "platform/device/Device.h"
#include "platform/device/SystemSheet.h"
#include "town/achievements/Achievements.h"
#include "town/notifications/NotificationsManager.h"
#include "town/rateus/RateUs.h"
#include "town/support/BugReporterManager.h"

namespace Kavro {
namespace {

void CreateAchievementsManager(GameSession& session) {
    if (session.Managers.Has<IAchievementsManager>()) return;
    session.Managers.Add<IAchievementsManager>(PlatformSpecificFactoryHelper::CreateAchievementsManager(session));
}

// The desktop's stand-in of the store's page, over the game as a phone's store would be. The page is the game's own,
// whichever link asked for it, and the player sees the page rather than its address.
void ShowStorePage(GameSession&) {
    Device::SetStorePage([](const std::string&) {
        static SystemSheet* const sheet = new SystemSheet;
        sheet->Open("Platform/StorePageSheet", {}, [](const std::string&) {});
    });
}

}  // namespace

// Reminders while the game is away, the rate prompt, problem reports and the device's game services.
FeatureRegistration RegisterPlayerServices() {
    FeatureRegistration feature{.Name = "player services"};
    feature.Managers = {
        ManagerRow::Of<RateUsManager>("RateUsManager"),
        {"IAchievementsManager", &typeid(IAchievementsManager), {}, CreateAchievementsManager},
        ManagerRow::Of<NotificationsManager>("NotificationsManager", {"InAppPurchaseGameManager"}),
        ManagerRow::Of<BugReporterManager, IProblemReporter>("BugReporterManager"),
    };
    feature.MomentSteps = {
        {Moment::SessionCreated, "store page", ShowStorePage},
        {Moment::SessionCreated, "offer reminders", [](GameSession&) { AddOfferReminderSources(); }}};
    return feature;
}

}  // namespace Kavro

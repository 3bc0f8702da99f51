/*
 * Publishes disenchant events on the global event bus and counts the permission asks that the
 * notifications manager then queues. The fixture marks push notifications as unavailable before it
 * builds the manager. The outcome is read from the town action queue, a singleton that outlives
 * each test, so the destructor empties it.
 */
#include <gmock/gmock.h>

#include "core/events/GlobalEventManager.h"
#include "core/json/JsonValue.h"
#include "progress/SessionTest.h"
#include "support/ExpectedErrors.h"
#include "town/notifications/NotificationsManager.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {
namespace {

// Without the push service its side counts as not authorised, so restored buildings ask for permission.
class NotificationPermission : public SessionTest {
protected:
    NotificationPermission() {
        EditTable("FeatureAvailabilityTemplates", [](JsonValue::Array& rows) {
            for (JsonValue& row : rows) {
                if (row["Name"].AsString() == "PushNotifications") row.Set("Available", false);
            }
        });
        manager = std::make_unique<NotificationsManager>(session);
    }
    ~NotificationPermission() override { TownActionQueueManager::Instance().ClearActions(); }

    static std::size_t Asks() {
        return TownActionQueueManager::Instance().GetAllActions<ShowNotificationPermissionAction>().size();
    }

    std::unique_ptr<NotificationsManager> manager;
};

TEST_F(NotificationPermission, FromTheThirdBuildingEachRestorationQueuesOneAsk) {
    const struct {
        const char* buildingId;
        std::size_t asksAfter;
    } restorations[] = {{"2", 0}, {"NaN", 0}, {"3", 1}, {" 12 ", 2}};
    // asksAfter is the running total, not the increase. The padded " 12 " raises it from 1 to 2,
    // so spaces around a number do no harm, while "NaN" adds nothing.
    for (const auto& [buildingId, asksAfter] : restorations) {
        GlobalEventManager::Publish(DisenchantBuildingEvent{buildingId});
        EXPECT_EQ(Asks(), asksAfter) << buildingId;
    }

    ExpectedErrors errors{"Can't parse: north_tower to int!"};
    GlobalEventManager::Publish(DisenchantBuildingEvent{"north_tower"});
    // An id that is not a number queues no ask, so the total stays at the 2 reached by the loop.
    EXPECT_EQ(Asks(), 2u);
}

}  // namespace
}  // namespace Kavro

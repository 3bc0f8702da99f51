// Turns the candidate reminders into the ones handed to the device: drops those that are over, fall outside the
// waking hours of the next three days, were delivered today or have no text; cuts them into one piece a day; and
// spreads each day's pieces over the evening, the morning and midday, as many as the player's activity allows.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "town/notifications/LocalNotificationModel.h"

namespace Kavro {

class GameSession;
class LocalNotificationsPrefsCache;

// One placed piece of a candidate. The candidate is shared by the pieces of its days.
struct LocalNotificationSchedule {
    std::shared_ptr<LocalNotificationModel> Model;
    RangeData TimeRange;
    std::int64_t ScheduledTime = 0;

    std::string ToString() const;
};

// The pieces by day, the days in the order in which each first got a piece.
class SchedulePack {
public:
    void AddSchedule(int day, LocalNotificationSchedule schedule);
    std::vector<LocalNotificationSchedule>* GetSchedulesForDay(int day);
    std::vector<LocalNotificationSchedule> GetAll() const;

private:
    std::vector<std::pair<int, std::vector<LocalNotificationSchedule>>> _schedules;
};

class LocalNotificationsCollector {
public:
    static constexpr std::int64_t FIRST_NOTIFICATION_SHOW_DELAY = 300;
    static constexpr std::int64_t LOCAL_NOTIFICATION_MIN_INTERVAL_SEC = 1800;
    static constexpr int THREE_DAYS = 3;

    LocalNotificationsCollector(GameSession& session, const LocalNotificationsPrefsCache& cache)
        : _session(session), _cache(cache) {}

    std::vector<LocalNotificationSchedule> GetAllNotifications() const;

    // The same steps on given candidates and activity, which is what the session's statistics give.
    std::vector<LocalNotificationSchedule> Collect(std::vector<LocalNotificationModel> candidates,
                                                   const std::array<float, 3>& activity) const;

    static int LimitForActivity(float activity);

private:
    GameSession& _session;
    const LocalNotificationsPrefsCache& _cache;
};

}  // namespace Kavro

// What was handed to the device at the last trip to the background, and what has been delivered since, kept in the
// device's settings between runs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Kavro {

class JsonFields;

struct LocalNotificationsPrefsConfig {
    // The UTC day number and the time of the last save; 0 after a clear.
    std::int64_t LastDay = 0;
    std::int64_t LastScheduleTime = 0;
    // Reminder id to its delay from LastScheduleTime.
    std::map<std::string, std::int64_t> ScheduledNotifications;
    // Delivered on LastDay.
    std::vector<std::string> ShowedNotifications;
    std::map<std::string, int> ShowedNotificationsAmount;

    void Describe(JsonFields& fields);
};

class LocalNotificationsPrefsCache {
public:
    static constexpr char PrefsKeyID[] = "kavro.localnotifications.config";

    LocalNotificationsPrefsCache() { LoadConfig(); }

    void LoadConfig();
    void Save();
    void ClearCurrentDayData();
    void AddSchedule(const std::string& id, std::int64_t delay) { _prefsConfig.ScheduledNotifications[id] = delay; }
    // Counts what was delivered while the game was away.
    void OnUpdate();
    // The first delivery stores 0, so it reads as no delivery at all; the second makes it 1.
    void IncreaseAmount(const std::string& id);
    int GetShowAmount(const std::string& id) const;
    bool IsAlreadyShownToday(const std::string& id) const;

    const LocalNotificationsPrefsConfig& Config() const { return _prefsConfig; }

private:
    LocalNotificationsPrefsConfig _prefsConfig;
};

}  // namespace Kavro

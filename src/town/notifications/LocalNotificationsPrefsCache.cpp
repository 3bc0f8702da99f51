/*
 * Keeps the record of scheduled and delivered reminders in the device's settings and works out
 * deliveries from the clock alone. At a trip to the background the delays are added and then
 * saved; OnUpdate later compares them with the current time, notes those that have passed and
 * empties the list. Each save also moves LastScheduleTime, from which the delays count, so they
 * have to be added just before the save that stamps them.
 */
#include "town/notifications/LocalNotificationsPrefsCache.h"

#include <algorithm>

#include "core/json/JsonHelper.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "platform/storage/PlayerPrefs.h"

namespace Kavro {

// The keys are the stored names, so a renamed key no longer finds what an earlier run saved.
void LocalNotificationsPrefsConfig::Describe(JsonFields& fields) {
    fields.Add("LastDay", LastDay);
    fields.Add("LastScheduleTime", LastScheduleTime);
    fields.Add("ScheduledNotifications", ScheduledNotifications, JsonForm::Object);
    fields.Add("ShowedNotifications", ShowedNotifications, JsonForm::Array);
    fields.Add("ShowedNotificationsAmount", ShowedNotificationsAmount, JsonForm::Object);
}

void LocalNotificationsPrefsCache::LoadConfig() {
    _prefsConfig = {};
    const std::string text = PlayerPrefs::GetString(PrefsKeyID);
    if (text.empty()) return;
    try {
        JsonHelper::Populate(text, _prefsConfig);
    } catch (const std::exception& e) {
        // Like a failed save: the entry goes, and the record starts anew.
        GameLogger::LogError(std::string("Load LocalNotifications config error: ") + e.what());
        PlayerPrefs::DeleteKey(PrefsKeyID);
        // Populate may have filled some fields before it threw, so the half-read record is
        // dropped.
        _prefsConfig = {};
    }
}

void LocalNotificationsPrefsCache::Save() {
    _prefsConfig.LastDay = TimeHelper::NowTotalDays();
    _prefsConfig.LastScheduleTime = TimeHelper::NowTotalSeconds();
    try {
        PlayerPrefs::SetString(PrefsKeyID, JsonHelper::SerializeToString(_prefsConfig));
        PlayerPrefs::Flush();
    } catch (const std::exception& e) {
        GameLogger::LogError(std::string("Save LocalNotifications config error: ") + e.what());
        PlayerPrefs::DeleteKey(PrefsKeyID);
        ClearCurrentDayData();
    }
}

// ShowedNotificationsAmount stays, because it counts over all days.
void LocalNotificationsPrefsCache::ClearCurrentDayData() {
    _prefsConfig.LastDay = 0;
    _prefsConfig.LastScheduleTime = 0;
    _prefsConfig.ScheduledNotifications.clear();
    _prefsConfig.ShowedNotifications.clear();
}

void LocalNotificationsPrefsCache::OnUpdate() {
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    // LastScheduleTime is read at each call, and a clear sets it to 0, which would make pending
    // delays look passed. The comparison is strict: saved at 10000 with a delay of 1800, a
    // reminder counts from 11801 on, not at 11800.
    const auto isDelivered = [&](std::int64_t delay) { return _prefsConfig.LastScheduleTime + delay < now; };

    // The day's data may be cleared below, so the deliveries are taken first.
    const auto scheduled = _prefsConfig.ScheduledNotifications;
    for (const auto& [id, delay] : scheduled) {
        if (isDelivered(delay)) IncreaseAmount(id);
    }

    const std::int64_t today = TimeHelper::NowTotalDays();
    if (_prefsConfig.LastDay != today) {
        ClearCurrentDayData();
        _prefsConfig.LastDay = today;
    } else {
        for (const auto& [id, delay] : scheduled) {
            if (isDelivered(delay) && !IsAlreadyShownToday(id)) _prefsConfig.ShowedNotifications.push_back(id);
        }
    }

    // Emptied so that the next OnUpdate doesn't count the same deliveries again; the save below
    // moves the base time of the delays.
    _prefsConfig.ScheduledNotifications.clear();
    Save();
}

void LocalNotificationsPrefsCache::IncreaseAmount(const std::string& id) {
    const auto found = _prefsConfig.ShowedNotificationsAmount.find(id);
    if (found != _prefsConfig.ShowedNotificationsAmount.end()) {
        ++found->second;
    } else {
        _prefsConfig.ShowedNotificationsAmount[id] = 0;
    }
}

int LocalNotificationsPrefsCache::GetShowAmount(const std::string& id) const {
    const auto found = _prefsConfig.ShowedNotificationsAmount.find(id);
    return found == _prefsConfig.ShowedNotificationsAmount.end() ? 0 : found->second;
}

// A change of day empties the list only at the next OnUpdate.
bool LocalNotificationsPrefsCache::IsAlreadyShownToday(const std::string& id) const {
    return std::ranges::find(_prefsConfig.ShowedNotifications, id) != _prefsConfig.ShowedNotifications.end();
}

}  // namespace Kavro

/*
 * Carries reminders from the collector to the device and keeps the delivery record in step. The
 * controller asks its platform for a blank record, fills it through the common interface and hands
 * it back; the Android platform then passes the service's own note inside it to the device.
 * Initialize has to come first, since it creates the platform, the record cache and the collector
 * that reads the cache. From then on each trip to the background schedules a fresh set and saves
 * its delays, and each return counts the deliveries and cancels what is still pending.
 */
#include "town/notifications/NotificationPlatforms.h"

#include <stdexcept>

#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "platform/notifications/LocalNotifications.h"
#include "town/notifications/LocalNotificationsCollector.h"
#include "town/notifications/LocalNotificationsPrefsCache.h"

namespace Kavro {
namespace {

constexpr char ProductName[] = "Harrowmire";

// Built at the first call and kept until the program ends, so the notes can take it by reference
// at any time.
const std::string& DefaultChannelID() {
    static const std::string id = std::string(ProductName) + ".default";
    return id;
}

const std::string& MutedChannelID() {
    static const std::string id = std::string(ProductName) + ".muted";
    return id;
}

// A record of the device service, filled as the service expects it.
class AndroidLocalNotification : public ILocalNotification {
public:
    AndroidLocalNotification() {
        internalNotification.smallIcon = "bell";
        internalNotification.smallIconColor = "#00000000";
        internalNotification.vibration = true;
        internalNotification.largeIcon = "app_icon";
        internalNotification.light = true;
        internalNotification.multiLine = true;
        internalNotification.inexact = true;
        // Goes through the setter so that the sound flag, the channel id and the channel name
        // start out in agreement.
        SetPlaySound(true);
        // Each record takes a new id from the service, so that several can be pending together and
        // be cancelled one by one.
        internalNotification.id = LocalNotifications::NextId();
    }

    std::optional<int> Id() const override { return internalNotification.id; }
    // The service's note has no empty id, so a missing one becomes 0.
    void SetId(std::optional<int> id) override { internalNotification.id = id.value_or(0); }
    std::string Title() const override { return internalNotification.title; }
    void SetTitle(std::string title) override { internalNotification.title = std::move(title); }
    std::string Body() const override { return internalNotification.message; }
    void SetBody(std::string body) override { internalNotification.message = std::move(body); }
    // The note of this platform carries no subtitle: the setter drops the value and the getter
    // answers nothing.
    std::optional<std::string> Subtitle() const override { return std::nullopt; }
    void SetSubtitle(std::optional<std::string>) override {}
    std::string Group() const override { return DeliveredChannel; }
    void SetGroup(std::string group) override { DeliveredChannel = std::move(group); }
    std::optional<int> BadgeNumber() const override { return _badgeNumber; }
    void SetBadgeNumber(std::optional<int> badge) override { _badgeNumber = badge; }
    std::optional<DateTime> DeliveryTime() const override { return _deliveryTime; }
    // Keeps the time for the getter and turns it into the delay the service works with. An empty
    // time throws, as no delay can be made from it. The delay is measured from this call, not from
    // the scheduling, so a record shouldn't be held for long in between. The difference is in
    // thousandths of a second: 1800 seconds ahead is 1800000, and divided by 1000 it gives 1800.
    void SetDeliveryTime(std::optional<DateTime> time) override {
        if (!time) throw std::invalid_argument("value");
        _deliveryTime = *time;
        internalNotification.delaySeconds = (*time - TimeHelper::Now()).count() / 1000;
    }
    bool Scheduled() const override { return _scheduled; }
    // Not part of the interface; the platform calls it after the service has taken the note.
    void OnScheduled() { _scheduled = true; }
    std::string SmallIcon() const override { return _smallIcon; }
    void SetSmallIcon(std::string icon) override { _smallIcon = std::move(icon); }
    std::string LargeIcon() const override { return internalNotification.largeIcon; }
    void SetLargeIcon(std::string icon) override { internalNotification.largeIcon = std::move(icon); }
    bool PlaySound() const override { return internalNotification.sound; }
    // On current Android the sound belongs to the channel and not to the single note, so a silent
    // note has to go to a channel of its own. Setting the flag alone would leave the note in the
    // other channel.
    void SetPlaySound(bool playSound) override {
        internalNotification.sound = playSound;
        internalNotification.channelId = playSound ? DefaultChannelID() : MutedChannelID();
        internalNotification.channelName = internalNotification.channelId;
    }

    // Public because the platform hands this very note to the service.
    LocalNotifications::Note internalNotification;
    std::string DeliveredChannel;

private:
    std::optional<int> _badgeNumber;
    bool _scheduled = false;
    std::string _smallIcon;
    std::optional<DateTime> _deliveryTime;
};

// Every property in a field of its own; it is never scheduled.
class FakeLocalNotification : public ILocalNotification {
public:
    std::optional<int> Id() const override { return _id; }
    void SetId(std::optional<int> id) override { _id = id; }
    std::string Title() const override { return _title; }
    void SetTitle(std::string title) override { _title = std::move(title); }
    std::string Body() const override { return _body; }
    void SetBody(std::string body) override { _body = std::move(body); }
    std::optional<std::string> Subtitle() const override { return _subtitle; }
    void SetSubtitle(std::optional<std::string> subtitle) override { _subtitle = std::move(subtitle); }
    std::string Group() const override { return _group; }
    void SetGroup(std::string group) override { _group = std::move(group); }
    std::optional<int> BadgeNumber() const override { return _badgeNumber; }
    void SetBadgeNumber(std::optional<int> badge) override { _badgeNumber = badge; }
    std::optional<DateTime> DeliveryTime() const override { return _deliveryTime; }
    void SetDeliveryTime(std::optional<DateTime> time) override { _deliveryTime = time; }
    bool Scheduled() const override { return false; }
    std::string SmallIcon() const override { return _smallIcon; }
    void SetSmallIcon(std::string icon) override { _smallIcon = std::move(icon); }
    std::string LargeIcon() const override { return _largeIcon; }
    void SetLargeIcon(std::string icon) override { _largeIcon = std::move(icon); }
    bool PlaySound() const override { return _playSound; }
    void SetPlaySound(bool playSound) override { _playSound = playSound; }

private:
    std::optional<int> _id;
    std::string _title;
    std::string _body;
    std::optional<std::string> _subtitle;
    std::string _group;
    std::optional<int> _badgeNumber;
    std::optional<DateTime> _deliveryTime;
    std::string _smallIcon;
    std::string _largeIcon;
    bool _playSound = false;
};

}  // namespace

std::unique_ptr<ILocalNotification> AndroidLocalNotificationsPlatform::CreateNotification() {
    auto notification = std::make_unique<AndroidLocalNotification>();
    notification->DeliveredChannel = DefaultChannelId;
    return notification;
}

// Takes only records made by this platform's CreateNotification, because the interface gives no
// access to the service's note. Null throws invalid_argument, and a record of another platform
// throws logic_error.
void AndroidLocalNotificationsPlatform::ScheduleNotification(ILocalNotification* notification) {
    if (!notification) throw std::invalid_argument("localNotification");
    auto* own = dynamic_cast<AndroidLocalNotification*>(notification);
    if (!own) throw std::logic_error("Notification provided to ScheduleNotification isn't an AndroidGameNotification.");
    LocalNotifications::Schedule(own->internalNotification);
    // Set last, so a record whose scheduling throws doesn't read as scheduled.
    own->OnScheduled();
}

void AndroidLocalNotificationsPlatform::CancelNotification(int id) {
    LocalNotifications::Cancel(id);
}

void AndroidLocalNotificationsPlatform::CancelAllScheduledNotifications() {
    LocalNotifications::CancelAll();
}

void AndroidLocalNotificationsPlatform::DismissAllDisplayedNotifications() {
    LocalNotifications::DismissAllShown();
}

std::optional<std::string> AndroidLocalNotificationsPlatform::GetLastOpenedNotificationId() {
    if (const auto id = LocalNotifications::OpenedId()) return std::to_string(*id);
    GameLogger::Log("No notifications received.");
    return "";
}

std::unique_ptr<ILocalNotification> FakeLocalNotificationsPlatform::CreateNotification() {
    return std::make_unique<FakeLocalNotification>();
}

LocalNotificationsController::LocalNotificationsController() = default;
LocalNotificationsController::~LocalNotificationsController() = default;

// Answers "Empty" before Initialize, after Dispose, and for a platform that gives no type.
std::string LocalNotificationsController::PlatformType() const {
    if (!_platform) return "Empty";
    return _platform->GetType().value_or("Empty");
}

// Can run once per controller: the flag is never lowered, so a second call throws even after
// Dispose.
void LocalNotificationsController::Initialize(GameSession& session) {
    if (_initialized) throw std::logic_error("Local notification controller already initialized.");
    _initialized = true;
    _platform = std::make_unique<AndroidLocalNotificationsPlatform>();
    _platform->Initialize();
    // Notes left pending by an earlier run go first; the next trip to the background plans a new
    // set.
    _platform->CancelAllScheduledNotifications();
    _localNotificationPrefCache = std::make_unique<LocalNotificationsPrefsCache>();
    // The cache has just loaded the earlier run's delays, so the deliveries made since then are
    // counted before anything is collected.
    _localNotificationPrefCache->OnUpdate();
    // The collector keeps a reference to the cache, so the cache must exist before it and outlive
    // it.
    _localNotificationsCollector = std::make_unique<LocalNotificationsCollector>(session, *_localNotificationPrefCache);
}

// The collector goes before the cache it refers to. Afterwards the methods that test these
// pointers do nothing, while the flags keep their values.
void LocalNotificationsController::Dispose() {
    _localNotificationsCollector.reset();
    _localNotificationPrefCache.reset();
    _platform.reset();
}

// Without a platform the answer is an immediate refusal; an empty callback is allowed.
void LocalNotificationsController::RequestAuthorization(std::function<void(bool)> callback) {
    if (_platform) return _platform->RequestAuthorization(std::move(callback));
    if (callback) callback(false);
}

// Throws before Initialize but quietly does nothing after Dispose, when the platform is gone. It
// doesn't look at the started flag; ScheduleNotifications does that for the whole set.
void LocalNotificationsController::ScheduleNotification(const std::string& title, const std::string& body,
                                                        std::int64_t delaySec, bool playSound) {
    if (!_initialized) throw std::logic_error("Must call Initialize() first.");
    if (!_platform) return;
    const auto notification = _platform->CreateNotification();
    if (!notification) return;
    notification->SetTitle(title);
    notification->SetBody(body);
    notification->SetSmallIcon("icon_small_default");
    // The setter turns this moment back into a delay, so the two steps belong right next to each
    // other.
    notification->SetDeliveryTime(TimeHelper::Now().AddSeconds(delaySec));
    notification->SetPlaySound(playSound);
    // The platform only borrows the record, which is destroyed when this method returns.
    _platform->ScheduleNotification(notification.get());
}

void LocalNotificationsController::CancelAllNotifications() {
    if (!_initialized) throw std::logic_error("Must call Initialize() first.");
    if (_platform) _platform->CancelAllScheduledNotifications();
}

std::optional<std::string> LocalNotificationsController::GetLastOpenedNotificationId() const {
    if (!_platform) return std::nullopt;
    return _platform->GetLastOpenedNotificationId();
}

void LocalNotificationsController::CheckForOpenLocalNotification() const {
    if (const auto id = GetLastOpenedNotificationId()) {
        GameLogger::Log("Last notification ID: " + *id);
    } else {
        GameLogger::Log("Doesn't opened from local notification");
    }
}

// Deliveries are counted first, from the delays saved at the last trip to the background; that
// also empties the list of pending ones. The cancel at the end empties the device's list to match.
// It throws without Initialize, so this method needs it too.
void LocalNotificationsController::OnForeground() {
    if (_localNotificationPrefCache) _localNotificationPrefCache->OnUpdate();
    if (_platform) _platform->OnForeground();
    CheckForOpenLocalNotification();
    CancelAllNotifications();
}

void LocalNotificationsController::OnBackground() {
    if (_platform) _platform->OnBackground();
    ScheduleNotifications();
}

// Sends nothing until Start was called. It cancels nothing either: it relies on Initialize or the
// last OnForeground having emptied the device's list, and a second call in a row would hand over a
// second set.
void LocalNotificationsController::ScheduleNotifications() {
    if (!_started || !_localNotificationsCollector) return;
    // The cache is used below without a test of its own, since the collector is created after it
    // and dropped before it.
    const std::vector<LocalNotificationSchedule> schedules = _localNotificationsCollector->GetAllNotifications();
    GameLogger::Log("Start Schedule LocalNotification, count:" + std::to_string(schedules.size()));
    for (const LocalNotificationSchedule& schedule : schedules) {
        // ScheduledTime is a delay in seconds from now, not a clock time; the record and the
        // device get the same value.
        _localNotificationPrefCache->AddSchedule(schedule.Model->Id, schedule.ScheduledTime);
        ScheduleNotification(schedule.Model->GetTitle(), schedule.Model->GetDescription(), schedule.ScheduledTime,
                             schedule.Model->HasSound);
    }
    // Comes after the loop because it stamps the time from which the added delays count. It runs
    // for an empty set as well.
    _localNotificationPrefCache->Save();
}

}  // namespace Kavro

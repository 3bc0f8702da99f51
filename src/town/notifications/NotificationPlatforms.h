// The device's side of local reminders: notification records and the platforms that schedule them, and the
// controllers that the notifications manager drives on each trip to the background and back.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/time/DateTime.h"
#include "platform/base/Callback.h"

namespace Kavro {

class GameSession;

// What the manager needs of a controller, local or remote. Initialize comes first; Start opens it
// for work once the game's conditions are met, and the manager asks IsStarted before calling it.
// OnBackground and OnForeground then alternate until Dispose.
class INotificationController {
public:
    virtual ~INotificationController() = default;
    virtual void Initialize(GameSession& session) = 0;
    virtual bool IsAuthorised() const = 0;
    // The answer comes through the callback, during the call or later, so whatever the callback
    // uses has to live long enough.
    virtual void RequestAuthorization(std::function<void(bool)> callback) = 0;
    virtual bool IsStarted() const = 0;
    virtual void Start() = 0;
    virtual void OnForeground() = 0;
    virtual void OnBackground() = 0;
    virtual void Dispose() = 0;
};

// One reminder as the controller sees it, whatever the platform. Optional values are those a
// platform may lack, and an implementation may ignore or refuse what it can't carry: the Android
// one drops the subtitle and throws on an empty delivery time.
class ILocalNotification {
public:
    virtual ~ILocalNotification() = default;
    virtual std::optional<int> Id() const = 0;
    virtual void SetId(std::optional<int> id) = 0;
    virtual std::string Title() const = 0;
    virtual void SetTitle(std::string title) = 0;
    virtual std::string Body() const = 0;
    virtual void SetBody(std::string body) = 0;
    virtual std::optional<std::string> Subtitle() const = 0;
    virtual void SetSubtitle(std::optional<std::string> subtitle) = 0;
    virtual std::string Group() const = 0;
    virtual void SetGroup(std::string group) = 0;
    virtual std::optional<int> BadgeNumber() const = 0;
    virtual void SetBadgeNumber(std::optional<int> badge) = 0;
    virtual std::optional<DateTime> DeliveryTime() const = 0;
    virtual void SetDeliveryTime(std::optional<DateTime> time) = 0;
    // Has no setter here: only the platform's own code can mark a record as scheduled.
    virtual bool Scheduled() const = 0;
    virtual std::string SmallIcon() const = 0;
    virtual void SetSmallIcon(std::string icon) = 0;
    virtual std::string LargeIcon() const = 0;
    virtual void SetLargeIcon(std::string icon) = 0;
    virtual bool PlaySound() const = 0;
    virtual void SetPlaySound(bool playSound) = 0;
};

// Makes records and takes them back for scheduling. A record should go to the platform that made
// it, as an implementation may reject the others.
class INotificationsPlatform {
public:
    virtual ~INotificationsPlatform() = default;
    virtual void Initialize() = 0;
    virtual bool IsAuthorised() const = 0;
    virtual void RequestAuthorization(std::function<void(bool)> callback) = 0;
    // For the platforms that tell of a note while the game is in front; ours never raise it. Each listener that is
    // added hears it, until its owner removes it.
    Signal<ILocalNotification&> NotificationReceived;
    // The caller owns the record; the controller treats null as nothing to schedule.
    virtual std::unique_ptr<ILocalNotification> CreateNotification() = 0;
    // Borrows the record, and the caller stays its owner.
    virtual void ScheduleNotification(ILocalNotification* notification) = 0;
    virtual void CancelNotification(int id) = 0;
    virtual void DismissNotification(int id) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void DismissAllDisplayedNotifications() = 0;
    virtual void OnForeground() = 0;
    virtual void OnBackground() = 0;
    virtual std::optional<std::string> GetLastOpenedNotificationId() = 0;
    virtual std::optional<std::string> GetType() const = 0;
    virtual void Dispose() = 0;
};

// Schedules through the device's service of local notifications (platform/notifications).
class AndroidLocalNotificationsPlatform : public INotificationsPlatform {
public:
    // Becomes the group of a new record. The channel id in the service's note is a separate value,
    // chosen by the sound flag.
    static constexpr char DefaultChannelId[] = "Default";
    static constexpr char SilentChannelId[] = "Silent";

    void Initialize() override {}
    // Permission counts as given here, so a request is answered with true at once, without asking
    // the player.
    bool IsAuthorised() const override { return true; }
    void RequestAuthorization(std::function<void(bool)> callback) override {
        if (callback) callback(true);
    }
    std::unique_ptr<ILocalNotification> CreateNotification() override;
    void ScheduleNotification(ILocalNotification* notification) override;
    void CancelNotification(int id) override;
    // The controller doesn't dismiss single notes, and this platform does nothing for the call.
    void DismissNotification(int) override {}
    void CancelAllScheduledNotifications() override;
    void DismissAllDisplayedNotifications() override;
    void OnForeground() override {}
    void OnBackground() override {}
    std::optional<std::string> GetLastOpenedNotificationId() override;
    std::optional<std::string> GetType() const override { return "Android"; }
    void Dispose() override {}
};

// Answers the interface and schedules nothing.
class FakeLocalNotificationsPlatform : public INotificationsPlatform {
public:
    void Initialize() override {}
    bool IsAuthorised() const override { return false; }
    // Refuses during the call, in line with IsAuthorised, so a caller waiting for an answer still
    // gets one.
    void RequestAuthorization(std::function<void(bool)> callback) override {
        if (callback) callback(false);
    }
    // Gives a real record, not null, so callers can fill it as usual before ScheduleNotification
    // ignores it.
    std::unique_ptr<ILocalNotification> CreateNotification() override;
    void ScheduleNotification(ILocalNotification*) override {}
    void CancelNotification(int) override {}
    void DismissNotification(int) override {}
    void CancelAllScheduledNotifications() override {}
    void DismissAllDisplayedNotifications() override {}
    void OnForeground() override {}
    void OnBackground() override {}
    std::optional<std::string> GetLastOpenedNotificationId() override { return std::nullopt; }
    std::optional<std::string> GetType() const override { return "Fake"; }
    void Dispose() override {}
};

// Declared only, which is enough for the pointers below and spares the users of this header both
// includes.
class LocalNotificationsPrefsCache;
class LocalNotificationsCollector;

// Ties the platform, the delivery record and the collector together and owns all three. They exist
// from Initialize to Dispose, and outside that span most calls do nothing or give an empty answer.
class LocalNotificationsController : public INotificationController {
public:
    LocalNotificationsController();
    // Defined in the .cpp, where the cache and the collector are complete types; unique_ptr can't
    // delete them from here.
    ~LocalNotificationsController() override;

    std::string PlatformType() const;
    void Initialize(GameSession& session) override;
    void Dispose() override;
    // False before Initialize and after Dispose, when there is no platform to ask.
    bool IsAuthorised() const override { return _platform && _platform->IsAuthorised(); }
    void RequestAuthorization(std::function<void(bool)> callback) override;
    bool IsStarted() const override { return _started; }
    // Only raises the flag that ScheduleNotifications tests; nothing is scheduled until the next
    // trip to the background. Nothing lowers it again.
    void Start() override { _started = true; }
    void ScheduleNotification(const std::string& title, const std::string& body, std::int64_t delaySec, bool playSound);
    void CancelAllNotifications();
    std::optional<std::string> GetLastOpenedNotificationId() const;
    void CheckForOpenLocalNotification() const;
    void OnForeground() override;
    void OnBackground() override;
    void ScheduleNotifications();

    // Null before Initialize and after Dispose. The controller stays the owner, so the pointer
    // must not be kept past Dispose.
    const LocalNotificationsPrefsCache* PrefsCache() const { return _localNotificationPrefCache.get(); }

private:
    bool _initialized = false;
    bool _started = false;
    std::unique_ptr<INotificationsPlatform> _platform;
    // Must stay above the collector: members are destroyed in reverse order, and the collector
    // refers to this cache.
    std::unique_ptr<LocalNotificationsPrefsCache> _localNotificationPrefCache;
    std::unique_ptr<LocalNotificationsCollector> _localNotificationsCollector;
};

}  // namespace Kavro

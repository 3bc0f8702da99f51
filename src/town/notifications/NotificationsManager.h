// The session's notifications service: once the player has reached the town it plans local reminders on every trip to
// the background and cancels them on return, starts them once three buildings are restored, and asks for permission
// to notify after a building from the third on is restored.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/events/GlobalEventManager.h"
#include "core/managers/ManagersHub.h"
#include "core/states/FSM.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/queues/BaseQueueAction.h"

namespace Kavro {

class INotificationController;
class LocalNotificationsController;

struct ShowNotificationPermissionEvent {};

struct NotificationPermissionResultEvent {
    bool Accepted = false;
    // "remote" or "local".
    std::string Type;
};

// Its turn in the town's queue asks for the permission.
class ShowNotificationPermissionAction : public BaseQueueAction {
public:
    using BaseQueueAction::BaseQueueAction;
    int GetPriority() const override { return QueueActionPriority::NotificationPermission; }

protected:
    void DoExecute() override {
        GlobalEventManager::Publish(ShowNotificationPermissionEvent{});
        Complete();
    }
};

class NotificationsManager : public IManager,
                             public ISubscriber<OnGameStateEnterEvent>,
                             public ISubscriber<ShowNotificationPermissionEvent>,
                             public ISubscriber<DisenchantBuildingEvent> {
public:
    static constexpr int ShowPermissionAfterBuildingId = 3;

    explicit NotificationsManager(GameSession& session);
    ~NotificationsManager() override;

    bool RemoteNotificationAvailable() const;
    bool LocalNotificationAvailable() const;
    bool LocalNotificationStarted() const;
    bool RemoteNotificationStarted() const { return _session != nullptr; }

    void TryToStart();
    void OnApplicationPaused(bool paused);
    using AuthorizeCallback = std::function<void(const std::string& type, bool accepted)>;
    void TryToAuthorize(AuthorizeCallback callback);
    void Dispose() override;

    void OnEvent(const OnGameStateEnterEvent& e) override;
    void OnEvent(const ShowNotificationPermissionEvent&) override { TryToAuthorize({}); }
    void OnEvent(const DisenchantBuildingEvent& e) override;

    // Null while its feature is off.
    LocalNotificationsController* LocalController() const;

private:
    void AuthorizeNotificationController(INotificationController* controller, const std::string& type,
                                         const AuthorizeCallback& callback);

    GameSession* _session;
    std::optional<bool> _isPaused;
    bool _isStarted = false;
    std::unique_ptr<INotificationController> _remoteNotificationsController;
    std::unique_ptr<INotificationController> _localNotificationsController;
    Owner _listening;
};

}  // namespace Kavro

// The push side of the notifications service: sets up the push service, tells it the player's tags at set-up, on
// every return to the foreground and after every won level, and clears its notes when the game comes back.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "platform/notifications/PushService.h"
#include "progress/levels/LevelEvents.h"
#include "town/notifications/NotificationPlatforms.h"

namespace Kavro {

// Account values of the push service, settings of the deployment.
class PushServiceSettings {
public:
    const std::string& GetPushServiceID() const { return _pushServiceProdID; }
    const std::string& GetGoogleProjectId() const { return _googleProjectID; }

private:
    std::string _pushServiceDevID = "00000000-0000-4000-8000-000000000001";
    std::string _pushServiceProdID = "00000000-0000-4000-8000-000000000002";
    std::string _googleProjectID = "000000000000";
};

class RemoteNotificationsController : public INotificationController, public ISubscriber<OnMatch3GameResultEvent> {
public:
    void Initialize(GameSession& session) override;
    bool IsAuthorised() const override;
    void RequestAuthorization(std::function<void(bool)> callback) override {
        if (callback) callback(true);
    }
    bool IsStarted() const override { return true; }
    void Start() override {}
    void OnForeground() override;
    void OnBackground() override {}
    void Dispose() override { Unsubscribe(); }

    void SendTags();
    void CancelAllNotifications();
    void OnEvent(const OnMatch3GameResultEvent& e) override;

    bool Initialized() const { return _initialized; }
    std::vector<std::pair<std::string, std::string>> Tags() const;

private:
    // The push service calls it when the player opens one of its notes.
    static void OnPushNotificationOpenHandler(const PushService::OpenedNote& note);

    bool _initialized = false;
    GameSession* _gameSession = nullptr;
};

}  // namespace Kavro

/*
 * Creates the remote and local controllers that the game's features allow and passes the app's
 * pauses on to them. Pauses count only once the town has been entered; each change first tries to
 * start the controllers, then tells them of the background or the return. Building events can
 * queue the request for permission, and TryToAuthorize carries it out for both kinds. The session
 * pointer doubles as the sign that the manager is still alive: Dispose clears it.
 */
#include "town/notifications/NotificationsManager.h"

#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/utils/Parsing.h"
#include "progress/town/BuildingsHelper.h"
#include "session/GameSession.h"
#include "town/notifications/NotificationPlatforms.h"
#include "town/notifications/RemoteNotificationsController.h"
#include "town/screen/TownState.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

NotificationsManager::NotificationsManager(GameSession& session) : _session(&session) {
    if (RemoteNotificationAvailable()) {
        _remoteNotificationsController = std::make_unique<RemoteNotificationsController>();
        _remoteNotificationsController->Initialize(session);
    }
    if (LocalNotificationAvailable()) {
        _localNotificationsController = std::make_unique<LocalNotificationsController>();
        _localNotificationsController->Initialize(session);
    }
    if (RemoteNotificationAvailable() || LocalNotificationAvailable()) Subscribe();
    TryToStart();
    // The listener captures this and is tied to _listening, which Dispose renews.
    MonoGameHelper::AddOnAppPauseListener(&_listening, [this](bool paused) { OnApplicationPaused(paused); });
    GameLogger::Log("NotificationManager initialized!");
}

// A cleared session means that Dispose has already run, so it isn't repeated.
NotificationsManager::~NotificationsManager() {
    if (_session) Dispose();
}

bool NotificationsManager::RemoteNotificationAvailable() const {
    return _session && _session->GameData.Templates().IsGameFeatureAvailable(GameFeatures::PushNotifications);
}

bool NotificationsManager::LocalNotificationAvailable() const {
    return _session && _session->GameData.Templates().IsGameFeatureAvailable(GameFeatures::LocalNotifications);
}

// Three buildings are enough, two are not.
bool NotificationsManager::LocalNotificationStarted() const {
    return _session && BuildingsHelper::GetDisenchantedBuildingsCount(_session->PlayerProgress()) > 2;
}

// The cast is unchecked and relies on the constructor, which stores no other type here. Null stays
// null.
LocalNotificationsController* NotificationsManager::LocalController() const {
    return static_cast<LocalNotificationsController*>(_localNotificationsController.get());
}

// Can be called again at will, since started controllers are passed over. Local reminders wait for
// enough buildings, remote ones only need the session.
void NotificationsManager::TryToStart() {
    if (_localNotificationsController && !_localNotificationsController->IsStarted() && LocalNotificationStarted()) {
        _localNotificationsController->Start();
    }
    if (_remoteNotificationsController && !_remoteNotificationsController->IsStarted() && _session) {
        _remoteNotificationsController->Start();
    }
}

void NotificationsManager::OnApplicationPaused(bool paused) {
    if (!_isStarted) return;
    // A repeated report of the same state is dropped; a second pause in a row would otherwise
    // schedule the local set twice.
    if (_isPaused == paused) return;
    _isPaused = paused;
    // Comes before OnBackground, so that buildings won since the last change already open the
    // local reminders for this pause.
    TryToStart();
    if (paused) {
        if (_localNotificationsController) _localNotificationsController->OnBackground();
        if (_remoteNotificationsController) _remoteNotificationsController->OnBackground();
    } else {
        if (_localNotificationsController) _localNotificationsController->OnForeground();
        if (_remoteNotificationsController) _remoteNotificationsController->OnForeground();
    }
}

// The callback is called for each kind, remote first, so it has to tell them apart by the type.
void NotificationsManager::TryToAuthorize(AuthorizeCallback callback) {
    AuthorizeNotificationController(_remoteNotificationsController.get(), "remote", callback);
    AuthorizeNotificationController(_localNotificationsController.get(), "local", callback);
}

void NotificationsManager::AuthorizeNotificationController(INotificationController* controller, const std::string& type,
                                                           const AuthorizeCallback& callback) {
    if (controller && !controller->IsAuthorised()) {
        // Type and callback are captured by value, because the answer may come after this method
        // has returned.
        controller->RequestAuthorization([type, callback](bool accepted) {
            GlobalEventManager::Publish(NotificationPermissionResultEvent{accepted, type});
            if (callback) callback(type, accepted);
        });
        return;
    }
    // Nothing to ask: a missing controller reports false, an authorised one true, and no event is
    // published.
    if (callback) callback(type, controller && controller->IsAuthorised());
}

void NotificationsManager::OnEvent(const OnGameStateEnterEvent& e) {
    if (dynamic_cast<TownState*>(e.GameState)) _isStarted = true;
}

// The request is skipped only if both kinds are authorised; a controller that doesn't exist counts
// as not authorised.
void NotificationsManager::OnEvent(const DisenchantBuildingEvent& e) {
    const bool remoteAuthorised = _remoteNotificationsController && _remoteNotificationsController->IsAuthorised();
    if (_localNotificationsController && _localNotificationsController->IsAuthorised() && remoteAuthorised) return;
    if (CommonUtils::GetInt(e.BuildingId) >= ShowPermissionAfterBuildingId) {
        QueueInTown<ShowNotificationPermissionAction>(*_session);
    }
}

void NotificationsManager::Dispose() {
    // Cleared first, so the feature checks answer false from here on and the destructor doesn't
    // dispose again.
    _session = nullptr;
    _listening.Renew();
    Unsubscribe();
    if (_localNotificationsController) _localNotificationsController->Dispose();
    if (_remoteNotificationsController) _remoteNotificationsController->Dispose();
}

}  // namespace Kavro

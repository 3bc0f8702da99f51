/*
 * Starts the push service and keeps the player's tags on it current. Initialize has to run first,
 * because it stores the session that Tags reads and subscribes to the level results. After that
 * the set-up, a return to the foreground and a won level all lead to SendTags, which alone decides
 * whether anything goes out.
 */
#include "town/notifications/RemoteNotificationsController.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "platform/base/Ascii.h"
#include "platform/notifications/PushService.h"
#include "progress/PlayerProgress.h"
#include "server/texts/LocaleManager.h"
#include "session/GameSession.h"
#include "shop/purchases/InAppPurchaseGameManager.h"

namespace Kavro {

void RemoteNotificationsController::Initialize(GameSession& session) {
    _gameSession = &session;
    if (_initialized) throw std::logic_error("Remote notification controller already initialized.");
    _initialized = true;
#ifndef NDEBUG
    PushService::SetVerboseLog(true);
#endif
    GameLogger::Log("Push notifications set-up starts");
    const PushServiceSettings settings;
    // The automatic prompt is turned off because NotificationsManager has its own queued step for
    // asking permission.
    PushService::Start({.appId = settings.GetPushServiceID(),
                        .senderId = settings.GetGoogleProjectId(),
                        .settings = {{"kOSSettingsAutoPrompt", false}},
                        .opened = OnPushNotificationOpenHandler});
    PushService::HideNotesInFront();
    GameLogger::Log(fmt::format("Push notifications permission: {}", static_cast<int>(PushService::GetPermission())));
    // Subscribing comes after the start, so a level result finds the service already running.
    // Dispose undoes it.
    Subscribe();
    // If permission or the store is not ready yet, nothing is sent here and a later trigger makes
    // up for it.
    SendTags();
}

void RemoteNotificationsController::OnPushNotificationOpenHandler(const PushService::OpenedNote& note) {
    GameLogger::Log("Open from push notification msg: " + note.body + " actionId:" + note.actionId);
}

// Asks the service on each call and keeps no copy, so a permission changed while the game runs
// counts from the next call on.
bool RemoteNotificationsController::IsAuthorised() const {
    return PushService::GetPermission() == PushService::Permission::Authorised;
}

// Needs the session from Initialize. The store may be absent here, in which case the currency tag
// is an empty string.
std::vector<std::pair<std::string, std::string>> RemoteNotificationsController::Tags() const {
    const PlayerProgress& progress = _gameSession->PlayerProgress();
    const PaymentsState& payments = progress.PaymentsState;
    const auto* store = _gameSession->Managers.TryGet<InAppPurchaseGameManager>();
    return {{"id", progress.UserID},
            {"real", fmt::format("{}", payments.RealSpentSum)},
            {"realLast", fmt::format("{}", payments.RealSpentLast)},
            {"realTimes", std::to_string(payments.RealSpentCount)},
            {"realDate", std::to_string(payments.RealSpentDate)},
            {"nextLevel", std::to_string(progress.Match3Levels.NextLevelId)},
            {"sn", Constants::GetCurrentPlatformType()},
            {"version", Constants::ApplicationVersion},
            {"regDate", std::to_string(progress.RegDate)},
            {"lang", Ascii::ToLower(EnumName(LocaleManager::Instance().CurrentLanguage))},
            {"currency", store ? store->GetCurrencySymbol() : ""}};
}

void RemoteNotificationsController::SendTags() {
    // The flag is tested first: it also guarantees that the session pointer used below has been
    // set.
    if (!_initialized || !IsAuthorised()) return;
    const auto* store = _gameSession->Managers.TryGet<InAppPurchaseGameManager>();
    // The currency tag comes from the store, so the whole set waits until the store is ready.
    if (!store || !store->IsInited()) return;
    PushService::SendTags(Tags());
    GameLogger::Log("Push tags sent");
}

void RemoteNotificationsController::OnForeground() {
    // The two steps are independent: notes are cleared even when SendTags returns early.
    SendTags();
    CancelAllNotifications();
}

void RemoteNotificationsController::CancelAllNotifications() {
    PushService::ClearNotifications();
}

void RemoteNotificationsController::OnEvent(const OnMatch3GameResultEvent& e) {
    // A win resends the full set of tags, while any other result sends nothing.
    if (e.Result == Match3GameResult::PlayerWin) SendTags();
}

}  // namespace Kavro

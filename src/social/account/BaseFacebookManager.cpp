/*
 * Carries a login through a fixed order of steps: initialize, log in, load the profile, load the
 * friends. Steps already done are skipped, and each of the others gets a callback from Then, which
 * goes on to the next step or ends the sequence. Both outcomes meet in PublishLoginResult, which
 * releases the UI blocker, publishes the event and answers the queued callers.
 */
#include "social/account/BaseFacebookManager.h"

#include "core/events/CoreEvents.h"
#include "core/log/GameLogger.h"
#include "core/text/UILocalizedTextData.h"
#include "progress/player/AccountCommands.h"
#include "session/GameSession.h"
#include "ui/texts/SocialTextIds.h"

namespace Kavro {
namespace {

void BlockUi(const char* textId) {
    GlobalEventManager::Publish(ShowBlockUIEvent{true, Localization::GetText(textId)});
}

void UnblockUi() {
    GlobalEventManager::Publish(ShowBlockUIEvent{});
}

}  // namespace

bool BaseFacebookManager::IsFacebookFeatureEnabled() const {
    return _gameSession.GameData.Templates().IsGameFeatureAvailable(GameFeatures::Facebook);
}

std::string BaseFacebookManager::ConstructAvatarUri(std::string_view socialId) const {
    if (socialId.empty()) return {};
    return fmt::format("https://{}/{}/picture?width=128&height=128&type=square", GraphHost(), socialId);
}

void BaseFacebookManager::LoginAndLoadUserData(bool blockUi, Callback<bool> onResult) {
    if (_isDisposed || _isPublishResultAtNow) {
        GameLogger::LogError(_isDisposed ? "tried to login but disposed already!" : "cycle login occured!",
                             LogTag::FacebookManager);
        return onResult(false);
    }

    // The blocker is released once, so it is held once however many ask for it.
    if (blockUi && !std::exchange(_blockUiRequested, true)) BlockUi(TextId::FBLoginProcessText);
    // Queued before the first step starts, so that a step which answers at once still finds this
    // caller in the list.
    _loginWaiters.push_back(std::move(onResult));
    if (std::exchange(_isWaitForLogin, true)) return;

    IsAuthenticated() ? LogIn() : Initialize(Then(&BaseFacebookManager::LogIn, "not initialized"));
}

void BaseFacebookManager::LogIn() {
    IsAuthenticated() ? LoadProfile() : LoginInternal(Then(&BaseFacebookManager::LoadProfile, "FB not logged in"));
}

void BaseFacebookManager::LoadProfile() {
    if (IsProfileLoaded()) return LoadFriends();
    LoadProfileInternal(DefaultProfileFields, Then(&BaseFacebookManager::LoadFriends, "FB profile not loaded"));
}

void BaseFacebookManager::LoadFriends() {
    // Relies on the profile being loaded, since User() is dereferenced. The command runs even when
    // no step had anything to load.
    _gameSession.CommandProcessor().Execute(FbAuthorizedCommand(User()->Id(), User()->FirstName()));

    // Swaps the blocker's text while _blockUiRequested stays set, so PublishLoginResult still has
    // one blocker to release.
    if (_blockUiRequested) {
        UnblockUi();
        BlockUi(TextId::FBLoadFriendsProgressText);
    }

    if (IsFriendsLoaded()) return Succeed();
    LoadFriendsInternal(DefaultFriendsLimit, Then(&BaseFacebookManager::Succeed, "FB friends not loaded"));
}

Callback<bool> BaseFacebookManager::Then(void (BaseFacebookManager::*next)(), const char* failure) {
    return {&_login, [this, next, failure](bool isSuccess) {
                if (isSuccess) return (this->*next)();

                GameLogger::LogWarning(failure, LogTag::FacebookManager);
                PublishLoginResult(false);
            }};
}

void BaseFacebookManager::PublishLoginResult(bool result) {
    if (std::exchange(_blockUiRequested, false)) UnblockUi();
    // Until the waiters are answered, a listener or waiter that asks for a login again is refused
    // with false, which prevents an endless cycle.
    _isPublishResultAtNow = true;
    _isWaitForLogin = false;

    // A failure can still carry an id: when only the friends fail to load, the user is already
    // there.
    GlobalEventManager::Publish(FBAuthCompleteEvent{result, User() ? User()->Id() : ""});
    for (const Callback<bool>& waiter : std::exchange(_loginWaiters, {})) Guarded([&] { waiter(result); });
    _isPublishResultAtNow = false;
}

void BaseFacebookManager::Dispose() {
    _login.Renew();
    // Queued callers are dropped without an answer.
    _loginWaiters.clear();
    _isWaitForLogin = _blockUiRequested = _isPublishResultAtNow = false;
    _isDisposed = true;
}

}  // namespace Kavro

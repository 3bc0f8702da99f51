// The login sequence that every variant of the social network's manager shares.
#pragma once

#include <string>
#include <vector>

#include "social/account/IFacebookManager.h"

namespace Kavro {

class GameSession;

// One login runs at a time, and answers everybody who has asked meanwhile.
class BaseFacebookManager : public IFacebookManager {
public:
    static constexpr int DefaultFriendsLimit = 50;
    static constexpr char DefaultProfileFields[] = "id,first_name,last_name";

    bool IsFacebookFeatureEnabled() const final;
    bool IsDisposed() const final { return _isDisposed; }
    void LoginAndLoadUserData(bool blockUi, Callback<bool> onResult = {}) final;
    std::string ConstructAvatarUri(std::string_view socialId) const final;
    void Dispose() final;

protected:
    explicit BaseFacebookManager(GameSession& gameSession) : _gameSession(gameSession) {}

    virtual void LoginInternal(Callback<bool> onResult) = 0;
    virtual void LoadProfileInternal(const std::string& fields, Callback<bool> onResult) = 0;
    virtual void LoadFriendsInternal(int limit, Callback<bool> onResult) = 0;
    virtual std::string GraphHost() const = 0;

private:
    // Goes on with `next` after a success, and else ends the login with that warning.
    Callback<bool> Then(void (BaseFacebookManager::*next)(), const char* failure);
    void LogIn();
    void LoadProfile();
    void LoadFriends();
    void Succeed() { PublishLoginResult(true); }
    void PublishLoginResult(bool result);

    GameSession& _gameSession;
    std::vector<Callback<bool>> _loginWaiters;
    Owner _login;
    bool _isWaitForLogin = false, _blockUiRequested = false, _isPublishResultAtNow = false, _isDisposed = false;
};

}  // namespace Kavro

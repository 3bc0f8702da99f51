// The desktop's stand-in for the social network: one local profile with a few friends. Nothing leaves the machine.
#pragma once

#include "platform/device/SystemSheet.h"
#include "platform/social/SocialNetwork.h"

namespace Kavro {

// It starts logged out, and remembers a login in the device's settings.
class LocalSocialNetwork final : public ISocialNetwork, public Owner {
public:
    void Initialize(Callback<> done, Callback<bool> gameShown) override;
    bool IsInitialized() const override { return _isInitialized; }
    void ActivateApp() override {}
    bool NeedsInternet() const override { return false; }

    bool IsLoggedIn() const override;
    void LogIn(const std::vector<std::string>& readPermissions, Reply done) override;
    void LogOut() override;
    void RefreshAccessToken(Callback<const AccessToken&> done) override;

    std::string GraphHost() const override { return "127.0.0.1"; }
    void GraphGet(const std::string& query, Reply done) override;
    void AppRequest(const FBAppRequestData& request, Reply done) override;

private:
    void AnswerIfLoggedIn(Reply done, std::string raw);

    SystemSheet _sheet;
    bool _isInitialized = false;
};

}  // namespace Kavro

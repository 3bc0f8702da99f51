// The social network's manager of the web build: the page has logged the player in already, and tells who the player
// and the friends are.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "core/web/WebPageRecords.h"
#include "social/account/BaseFacebookManager.h"

namespace Kavro {

// A record of the page as a user of the social layer.
template <class Record>
struct WebFacebookUser final : IUser {
    explicit WebFacebookUser(Record record) : Info(std::move(record)) {}

    std::string Id() const override { return Info.Id; }
    std::string GetFullName() const override { return Info.GetFullName(); }
    std::string FirstName() const override { return Info.FirstName; }
    std::string LastName() const override { return Info.LastName; }
    std::string GetAvatarUri() const override { return Info.GetAvatarUri(); }

    Record Info;
};

struct WebFacebookFriendsCollection final : IFriendsCollection {
    explicit WebFacebookFriendsCollection(std::vector<WebFacebookUser<FriendInfo>> data) : _data(std::move(data)) {}

    std::vector<const IUser*> All() const override;

private:
    std::vector<WebFacebookUser<FriendInfo>> _data;
};

// Always initialised and logged in. App requests go through the page.
class WebFacebookManager final : public BaseFacebookManager, public IAnalyticsSocialNetwork {
public:
    // Reads the player and the friends from the page.
    explicit WebFacebookManager(GameSession& gameSession);

    bool IsInitialized() const override { return true; }
    bool IsAuthenticated() const override { return true; }
    bool NeedsInternet() const override { return true; }
    const IUser* User() const override { return _user ? &*_user : nullptr; }
    const IFriendsCollection* Friends() const override { return &_friends; }

    void Initialize(Callback<bool> onResult) override { onResult(true); }
    void InitializeForAnalytics(const Owner*, Action onResult) override { onResult(); }
    void ActivateApp() override {}
    void RefreshAccessToken() override {}
    void AppRequest(const FBAppRequestData& data, Callback<bool> onResult) override;
    // Keeps the player, whom the page has logged in.
    void Logout(Callback<bool> onResult) override { onResult(true); }

private:
    void LoginInternal(Callback<bool> onResult) override { onResult(true); }
    void LoadProfileInternal(const std::string&, Callback<bool> onResult) override { onResult(true); }
    void LoadFriendsInternal(int, Callback<bool> onResult) override { onResult(true); }
    std::string GraphHost() const override;

    std::optional<WebFacebookUser<UserInfo>> _user;
    WebFacebookFriendsCollection _friends;
};

}  // namespace Kavro

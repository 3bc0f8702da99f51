// The social network's manager of an installed game, which drives the network's kit.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "platform/social/SocialNetwork.h"
#include "social/account/BaseFacebookManager.h"

namespace Kavro {

class JsonFields;

// One person as the network tells of him, used both for the player and for a friend. It answers
// IUser from plain fields that Describe fills from JSON.
struct MobileFacebookUser final : IUser {
    std::string Id() const override { return id; }
    std::string GetFullName() const override { return first_name + " " + last_name; }
    std::string FirstName() const override { return first_name; }
    std::string LastName() const override { return last_name; }
    std::string GetAvatarUri() const override { return AvatarUri; }

    void Describe(JsonFields& fields);

    bool installed = false;
    std::string id, first_name, last_name;
    // Not part of Describe. The manager builds it from the id after reading, so until then it is
    // empty.
    std::string AvatarUri;
};

struct MobileFacebookFriendsCollection final : IFriendsCollection {
    std::vector<const IUser*> All() const override;

    void Describe(JsonFields& fields);

    // Owns the users that All points to.
    std::vector<MobileFacebookUser> data;
};

class MobileFacebookManager final : public BaseFacebookManager, public IAnalyticsSocialNetwork {
public:
    // With the desktop's stand-in for the network.
    explicit MobileFacebookManager(GameSession& gameSession);
    // Takes over the network, which must not be null, since the methods below call it unchecked.
    MobileFacebookManager(GameSession& gameSession, std::unique_ptr<ISocialNetwork> network);

    bool IsInitialized() const override { return _network->IsInitialized(); }
    // The kit's readiness is tested first, so the login state is not asked of a kit that has not
    // started.
    bool IsAuthenticated() const override { return IsInitialized() && _network->IsLoggedIn(); }
    bool NeedsInternet() const override { return _network->NeedsInternet(); }
    // Null until a profile load succeeds, and again after Logout. The pointer leads into _user, so
    // a later load changes the user behind it; don't keep it across either.
    const IUser* User() const override { return _user ? &*_user : nullptr; }
    // Null means that the friends are not loaded. A player without friends gets a collection that
    // is empty, and not null.
    const IFriendsCollection* Friends() const override { return _friends ? &*_friends : nullptr; }

    void Initialize(Callback<bool> onResult) override;
    void InitializeForAnalytics(const Owner* owner, Action onResult) override;
    void ActivateApp() override;
    void RefreshAccessToken() override;
    void AppRequest(const FBAppRequestData& data, Callback<bool> onResult) override;
    // Also forgets the user and the friends, since the next login may be somebody else's.
    void Logout(Callback<bool> onResult) override;

private:
    // Runs when the kit answers, whether it started or not.
    void OnKitInitialized(const Callback<bool>& onResult);
    void LoginInternal(Callback<bool> onResult) override;
    void LoadProfileInternal(const std::string& fields, Callback<bool> onResult) override;
    void LoadFriendsInternal(int limit, Callback<bool> onResult) override;
    std::string GraphHost() const override { return _network->GraphHost(); }

    // A reply that `read` throws on fails like one that never came.
    void Ask(const std::string& query, const char* failure, std::function<void(const std::string&)> read,
             Callback<bool> onResult);

    // Answers for the state of the kit and the login; the manager keeps no flags of its own for
    // them.
    std::unique_ptr<ISocialNetwork> _network;
    std::optional<MobileFacebookUser> _user;
    std::optional<MobileFacebookFriendsCollection> _friends;
};

}  // namespace Kavro

// The player's account on the social network, and the friends who also play.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/managers/ManagersHub.h"
#include "platform/base/Callback.h"

namespace Kavro {

class GameSession;
class PlayerProgress;
struct FBAppRequestData;

class IUser {
public:
    virtual ~IUser() = default;

    virtual std::string Id() const = 0;
    virtual std::string GetFullName() const = 0;
    virtual std::string FirstName() const { return {}; }
    virtual std::string LastName() const { return {}; }
    virtual std::string GetAvatarUri() const { return {}; }
};

// The game's own character, as the sender of a gift.
class UncleUser final : public IUser {
public:
    std::string Id() const override { return "uncle"; }
    std::string GetFullName() const override;
};

class IFriendsCollection {
public:
    virtual ~IFriendsCollection() = default;

    virtual std::vector<const IUser*> All() const = 0;
    int Count() const { return static_cast<int>(All().size()); }
    // Null for a stranger.
    const IUser* GetFriend(std::string_view id) const;
};

// The one manager that exists before the progress does.
class IFacebookManager : public IManager {
public:
    virtual bool IsInitialized() const = 0;
    virtual bool IsAuthenticated() const = 0;
    bool IsProfileLoaded() const { return User() != nullptr; }
    bool IsFriendsLoaded() const { return Friends() != nullptr; }
    virtual bool IsFacebookFeatureEnabled() const = 0;
    virtual bool IsDisposed() const = 0;
    // False for the desktop's stand-in, which is there to log in to without a connection.
    virtual bool NeedsInternet() const = 0;

    // Null until they are loaded.
    virtual const IUser* User() const = 0;
    virtual const IFriendsCollection* Friends() const = 0;

    virtual void Initialize(Callback<bool> onResult) = 0;
    virtual void ActivateApp() = 0;
    // Does whatever is still needed of starting, logging in and loading. FBAuthCompleteEvent precedes the callback.
    virtual void LoginAndLoadUserData(bool blockUi, Callback<bool> onResult = {}) = 0;
    virtual void RefreshAccessToken() = 0;
    virtual void AppRequest(const FBAppRequestData& data, Callback<bool> onResult) = 0;
    virtual void Logout(Callback<bool> onResult) = 0;

    // Empty for an empty id.
    virtual std::string ConstructAvatarUri(std::string_view socialId) const = 0;
    // Joined with commas; none until the friends are loaded.
    std::optional<std::string> GetFriendsIdsAsString() const;
};

// The logged-in user's id, or else the one that the progress remembers; empty when there is neither.
std::string GetSocialId(const IFacebookManager& account, const PlayerProgress& progress);

namespace ProfileSettingsHelper {

// The name shown for the player: the nickname; else, while the social network's profile is loaded, its first name;
// else a name made from the user id.
std::string GetSavedNicknameOrGenerated(GameSession& gameSession);

}  // namespace ProfileSettingsHelper

}  // namespace Kavro

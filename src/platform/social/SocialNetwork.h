// The social network's kit, as far as the game uses it. A port supplies the real one; the desktop has
// LocalSocialNetwork. A kit answers in a later frame, never inside the call.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Callback.h"

namespace Kavro {

enum class OGActionType { SEND, ASKFOR, TURN };

// A notice to friends. With an action type, only the message, the object and the recipients go with it.
struct FBAppRequestData {
    std::string Message;
    std::string Title = {};
    std::string Data = {};
    std::optional<OGActionType> OgType = {};
    std::string ObjectId = {};
    std::vector<std::string> RecipientIds = {};
    std::vector<std::string> Filters = {};
    std::vector<std::string> ExcludeIds = {};
};

struct SocialReply {
    std::string raw = {};
    // Empty unless it failed.
    std::string error = {};
    bool isCancelled = false;
};

struct AccessToken {
    // A secret: never to be logged. Empty when there is none.
    std::string text;
    std::string expirationTime;
};

class ISocialNetwork {
public:
    using Reply = Callback<const SocialReply&>;

    virtual ~ISocialNetwork() = default;

    // `gameShown` hears whenever the kit hides the game behind a screen of its own, and shows it again.
    virtual void Initialize(Callback<> done, Callback<bool> gameShown) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    // False for a stand-in.
    virtual bool NeedsInternet() const = 0;

    virtual bool IsLoggedIn() const = 0;
    virtual void LogIn(const std::vector<std::string>& readPermissions, Reply done) = 0;
    virtual void LogOut() = 0;
    virtual void RefreshAccessToken(Callback<const AccessToken&> done) = 0;

    // It also serves the users' pictures.
    virtual std::string GraphHost() const = 0;
    virtual void GraphGet(const std::string& query, Reply done) = 0;
    virtual void AppRequest(const FBAppRequestData& request, Reply done) = 0;
};

}  // namespace Kavro

/*
 * Drives the social network's kit for an installed game and turns its replies into bool results
 * and cached records. Initialize has to come first, since a login counts only once the kit reports
 * itself ready. The loads of the profile and of the friends both go through Ask, which sends one
 * graph query, lets a reader parse the raw JSON and folds network and parse errors into one kind
 * of failure. The readers fill _user and _friends, which User and Friends hand out as pointers,
 * and Logout clears both.
 */
#include "social/account/MobileFacebookManager.h"

#include "core/json/JsonHelper.h"
#include "core/json/JsonValue.h"
#include "core/log/GameLogger.h"
#include "core/text/TextInputHelper.h"
#include "platform/base/Clock.h"
#include "platform/social/LocalSocialNetwork.h"

namespace Kavro {
namespace {

constexpr LogTag Tag = LogTag::FacebookManager;
// The network takes them as one entry.
constexpr char LoginPermissions[] = "public_profile,email,user_friends";

}  // namespace

void MobileFacebookUser::Describe(JsonFields& fields) {
    fields.Add("installed", installed);
    fields.Add("id", id);
    fields.Add("first_name", first_name);
    fields.Add("last_name", last_name);
    // The network's names are shown in the game's windows as a player's own name is.
    if (fields.IsReading()) {
        // Bounded only on reading, so writing a user out leaves the names as they are held.
        first_name = TextInputHelper::BoundName(first_name);
        last_name = TextInputHelper::BoundName(last_name);
    }
}

void MobileFacebookFriendsCollection::Describe(JsonFields& fields) {
    fields.Add("data", data);
}

// The pointers lead into data, so they hold only until that vector changes or the collection is
// replaced.
std::vector<const IUser*> MobileFacebookFriendsCollection::All() const {
    std::vector<const IUser*> all;
    for (const MobileFacebookUser& user : data) all.push_back(&user);
    return all;
}

MobileFacebookManager::MobileFacebookManager(GameSession& gameSession)
    : MobileFacebookManager(gameSession, std::make_unique<LocalSocialNetwork>()) {}

MobileFacebookManager::MobileFacebookManager(GameSession& gameSession, std::unique_ptr<ISocialNetwork> network)
    : BaseFacebookManager(gameSession), _network(std::move(network)) {}

void MobileFacebookManager::Initialize(Callback<bool> onResult) {
    // A second call doesn't start the kit again. It answers true at once, so onResult may run
    // before Initialize returns.
    if (IsInitialized()) {
        GameLogger::LogWarning("Initialized already!", Tag);
        ActivateApp();
        return onResult(true);
    }

    // The second callback freezes game time with a scale of 0 while the game is hidden, and sets
    // it to 1 when the game shows again.
    _network->Initialize({this, [this, onResult] { OnKitInitialized(onResult); }},
                         {this, [](bool isGameShown) { Time.timeScale = isGameShown ? 1 : 0; }});
}

void MobileFacebookManager::OnKitInitialized(const Callback<bool>& onResult) {
    // The kit's callback brings no result of its own, so the outcome is read back from the
    // network's state.
    if (!IsInitialized()) {
        GameLogger::LogWarning("Initialization error!", Tag);
        return onResult(false);
    }

    GameLogger::Log("Initialized!", Tag);
    if (IsAuthenticated()) GameLogger::Log("Logged in already", Tag);
    ActivateApp();
    onResult(true);
}

void MobileFacebookManager::InitializeForAnalytics(const Owner* owner, Action onResult) {
    // The bool is dropped, so analytics goes on the same way whether the kit started or not. The
    // callback is bound to the caller's owner and not to this manager.
    Initialize({owner, [onResult](bool) { onResult(); }});
}

void MobileFacebookManager::ActivateApp() {
    if (IsInitialized()) _network->ActivateApp();
}

void MobileFacebookManager::LoginInternal(Callback<bool> onResult) {
    const auto onReply = [this, onResult](const SocialReply& reply) {
        // Success is judged by the login state. The reply's cancel flag and error only go to the
        // log.
        if (IsAuthenticated()) {
            GameLogger::Log("Logged in", Tag);
        } else {
            GameLogger::LogWarning(
                fmt::format("Login cancelled:{}, error:{}", reply.isCancelled ? "True" : "False", reply.error), Tag);
        }
        onResult(IsAuthenticated());
    };
    _network->LogIn({LoginPermissions}, {this, onReply});
}

void MobileFacebookManager::LoadProfileInternal(const std::string& fields, Callback<bool> onResult) {
    const auto read = [this](const std::string& json) {
        // _user is assigned only after the whole text is read, so a reply that throws here leaves
        // the earlier user in place.
        _user = JsonHelper::Deserialize<MobileFacebookUser>(json);
        _user->AvatarUri = ConstructAvatarUri(_user->id);
        GameLogger::Log("profile loaded: " + _user->id, Tag);
    };
    Ask("me?fields=" + fields, "LoadUserProfile error: ", read, std::move(onResult));
}

void MobileFacebookManager::LoadFriendsInternal(int limit, Callback<bool> onResult) {
    const auto read = [this](const std::string& json) {
        // Each friend is read alone: one that can't be believed is left out, with an error line, and the others
        // stay the player's friends.
        const JsonValue root = JsonValue::Parse(json);
        // An exception here fails the whole load through Ask, while one inside the loop's own try
        // costs a single friend.
        if (!root.IsObject()) throw JsonException("the friends are not an object");
        MobileFacebookFriendsCollection friends;
        // A missing or null "data" counts as an empty list, so the load succeeds with no friends.
        if (const JsonValue* data = root.Find("data"); data && !data->IsNull()) {
            if (!data->IsArray()) throw JsonException("the friends' \"data\" is not a list");
            for (const JsonValue& entry : data->AsArray()) {
                try {
                    auto user = JsonHelper::Deserialize<MobileFacebookUser>(entry.ToJson());
                    if (user.id.empty()) throw JsonException("it has no id");
                    user.AvatarUri = ConstructAvatarUri(user.id);
                    friends.data.push_back(std::move(user));
                } catch (const JsonException& error) {
                    const std::string_view why = error.what();
                    // At most 200 characters of the reason reach the log; a shorter one is taken
                    // whole.
                    GameLogger::LogError("A friend is left out: " + std::string(why.substr(0, 200)), Tag);
                }
            }
        }
        // Replaced only once the list is read, so a failed load keeps the old friends. Pointers
        // from an earlier All end here.
        _friends = std::move(friends);
        GameLogger::Log(fmt::format("friends loaded count: {}", _friends->Count()), Tag);
    };
    Ask(fmt::format("me/friends?fields=first_name,last_name,installed&limit={}", limit),
        "Load user friends error: ", read, std::move(onResult));
}

void MobileFacebookManager::Ask(const std::string& query, const char* failure,
                                std::function<void(const std::string&)> read, Callback<bool> onResult) {
    // failure is held as a bare pointer until the reply comes, so it must outlive the request. The
    // callers pass string literals.
    const auto onReply = [failure, read, onResult](const SocialReply& reply) {
        std::string error = reply.error;
        try {
            // The reader runs only on a reply without an error. What it throws takes the error's
            // place, so both failures end in the same warning and a false result.
            if (error.empty()) read(reply.raw);
        } catch (const std::exception& unreadable) {
            error = unreadable.what();
        }

        if (!error.empty()) GameLogger::LogWarning(failure + error, Tag);
        onResult(error.empty());
    };
    _network->GraphGet(query, {this, onReply});
}

void MobileFacebookManager::AppRequest(const FBAppRequestData& data, Callback<bool> onResult) {
    const auto onReply = [onResult](const SocialReply& reply) {
        // Tested first, so a cancelled request that also carries an error is logged as a cancel
        // and not as a warning.
        if (reply.isCancelled) {
            GameLogger::Log("AppRequest cancelled!", Tag);
        } else if (reply.error.empty()) {
            GameLogger::Log("AppRequest result: " + reply.raw, Tag);
        } else {
            GameLogger::LogWarning("AppRequest error: " + reply.error, Tag);
        }
        onResult(!reply.isCancelled && reply.error.empty());
    };
    _network->AppRequest(data, {this, onReply});
}

void MobileFacebookManager::RefreshAccessToken() {
    const auto onToken = [](const AccessToken& token) {
        // An empty text is the sign of failure. The caller gets no result; the outcome goes only
        // to the log.
        if (token.text.empty()) return GameLogger::LogError("AccessToken refresh failed, token is empty", Tag);
        GameLogger::Log("AccessToken refresh complete, expiration time: " + token.expirationTime, Tag);
    };
    _network->RefreshAccessToken({this, onToken});
}

void MobileFacebookManager::Logout(Callback<bool> onResult) {
    if (!IsAuthenticated()) return onResult(false);

    _network->LogOut();
    // Pointers handed out by User and Friends before this are no longer valid.
    _user.reset();
    _friends.reset();
    onResult(true);
}

}  // namespace Kavro

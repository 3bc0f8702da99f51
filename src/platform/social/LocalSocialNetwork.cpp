/*
 * Plays the social network with fixed JSON texts and one login flag in PlayerPrefs. LogIn sets the
 * flag through a sheet and LogOut deletes it; it counts only once Initialize has run. GraphGet and
 * AppRequest both answer through AnswerIfLoggedIn.
 */
#include "platform/social/LocalSocialNetwork.h"

#include "platform/scene/Routine.h"
#include "platform/storage/PlayerPrefs.h"

namespace Kavro {
namespace {

constexpr char LoggedInKey[] = "localSocialNetwork.loggedIn";

constexpr char Profile[] = R"({"id": "local-player", "first_name": "Robin", "last_name": "Marsh"})";
constexpr char Friends[] = R"({"data": [
    {"id": "local-friend-1", "first_name": "Hazel", "last_name": "Thorn", "installed": true},
    {"id": "local-friend-2", "first_name": "Otto", "last_name": "Wick", "installed": true},
    {"id": "local-friend-3", "first_name": "Marigold", "last_name": "Fenn", "installed": true}]})";

}  // namespace

// There is nothing to wait for on the machine itself, so the start does not wait a frame for it.
void LocalSocialNetwork::Initialize(Callback<> done, Callback<bool>) {
    _isInitialized = true;
    done();
}

bool LocalSocialNetwork::IsLoggedIn() const {
    return _isInitialized && PlayerPrefs::GetInt(LoggedInKey) != 0;
}

void LocalSocialNetwork::LogIn(const std::vector<std::string>&, Reply done) {
    _sheet.Open("Platform/LoginSheet", {}, [done](const std::string& choice) {
        // Any other choice is a cancel, and leaves the flag as it was.
        const bool isAccepted = choice == "logInButton";
        if (isAccepted) PlayerPrefs::SetInt(LoggedInKey, 1);
        done({.isCancelled = !isAccepted});
    });
}

void LocalSocialNetwork::LogOut() {
    PlayerPrefs::DeleteKey(LoggedInKey);
}

void LocalSocialNetwork::RefreshAccessToken(Callback<const AccessToken&> done) {
    // The login is looked at when the frame comes, so a logout in between yields an empty token.
    RunNextFrame(this, [this, done] { done(IsLoggedIn() ? AccessToken{"local", "never"} : AccessToken{}); });
}

void LocalSocialNetwork::GraphGet(const std::string& query, Reply done) {
    // Only the start of the query counts: "me/friends?limit=5" gets the friends, and any other
    // query the profile.
    AnswerIfLoggedIn(std::move(done), query.starts_with("me/friends") ? Friends : Profile);
}

void LocalSocialNetwork::AppRequest(const FBAppRequestData&, Reply done) {
    AnswerIfLoggedIn(std::move(done), "{}");
}

void LocalSocialNetwork::AnswerIfLoggedIn(Reply done, std::string raw) {
    // The reply and the text are captured by copy, because the parameters are gone when the frame
    // comes.
    RunNextFrame(this, [this, done, raw] {
        done(IsLoggedIn() ? SocialReply{.raw = raw} : SocialReply{.error = "not logged in"});
    });
}

}  // namespace Kavro

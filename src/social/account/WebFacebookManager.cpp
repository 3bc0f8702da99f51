#include "social/account/WebFacebookManager.h"

#include "core/web/FBJSHelper.h"
#include "platform/social/SocialNetwork.h"

namespace Kavro {
namespace {

std::vector<WebFacebookUser<FriendInfo>> PageFriends() {
    std::vector<WebFacebookUser<FriendInfo>> friends;
    for (const FriendInfo& info : FBJSHelper::GetFriends()) friends.emplace_back(info);
    return friends;
}

}  // namespace

std::vector<const IUser*> WebFacebookFriendsCollection::All() const {
    std::vector<const IUser*> all;
    for (const auto& user : _data) all.push_back(&user);
    return all;
}

WebFacebookManager::WebFacebookManager(GameSession& gameSession)
    : BaseFacebookManager(gameSession), _friends([this] {
          std::vector<WebFacebookUser<FriendInfo>> friends = PageFriends();
          for (auto& user : friends) user.Info.AvatarUri = ConstructAvatarUri(user.Info.Id);
          return friends;
      }()) {
    if (const UserInfo* user = FBJSHelper::GetUserInfo()) {
        _user.emplace(*user);
        _user->Info.AvatarUri = ConstructAvatarUri(user->Id);
    }
}

// The pictures of the stand-in page's people are the game's own, by their ids, so no host serves them.
std::string WebFacebookManager::GraphHost() const {
    return "127.0.0.1";
}

void WebFacebookManager::AppRequest(const FBAppRequestData& data, Callback<bool> onResult) {
    FBJSHelper::UserRequest(std::move(onResult), data.Message, data.RecipientIds);
}

}  // namespace Kavro

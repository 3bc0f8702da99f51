#include "social/account/WebFacebookManager.h"

#include "core/web/FBJSHelper.h"
#include "platform/social/SocialNetwork.h"

namespace Kavro {
namespace {

// A page whose friends don't read leaves the player without friends, rather than without a game.
std::vector<WebFacebookUser<FriendInfo>> PageFriends() {
    std::vector<WebFacebookUser<FriendInfo>> friends;
    try {
        for (const FriendInfo& info : FBJSHelper::GetFriends()) friends.emplace_back(info);
    } catch (const std::exception& unreadable) {
        FBJSHelper::Error(std::string("The page's friends can't be read: ") + unreadable.what());
    }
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

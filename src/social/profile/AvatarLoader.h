// Shows a user's picture from the web, and remembers it for the life of the process.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Callback.h"
#include "platform/draw/Image.h"

namespace Kavro {

// A picture that ships with the game.
struct AvatarData {
    std::string Id;
    Sprite Texture;
};

// The theme's <Avatar>. Needs the id "picture". Elements: <Predefined user sprite/>.
class AvatarLoader : public Component {
public:
    // With `checkCache` the picture is looked up, and kept, under the user's id. Only http and https are fetched.
    void LoadAvatarPicture(const std::string& uid, const std::string& url, bool checkCache);
    // Shows it at once, in place of whatever is still on its way. Nothing happens for an empty one.
    void SetAvatarPicture(const Sprite& texture);
    const Sprite& CurrentAvatarPicture() const { return _picture->GetSprite(); }

    // What the first loader showed when it woke.
    static const Sprite& DefaultAvatarTexture();
    static void CacheAvatar(const std::string& uid, Sprite texture);
    // With the user id of a picture that has arrived.
    static Signal<const std::string&>& OnImageLoadedEvent();

private:
    void Configure(const TemplateElement& element) override;
    void Awake() override;
    void OnDownloaded(const std::string& uid, const std::string& url, const Sprite& texture);

    Ref<Image> _picture{this, "picture"};
    std::vector<AvatarData> _predefinedAvatars;
    std::string _expectedUid, _expectedUrl;
};

}  // namespace Kavro

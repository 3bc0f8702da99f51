/*
 * Puts a user's picture into an image, from a cache shared by the loaders or by download. Each
 * loader remembers the user and address it was last asked for, and a finished download is checked
 * against them, because the loader may have been given another user meanwhile. Waking a loader
 * fills the shared default picture and adds its predefined avatars to the cache.
 */
#include "social/profile/AvatarLoader.h"

#include <map>

#include "core/log/GameLogger.h"
#include "platform/base/Reset.h"
#include "platform/network/Http.h"
#include "platform/templates/Template.h"

namespace Kavro {
namespace {

constexpr int DownloadSeconds = 20;
// 2 << 20 is 2 * 1,048,576 = 2,097,152 bytes, the most a picture may take.
constexpr std::size_t DownloadBytes = 2 << 20;

struct SharedState {
    Sprite defaultAvatarTexture;
    std::map<std::string, Sprite> cachedAvatars;
    Signal<const std::string&> imageLoaded;
} shared;

const ResetRegistration reset(ResetPhase::Services, [] { shared = {}; });

void WarnOfFailure(std::string_view error, std::string_view url) {
    GameLogger::LogWarning(fmt::format("AvatarLoader load error: {} url: {}", error, url));
}

}  // namespace

KAVRO_COMPONENT(AvatarLoader);

const Sprite& AvatarLoader::DefaultAvatarTexture() {
    return shared.defaultAvatarTexture;
}

Signal<const std::string&>& AvatarLoader::OnImageLoadedEvent() {
    return shared.imageLoaded;
}

void AvatarLoader::CacheAvatar(const std::string& uid, Sprite texture) {
    // Without an id there is no key to keep the picture under. A second picture for the same id
    // replaces the first.
    if (!uid.empty()) shared.cachedAvatars[uid] = std::move(texture);
}

void AvatarLoader::Configure(const TemplateElement& element) {
    for (const TemplateElement* avatar : element.Children("Predefined"))
        _predefinedAvatars.push_back({avatar->Require<std::string>("user"), avatar->Require<Sprite>("sprite")});
}

void AvatarLoader::Awake() {
    // Later loaders find the default already set and leave it, so it does not depend on what their
    // own image shows.
    if (!shared.defaultAvatarTexture) shared.defaultAvatarTexture = _picture->GetSprite();
    for (const AvatarData& avatar : _predefinedAvatars) CacheAvatar(avatar.Id, avatar.Texture);
}

void AvatarLoader::SetAvatarPicture(const Sprite& texture) {
    if (!texture) return;

    _picture->SetSprite(texture);
    // Forgetting the expected user makes a download still under way for a named user fail the
    // check in OnDownloaded, so it can't replace this picture.
    _expectedUid.clear();
    _expectedUrl.clear();
}

void AvatarLoader::LoadAvatarPicture(const std::string& uid, const std::string& url, bool checkCache) {
    // Set before the cache is searched, so that even a cache hit turns an older download into a
    // stale one.
    _expectedUid = uid;
    _expectedUrl = url;

    const auto cached = shared.cachedAvatars.find(uid);
    if (checkCache && cached != shared.cachedAvatars.end()) return _picture->SetSprite(cached->second);

    // With no address there is nothing to wait for, and the picture stays as it is.
    if (url.empty()) return;
    // A row that is used again must not go on showing its previous user while the new one downloads.
    _picture->SetSprite(shared.defaultAvatarTexture);

    // The address comes from another player's record.
    if (!url.starts_with("http://") && !url.starts_with("https://")) return WarnOfFailure("not a web address", url);

    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = DownloadSeconds;
    request.sizeLimit = DownloadBytes;

    // The strings are captured by value, since the caller's may be gone when the response comes.
    // If the download or the decoding fails, the default picture set above stays and no signal
    // goes out.
    Http::Send(this, std::move(request), [this, uid, url, checkCache](const HttpResponse& response) {
        if (response.Failed()) return WarnOfFailure(response.error, url);

        std::optional<Bitmap> bitmap = Bitmap::Decode(response.body);
        if (!bitmap) return WarnOfFailure("not a picture", url);

        const Sprite texture = Sprite::FromBitmap(std::move(*bitmap));
        // Cached before the check for staleness: if the row has moved from user A to user B, A's
        // picture is not shown but is kept for the next request.
        if (checkCache) CacheAvatar(uid, texture);
        OnDownloaded(uid, url, texture);
    });
}

void AvatarLoader::OnDownloaded(const std::string& uid, const std::string& url, const Sprite& texture) {
    if (uid != _expectedUid) return;

    if (url == _expectedUrl) _picture->SetSprite(texture);
    shared.imageLoaded(uid);
}

}  // namespace Kavro

#include "server/bundles/BundleSounds.h"

#include "core/sound/SoundManager.h"
#include "server/bundles/BundleLoaders.h"

namespace Kavro::BundleSounds {
namespace {

constexpr char Folder[] = "sounds/";

}  // namespace

std::optional<std::string> ReadClip(const std::string& bundleId, const std::string& clipName) {
    BaseBundleLoader* loader = BundleLoadersManager::Instance().GetLoader([&bundleId](const BaseBundleLoader& each) {
        const auto& entry = each.GetManifestEntry();
        return each.IsLoaded() && entry && (entry->Id() == bundleId || entry->BundleId() == bundleId);
    });
    if (!loader) return std::nullopt;
    // A bundle keeps its clips in its folder "sounds"; one at the top is found too.
    if (std::optional<std::string> clip = loader->LoadAsset(std::string(Folder) + clipName)) return clip;
    return loader->LoadAsset(clipName);
}

void PlugIn() {
    SoundManager::Instance().SetBundleClips(ReadClip);
}

}  // namespace Kavro::BundleSounds

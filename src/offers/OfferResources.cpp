/*
 * Turns an offer's resource keys into file names and reads those files from the offer's bundle.
 * OfferResourcesConfig must first be given the current generation by Initialize, which also sorts
 * its list so that GetResourceName can take the first match. The readers find the bundle through
 * the manifest and yield nothing until its loader reports it loaded. Text, sounds and templates
 * then pass through GetAssetFromBundle, while pictures are looked up by BundleSprite among the
 * bundle's file paths.
 */
#include "offers/OfferResources.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "core/json/JsonFields.h"
#include "core/log/GameLogger.h"
#include "platform/audio/Audio.h"
#include "platform/storage/Resources.h"
#include "server/bundles/BundleLoaders.h"
#include "server/manifest/ManifestManager.h"
#include "session/GameSession.h"

namespace Kavro {

bool OfferGenerationConfig::HasResource(std::string_view key) const {
    // The map is keyed by std::string without a transparent comparison, so the view has to be
    // copied for the lookup.
    return _resources && _resources->contains(std::string(key));
}

std::string OfferGenerationConfig::GetResourceName(std::string_view key) const {
    // The check comes first because at() throws on an unmapped key, and an absent map cannot be
    // read.
    return HasResource(key) ? _resources->at(std::string(key)) : std::string(key);
}

void OfferGenerationConfig::Describe(JsonFields& fields) {
    fields.Add("_resources", _resources);
    fields.Add("_generation", _generation);
}

void OfferResourcesConfig::Initialize(int currentGeneration) {
    _currentGeneration = currentGeneration;
    if (_supportedGenerations) {
        // GetResourceName relies on this descending order: it returns the first entry that fits,
        // which is then the newest one.
        std::ranges::stable_sort(*_supportedGenerations, std::greater<>(), &OfferGenerationConfig::Generation);
    }
}

bool OfferResourcesConfig::IsValid() const {
    if (_currentGeneration == UNSET_GENERATION) {
        GameLogger::LogError("OfferResourcesConfig no current generation is set!");
        return false;
    }
    if (!_supportedGenerations) {
        GameLogger::LogError("OfferResourcesConfig no supported generations!");
        return false;
    }
    // The current generation itself must be listed; an older one is not enough. With generations 3
    // and 1 and a current one of 2, this is false and GetResourceName returns each key unchanged.
    return std::ranges::any_of(*_supportedGenerations, [&](const OfferGenerationConfig& entry) {
        return entry.Generation() == _currentGeneration;
    });
}

std::string OfferResourcesConfig::GetResourceName(std::string_view resourceKey) const {
    if (!IsValid()) return std::string(resourceKey);
    // Newer generations are skipped, and a key that the current one lacks falls back to older
    // ones. With 2, 1 and 0 listed and a current one of 1, entry 2 is passed over, then 1 is
    // asked, then 0.
    for (const OfferGenerationConfig& entry : *_supportedGenerations) {
        if (entry.Generation() <= _currentGeneration && entry.HasResource(resourceKey))
            return entry.GetResourceName(resourceKey);
    }
    return std::string(resourceKey);
}

// The order is that of the list, so highest first once Initialize has run; without a list the
// result is empty.
std::vector<int> OfferResourcesConfig::GetSupportedGenerations() const {
    std::vector<int> generations;
    if (_supportedGenerations) {
        for (const OfferGenerationConfig& entry : *_supportedGenerations) generations.push_back(entry.Generation());
    }
    return generations;
}

void OfferResourcesConfig::Describe(JsonFields& fields) {
    // The current generation is left out because it is not part of the data: Initialize has to set
    // it after the list has been read.
    fields.Add("_supportedGenerations", _supportedGenerations);
}

void OfferSoundDataTemplate::Describe(JsonFields& fields) {
    fields.Add("SoundId", SoundId);
    fields.Add("RepeatingType", RepeatingType);
    fields.Add("ClipName", ClipName);
    fields.Add("OneShot", OneShot);
    fields.Add("Loop", Loop);
    fields.Add("Type", Type);
    fields.Add("Volume", Volume);
}

void OfferSoundsConfig::Describe(JsonFields& fields) {
    fields.Add("Sounds", Sounds);
}

namespace OfferResources {

namespace {

std::string FileName(std::string_view path) {
    // "ui/icons/gift" gives "gift", and a name without a slash is returned whole.
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Both public lookups call this before they look for the bundle, so an empty name throws whether
// or not the bundle is loaded.
void RequireNames(const std::string& bundleId, std::string_view assetName) {
    if (bundleId.empty()) throw std::invalid_argument("Argument is null or empty: loadableEntryId");
    if (assetName.empty()) throw std::invalid_argument("Argument is null or empty: assetName");
}

// Folds an unknown bundle and one that is still loading into null, so that callers have a single
// case to handle.
BaseBundleLoader* LoadedBundle(GameSession& session, const std::string& bundleId) {
    BaseBundleLoader* loader = GetBundleLoader(session, bundleId);
    return loader && loader->IsLoaded() ? loader : nullptr;
}

}  // namespace

BaseBundleLoader* GetBundleLoader(GameSession& session, const std::string& bundleId) {
    const auto* manifest = session.Managers.TryGet<ManifestManager>();
    // Without a manifest manager, or without an entry for this bundle id, there is no loader to
    // ask for and the result is null.
    const std::optional<ManifestEntry> entry = manifest ? manifest->GetLoadableEntryByBundleId(bundleId) : std::nullopt;
    return entry ? BundleLoadersManager::Instance().GetLoader(*entry) : nullptr;
}

// False can also mean that the bundle is not loaded yet, so the answer may change later.
bool HasAssetInBundle(GameSession& session, const std::string& bundleId, std::string_view assetName) {
    RequireNames(bundleId, assetName);
    BaseBundleLoader* loader = LoadedBundle(session, bundleId);
    return loader && loader->HasAsset(FileName(assetName));
}

std::optional<std::string> GetAssetFromBundle(GameSession& session, const std::string& bundleId,
                                              std::string_view assetName, bool safe) {
    RequireNames(bundleId, assetName);
    BaseBundleLoader* loader = LoadedBundle(session, bundleId);
    // An unloaded bundle is silent in both modes; only an asset missing from a loaded bundle can
    // be logged.
    if (!loader) return std::nullopt;

    const std::string name = FileName(assetName);
    // Asking first keeps an optional file from reaching the error below.
    if (safe && !loader->HasAsset(name)) return std::nullopt;
    std::optional<std::string> asset = loader->LoadAsset(name);
    if (!asset)
        GameLogger::LogError(fmt::format("Bundle {} has no asset {}", bundleId, name), LogTag::BaseBundleLoader);
    return asset;
}

std::optional<std::string> GetConfigTextAsset(GameSession& session, const std::string& bundleId,
                                              std::string_view fileName) {
    return GetAsset(session, bundleId, fileName);
}

std::optional<std::string> GetLevelsTextAsset(GameSession& session, const std::string& bundleId,
                                              std::string_view fileName) {
    return GetAsset(session, bundleId, fileName);
}

std::optional<std::string> GetLocalesTextAsset(GameSession& session, const std::string& bundleId,
                                               std::string_view fileName) {
    return GetAsset(session, bundleId, fileName);
}

std::optional<std::string> GetResourcesConfigTextAsset(GameSession& session, const std::string& bundleId) {
    // The safe read makes this file optional: a bundle without it logs no error.
    return GetAssetSafe(session, bundleId, "resources_config");
}

std::optional<std::string> GetSoundsConfigTextAsset(GameSession& session, const std::string& bundleId,
                                                    std::string_view fileName) {
    return GetAssetSafe(session, bundleId, fileName);
}

std::optional<std::string> GetCutsceneDataTextAsset(GameSession& session, const std::string& bundleId,
                                                    std::string_view fileName) {
    return GetAssetSafe(session, bundleId, fileName);
}

Template GetUiPrefabFromBundle(GameSession& session, const std::string& bundleId, std::string_view prefabName) {
    const std::optional<std::string> xml = GetAssetFromBundle(session, bundleId, prefabName, false);
    // The template is named by the cut file name, and a missing asset becomes an empty template
    // that callers can test.
    return xml ? Template::Parse(*xml, FileName(prefabName)) : Template();
}

Node& GetPrefabInstance(GameSession& session, const std::string& bundleId, std::string_view prefabName) {
    const Template prefab = GetUiPrefabFromBundle(session, bundleId, prefabName);
    // The function returns a reference, so it has no way to report a missing template but to
    // throw.
    if (!prefab) throw std::runtime_error(fmt::format("Bundle {} has no template {}", bundleId, prefabName));
    return prefab.Instantiate();
}

namespace {

// A loaded bundle is mounted over the shipped files, so its picture is found by its path inside the bundle.
Sprite BundleSprite(GameSession& session, const std::string& bundleId, std::string_view pictureName) {
    BaseBundleLoader* loader = LoadedBundle(session, bundleId);
    // The search below lists the files of the loader's source, so a loader without one has no
    // pictures to offer.
    if (!loader || !loader->Source()) return {};
    const std::string name = FileName(pictureName);
    for (const std::string& path : loader->Source()->List()) {
        const std::string file = FileName(path);
        // Names are compared without their extension: "gift" matches "ui/icons/gift.png". The name
        // asked for must therefore carry no extension itself.
        if (file.substr(0, file.find_last_of('.')) != name) continue;
        // The sprite is looked up by the full path less its extension, as in "ui/icons/gift". A
        // file of the same name that yields no sprite does not end the search.
        if (Sprite sprite = Sprite::Find(path.substr(0, path.find_last_of('.')))) return sprite;
    }
    return {};
}

}  // namespace

Sprite GetIconSprite(GameSession& session, const std::string& bundleId, std::string_view iconName) {
    // The bundle is asked first, so its picture replaces a shipped icon of the same name.
    if (Sprite sprite = BundleSprite(session, bundleId, iconName)) return sprite;
    return ResourcesHelper::LoadSprite(iconName, Constants::IconsAtlasPath);
}

std::shared_ptr<const AudioClip> GetAudioClipAsset(GameSession& session, const std::string& bundleId,
                                                   std::string_view fileName) {
    std::optional<std::string> bytes = GetAsset(session, bundleId, fileName);
    // The clip takes over the bytes by move, which spares a copy of the sound data. A missing
    // sound gives null.
    return bytes ? std::make_shared<const AudioClip>(FileName(fileName), std::move(*bytes)) : nullptr;
}

Template GetCutsceneStatusEffect(GameSession& session, const std::string& bundleId, std::string_view fileName) {
    return GetUiPrefabFromBundle(session, bundleId, fileName);
}

Sprite GetCutsceneBackgroungImageSprite(GameSession& session, const std::string& bundleId, std::string_view fileName) {
    // Unlike an icon, a cutscene picture has no shipped substitute, so the caller must cope with
    // an empty sprite.
    return BundleSprite(session, bundleId, fileName);
}

Sprite GetCutsceneScreenImageSprite(GameSession& session, const std::string& bundleId, std::string_view fileName) {
    return BundleSprite(session, bundleId, fileName);
}

std::optional<std::string> GetCutsceneSkeletonDataAsset(GameSession& session, const std::string& bundleId,
                                                        std::string_view skeleton) {
    return GetAssetSafe(session, bundleId, skeleton);
}

}  // namespace OfferResources

}  // namespace Kavro

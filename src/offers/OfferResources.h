// How offer code finds the files of an offer's bundle: by a resource key, which the bundle's "resources_config" turns
// into a file name for the generation that the client supports; and the bundle's list of sounds.
#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sound/SoundIds.h"
#include "platform/draw/Sprite.h"
#include "platform/templates/Template.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

class BaseBundleLoader;
class AudioClip;
class GameSession;
class JsonFields;

/// The file names of one generation of a bundle's layout.
class OfferGenerationConfig {
public:
    int Generation() const { return _generation; }
    bool HasResource(std::string_view key) const;
    /// The mapped name, else the key.
    std::string GetResourceName(std::string_view key) const;

    void Describe(JsonFields& fields);

    std::optional<std::map<std::string, std::string>> _resources;
    int _generation = 0;
};

class OfferResourcesConfig {
public:
    static constexpr int UNSET_GENERATION = INT_MIN;

    OfferResourcesConfig() = default;
    explicit OfferResourcesConfig(std::vector<OfferGenerationConfig> generations)
        : _supportedGenerations(std::move(generations)) {}

    /// Orders the generations from the highest down; equal ones keep their order.
    void Initialize(int currentGeneration);
    /// Logs why not.
    bool IsValid() const;
    /// The file name of a key; a key that no generation up to the current one maps names itself.
    std::string GetResourceName(std::string_view resourceKey) const;
    std::vector<int> GetSupportedGenerations() const;

    void Describe(JsonFields& fields);

private:
    std::optional<std::vector<OfferGenerationConfig>> _supportedGenerations;
    int _currentGeneration = UNSET_GENERATION;
};

/// The layout generation that each kind reads. All of them read the first one.
namespace OfferGenerationsConfig {
inline constexpr int SE = 0, BF = 0, BP = 0, CO = 0, LO = 0, MCO = 0, NM = 0, NT = 0, RO = 0, SBO = 0, SO = 0, TOA = 0,
                     TOM = 0, TO = 0, TRO = 0, UP = 0, PO = 0, FO = 0;
}  // namespace OfferGenerationsConfig

struct OfferSoundDataTemplate {
    void Describe(JsonFields& fields);

    OfferSoundId SoundId{};
    SoundRepeatingType RepeatingType = SoundRepeatingType::Default;
    std::string ClipName;
    bool OneShot = false;
    bool Loop = false;
    SoundType Type = SoundType::Sfx;
    // 0 to 100.
    float Volume = 100;
};

struct OfferSoundsConfig {
    void Describe(JsonFields& fields);

    std::vector<OfferSoundDataTemplate> Sounds;
};

/// Reads from the bundle of a manifest entry, by bundle id, while its loader has loaded it. Asset names are file
/// names: a path is cut to what follows its last "/".
namespace OfferResources {

BaseBundleLoader* GetBundleLoader(GameSession& session, const std::string& bundleId);
bool HasAssetInBundle(GameSession& session, const std::string& bundleId, std::string_view assetName);
inline bool CheckPrefabExists(GameSession& session, const std::string& bundleId, std::string_view assetName) {
    return HasAssetInBundle(session, bundleId, assetName);
}
/// Nothing when the bundle is not loaded, or, when `safe`, lacks the asset; otherwise a missing asset is logged.
std::optional<std::string> GetAssetFromBundle(GameSession& session, const std::string& bundleId,
                                              std::string_view assetName, bool safe);
inline std::optional<std::string> GetAsset(GameSession& session, const std::string& bundleId,
                                           std::string_view fileName) {
    return GetAssetFromBundle(session, bundleId, fileName, false);
}
inline std::optional<std::string> GetAssetSafe(GameSession& session, const std::string& bundleId,
                                               std::string_view fileName) {
    return GetAssetFromBundle(session, bundleId, fileName, true);
}

std::optional<std::string> GetConfigTextAsset(GameSession& session, const std::string& bundleId,
                                              std::string_view fileName);
std::optional<std::string> GetLevelsTextAsset(GameSession& session, const std::string& bundleId,
                                              std::string_view fileName);
std::optional<std::string> GetLocalesTextAsset(GameSession& session, const std::string& bundleId,
                                               std::string_view fileName);
std::optional<std::string> GetResourcesConfigTextAsset(GameSession& session, const std::string& bundleId);
std::optional<std::string> GetSoundsConfigTextAsset(GameSession& session, const std::string& bundleId,
                                                    std::string_view fileName);
std::optional<std::string> GetCutsceneDataTextAsset(GameSession& session, const std::string& bundleId,
                                                    std::string_view fileName);

/// A sound of the bundle; null when the bundle is not loaded or lacks it.
std::shared_ptr<const AudioClip> GetAudioClipAsset(GameSession& session, const std::string& bundleId,
                                                   std::string_view fileName);
/// The cutscene material of a bundle. Each is empty (or null) when the bundle is not loaded or lacks it.
Template GetCutsceneStatusEffect(GameSession& session, const std::string& bundleId, std::string_view fileName);
Sprite GetCutsceneBackgroungImageSprite(GameSession& session, const std::string& bundleId, std::string_view fileName);
Sprite GetCutsceneScreenImageSprite(GameSession& session, const std::string& bundleId, std::string_view fileName);
/// The skeletal figure's data, when the bundle has it.
std::optional<std::string> GetCutsceneSkeletonDataAsset(GameSession& session, const std::string& bundleId,
                                                        std::string_view skeleton);

/// An object template of the bundle; empty when the bundle is not loaded.
Template GetUiPrefabFromBundle(GameSession& session, const std::string& bundleId, std::string_view prefabName);
/// A new instance of the bundle's template; throws when it is missing.
Node& GetPrefabInstance(GameSession& session, const std::string& bundleId, std::string_view prefabName);

/// The bundle's picture by name, else the shipped one of the icon atlas; empty, with an error, when neither has it.
Sprite GetIconSprite(GameSession& session, const std::string& bundleId, std::string_view iconName);

template <class T>
T& GetUiPrefab(GameSession& session, const std::string& bundleId, std::string_view prefabName) {
    return GetPrefabInstance(session, bundleId, prefabName).template Require<T>();
}

template <class T>
T& GetSlotIcon(GameSession& session, const std::string& bundleId, std::string_view prefabName) {
    return GetUiPrefab<T>(session, bundleId, prefabName);
}

template <class T>
T& GetOrCreateUi(GameSession& session, const Template& prefab) {
    return UiManager::GetOrCreateUi<T>(session, prefab);
}

template <class T>
T& ForceCreateUi(GameSession& session, const Template& prefab) {
    return UiManager::ForceCreateUi<T>(session, prefab);
}

/// The open window of type T, or one made from the bundle's template.
template <class T>
T& GetOrCreateUi(GameSession& session, const std::string& bundleId, std::string_view prefabName) {
    if (T* open = UiManager::GetUI<T>()) return *open;
    return UiManager::ForceCreateUi<T>(session, GetUiPrefabFromBundle(session, bundleId, prefabName));
}

template <class T>
T& ForceCreateUi(GameSession& session, const std::string& bundleId, std::string_view prefabName) {
    return UiManager::ForceCreateUi<T>(session, GetUiPrefabFromBundle(session, bundleId, prefabName));
}

}  // namespace OfferResources

}  // namespace Kavro

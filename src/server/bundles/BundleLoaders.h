// The download of one manifest entry's bundle, and the registry of a session's loaders. A loaded bundle is mounted as a
// resource source, so that its templates and pictures replace shipped ones of the same key, and it hands out its own
// files ("config", "locales", "sounds"...) by name.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Enum.h"
#include "platform/base/Owner.h"
#include "platform/scene/Routine.h"
#include "progress/offers/ManifestEntry.h"

namespace Kavro {

class ResourceSource;

KAVRO_ENUM(BundleLoaderState, Waiting, LoadingFailed, Loaded, Loading, TimedOut, UnloadedFromMemory, MissingOnServer)

class BaseBundleLoader;

struct BundleProgressEvent {
    BaseBundleLoader* Loader = nullptr;
};

// After every end of a download, whether it succeeded or not.
struct BundleLoadedEvent {
    BaseBundleLoader* Loader = nullptr;
};

class BaseBundleLoader : public virtual Owner {
public:
    static constexpr float RELOAD_ATTEMPTS_TIMEOUT_SECONDS = 1.0f;

    using ResultCallback = std::function<void(BaseBundleLoader&)>;
    using ProgressCallback = std::function<void(float)>;

    explicit BaseBundleLoader(ManifestEntry entry);
    virtual ~BaseBundleLoader();
    BaseBundleLoader(const BaseBundleLoader&) = delete;
    BaseBundleLoader& operator=(const BaseBundleLoader&) = delete;

    const std::optional<ManifestEntry>& GetManifestEntry() const { return _manifestEntry; }
    bool IsLoaded() const { return _loadingState == BundleLoaderState::Loaded; }
    BundleLoaderState LoadingState() const { return _loadingState; }
    float LoadingProgress() const { return _loadingProgress; }
    int MaxReloadAttempts() const { return _ReloadAttemptsLeft; }

    BaseBundleLoader& SetLoadingMaxTimeout(float seconds);
    BaseBundleLoader& SetReloadAttempts(int attempts);
    BaseBundleLoader& SetUnloadUnloadedOnDispose(bool unload);
    BaseBundleLoader& SetOnResult(ResultCallback callback);
    BaseBundleLoader& SetOnProgress(ProgressCallback callback);
    void DisposeLoadingProgressCallbacks();

    void LoadBundleAsync();

    bool HasAsset(const std::string& name) const;
    // The file's bytes; nothing when the bundle is not loaded or lacks it. A name may leave out its extension.
    std::optional<std::string> LoadAsset(const std::string& name);
    std::vector<std::string> LoadAllAssets();
    void LoadAssetAsync(const std::string& name, std::function<void(std::optional<std::string>)> callback);
    void LoadAllAssetsAsync(std::function<void(std::optional<std::vector<std::string>>)> callback);
    std::optional<std::vector<std::string>> GetAllAssetNames(bool log) const;
    std::vector<std::string> GetAllScenePaths() const;
    // The mounted bundle, for readers that go by resource key.
    const std::shared_ptr<ResourceSource>& Source() const { return _assetBundle; }

    virtual void Dispose();
    // Lets go of the bundle and takes it off the resources; the loader itself stays.
    void UnloadBundle();

protected:
    struct Request {
        std::string url;
        int version = 0;
        std::uint32_t crc = 0;
    };

    virtual Request CreateWebRequest();
    // Runs before the request is made; calls `next` when it is done.
    virtual void LoadSpecialRoutine(std::function<void()> next) { next(); }
    virtual void OnBundleLoadComplete() {}
    virtual void DisposeInternal() {}

private:
    // The load routine of one attempt.
    void LoadCoroutine();
    void SendRequest();
    void StartTimeoutWatch();
    void OnBytes(int status, const std::string& error, std::string bytes, bool fromCache);
    void OnUnpacked(std::shared_ptr<ResourceSource> source, const std::string& failure, bool isCached);
    void Finish(bool retry);
    void TryReload();
    void EndOfLoad();
    std::optional<std::string> FindAsset(const std::string& name) const;

    std::optional<ManifestEntry> _manifestEntry;
    std::shared_ptr<ResourceSource> _assetBundle;
    // The part of it that lies over the shipped assets while it is mounted.
    std::shared_ptr<ResourceSource> _overlay;
    BundleLoaderState _loadingState = BundleLoaderState::Waiting;
    ProgressCallback _onProgress;
    ResultCallback _onResult;
    bool _unloadAssetBundleOnLoaderDispose = false;
    float _loadingMaxTimeout = 0;
    int _ReloadAttemptsLeft = 0;
    bool _isAnyRecourceLoadedFromBundle = false;
    // Renewed to abandon the request under way, and whatever follows it.
    Owner _request;
    float _loadingProgress = 0;
    bool _isLoadingTimedOut = false;
    int _attemptsAtEnd = 0;
};

class DownloadableEventsBundleLoader : public BaseBundleLoader {
public:
    explicit DownloadableEventsBundleLoader(ManifestEntry entry);

protected:
    Request CreateWebRequest() override;
    void LoadSpecialRoutine(std::function<void()> next) override;

private:
    ManifestEntry _manifestEntry;
    std::string _manifestUrl;
};

class BundleLoadersManager {
public:
    std::function<void(BaseBundleLoader&)> OnNewLoaderAdded;
    std::function<void(BaseBundleLoader&)> OnLoaderRemoved;

    static BundleLoadersManager& Instance();
    // A second one throws.
    BundleLoadersManager();

    // Throws when a loader for an equal entry exists.
    template <class T>
    T& CreateLoader(const ManifestEntry& entry) {
        ThrowIfExists(entry);
        auto loader = std::make_shared<T>(entry);
        T& made = *loader;
        Add(std::move(loader));
        return made;
    }

    bool IsLoaderExists(const ManifestEntry& entry) const { return GetLoader(entry) != nullptr; }
    BaseBundleLoader* GetLoader(const ManifestEntry& entry) const;
    BaseBundleLoader* GetLoader(const std::function<bool(const BaseBundleLoader&)>& filter) const;
    const std::vector<std::shared_ptr<BaseBundleLoader>>& Loaders() const { return _loaders; }

    void DisposeLoader(BaseBundleLoader& loader);
    void DisposeLoader(const ManifestEntry* entry);
    // Disposes every loader; the registry itself stays for the next session.
    void Dispose();
    // Every loaded bundle of that name lets go of its files.
    void UnloadBundles(const std::string& bundleName);

    static bool IsBundleExistsInCache(const ManifestEntry& entry);

private:
    void ThrowIfExists(const ManifestEntry& entry) const;
    void Add(std::shared_ptr<BaseBundleLoader> loader);

    std::vector<std::shared_ptr<BaseBundleLoader>> _loaders;
};

}  // namespace Kavro

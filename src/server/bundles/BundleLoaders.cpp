/*
 * Fetches bundle archives from the cache or the network, unpacks them and mounts their files over
 * the shipped assets, with a registry that owns the loaders. A load runs from LoadBundleAsync
 * through LoadCoroutine, SendRequest and OnBytes to a worker thread, then back on the main thread
 * through OnUnpacked to EndOfLoad. Failed replies and archives go to Finish, which either
 * schedules TryReload or ends the load. Each attempt is tied to the lifetime of `_request`, so
 * renewing that cuts off whatever an earlier attempt still has under way. Options and callbacks
 * should be set before loading starts.
 */
#include "server/bundles/BundleLoaders.h"

#include <fmt/format.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "platform/base/Ascii.h"
#include "platform/base/HandOffs.h"
#include "platform/base/Reset.h"
#include "platform/network/Http.h"
#include "platform/storage/Resources.h"
#include "platform/storage/Zip.h"
#include "server/bundles/BundleCache.h"
#include "server/bundles/BundleCachesManager.h"
#include "server/bundles/OlderBundles.h"

namespace Kavro {
namespace {

constexpr LogTag Tag = LogTag::BaseBundleLoader;

std::string Id(const std::optional<ManifestEntry>& entry) {
    return entry ? entry->Id() : "";
}

std::string Text(const std::optional<ManifestEntry>& entry) {
    return entry ? entry->ToString() : "";
}

// Without its extension, as resource keys may be spelt.
std::string Stem(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // The dot must come after the last slash, so that a dot in a folder name isn't taken for an
    // extension: "ui/shop.png" gives "ui/shop", while "v1.2/shop" stays whole.
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
}

// What a bundle lays over the shipped assets: its windows, pictures and scenes by key, but never a file of the game's
// own data. Every bundle holds its own "locales", "config" or level set at its top, which the offer reads from its
// bundle; mounted as they stand, they would hide the game's texts, design data and levels from whatever reads the
// shipped copy, as a repair of a damaged file does.
class BundleOverlay final : public ResourceSource {
public:
    explicit BundleOverlay(std::shared_ptr<ResourceSource> bundle) : _bundle(std::move(bundle)) {
        for (std::string& path : _bundle->List()) {
            // Only a path without a slash can be held back, and only when the shipped folder has
            // the same name. A top-level "config" is left out if the game ships one;
            // "windows/config" is listed either way.
            const bool atTop = path.find('/') == std::string::npos;
            if (!atTop || !std::filesystem::exists(Resources::ShippedFolder() / path))
                _paths.push_back(std::move(path));
        }
    }
    std::vector<std::string> List() const override { return _paths; }
    std::optional<std::string> Read(const std::string& path) const override { return _bundle->Read(path); }

private:
    std::shared_ptr<ResourceSource> _bundle;
    std::vector<std::string> _paths;
};

BundleLoadersManager* registry = nullptr;

// A reset empties the registry but keeps the object, so loaders can be added to it again
// afterwards.
const ResetRegistration reset(ResetPhase::Services, [] { BundleLoadersManager::Instance().Dispose(); });

}  // namespace

BaseBundleLoader::BaseBundleLoader(ManifestEntry entry) : _manifestEntry(std::move(entry)) {
    MonoGameHelper::Initialize();
}

BaseBundleLoader::~BaseBundleLoader() {
    // This covers a loader destroyed while its bundle is still mounted. After UnloadBundle the
    // overlay is null and there is nothing to do.
    if (_overlay) Resources::Unmount(_overlay);
}

BaseBundleLoader& BaseBundleLoader::SetLoadingMaxTimeout(float seconds) {
    _loadingMaxTimeout = seconds;
    return *this;
}

BaseBundleLoader& BaseBundleLoader::SetReloadAttempts(int attempts) {
    _ReloadAttemptsLeft = attempts;
    return *this;
}

BaseBundleLoader& BaseBundleLoader::SetUnloadUnloadedOnDispose(bool unload) {
    _unloadAssetBundleOnLoaderDispose = unload;
    return *this;
}

BaseBundleLoader& BaseBundleLoader::SetOnResult(ResultCallback callback) {
    _onResult = std::move(callback);
    return *this;
}

BaseBundleLoader& BaseBundleLoader::SetOnProgress(ProgressCallback callback) {
    _onProgress = std::move(callback);
    return *this;
}

void BaseBundleLoader::DisposeLoadingProgressCallbacks() {
    _onResult = nullptr;
    _onProgress = nullptr;
}

void BaseBundleLoader::LoadBundleAsync() {
    if (_loadingState == BundleLoaderState::Loaded) {
        GameLogger::Log(fmt::format("Bundle: {} already loaded!", Text(_manifestEntry)), Tag);
        // The callback is copied before the call because it may dispose this loader or set another
        // callback, which would destroy the stored function while it runs. The other result calls
        // do the same.
        if (auto onResult = _onResult) onResult(*this);
        return;
    }
    // The second caller gets no result of its own; the callback already set reports the load that
    // is running.
    if (_loadingState == BundleLoaderState::Loading) {
        GameLogger::LogError(fmt::format("Bundle {} is already in loading progress!", Text(_manifestEntry)), Tag);
        return;
    }
    // A disposed loader also ends up here, as Dispose drops its manifest entry. The state is left
    // as it was.
    if (!_manifestEntry || !_manifestEntry->IsValid()) {
        GameLogger::LogError("BundleId not set! Set bundle id before start loading bundle!", Tag);
        if (auto onResult = _onResult) onResult(*this);
        return;
    }
    // The version is checked before anything is fetched, and a refusal skips the retries, since
    // trying the same version again can't help. With a least version of 5, version 4 fails here
    // and 5 goes on.
    if (const int least = OlderBundles::LeastVersion(_manifestEntry->BundleId()); _manifestEntry->Version() < least) {
        GameLogger::LogWarning(fmt::format("Bundle {} of version {} is older than this client reads ({}): it waits for "
                                           "a newer one",
                                           Id(_manifestEntry), _manifestEntry->Version(), least),
                               Tag);
        _loadingState = BundleLoaderState::LoadingFailed;
        EndOfLoad();
        return;
    }
    _loadingState = BundleLoaderState::Loading;
    // The watch starts once for the whole load. TryReload goes straight to LoadCoroutine, so the
    // limit spans all attempts and the pauses between them.
    StartTimeoutWatch();
    LoadCoroutine();
}

void BaseBundleLoader::StartTimeoutWatch() {
    // Zero or a negative number means no time limit.
    if (_loadingMaxTimeout <= 0) return;
    _isLoadingTimedOut = false;
    GameLogger::Log(
        fmt::format("Bundle {} Start timeout check for {} seconds.", Text(_manifestEntry), _loadingMaxTimeout), Tag);
    MonoGameHelper::ExecuteAfter(this, _loadingMaxTimeout, [this] {
        try {
            _isLoadingTimedOut = true;
            GameLogger::LogWarning(fmt::format("loading bundle: {} is timed out! Timeout: {} seconds",
                                               Id(_manifestEntry), _loadingMaxTimeout),
                                   Tag);
            // A download still under way ends here, as a request that timed out.
            if (_loadingState == BundleLoaderState::Loading) {
                // Finish decides by this number, which OnBytes has not set if no reply has come
                // yet.
                _attemptsAtEnd = _ReloadAttemptsLeft;
                // Ends the request, and makes an unpacking result that arrives later count for
                // nothing.
                _request.Renew();
                Finish(true);
            }
        } catch (const std::exception& exception) {
            GameLogger::LogError(fmt::format("Bundle: {} timeout coroutine exception! Reason: {}", Text(_manifestEntry),
                                             exception.what()),
                                 Tag);
        }
    });
}

void BaseBundleLoader::LoadCoroutine() {
    GameLogger::Log("bundle load started: " + Id(_manifestEntry), Tag);
    _request.Renew();
    // The step below may run a frame later. By then a timeout or Dispose may have renewed
    // `_request`, and `attempt` tests false. It is tested first, before any member of the loader
    // is touched.
    const Lifetime attempt = _request.GetLifetime();
    LoadSpecialRoutine([this, attempt] {
        if (!attempt || _loadingState != BundleLoaderState::Loading) return;
        try {
            SendRequest();
        } catch (const std::exception& exception) {
            // With the manifest entry gone the loader has been disposed, so there is nobody left
            // to report to.
            if (!_manifestEntry) return;
            _loadingState = BundleLoaderState::LoadingFailed;
            const std::string reason = *exception.what() ? exception.what() : "no exception message";
            GameLogger::LogError(fmt::format("Bundle: {} load failed! Reason: {}", Text(_manifestEntry), reason), Tag);
            _request.Renew();
            // An exception is retried without the pause that Finish makes. Each retry uses up one
            // attempt, so the chain ends: with 2 left, there are at most three tries.
            TryReload();
        }
    });
}

void BaseBundleLoader::SendRequest() {
    const Request request = CreateWebRequest();
    const std::string name = _manifestEntry->AssetBundleName();
    const BundleCache::VersionHash hash = _manifestEntry->VersionHash();
    // A stored copy needs no network. It passes through OnBytes as if it were a reply with status
    // 200, so both sources share the unpacking and the error handling.
    if (auto cached = BundleCache::Read(name, hash)) {
        OnBytes(200, "", std::move(*cached), true);
        return;
    }
    HttpRequest http;
    http.url = request.url;
    // The same limit applies when reading from the cache, so a bundle that could be downloaded can
    // also be read back.
    http.sizeLimit = BundleCache::MaxBytes;
    Http::Send(
        &_request, std::move(http),
        [this](const HttpResponse& reply) { OnBytes(reply.status, reply.error, reply.body, false); },
        [this](float progress) {
            _loadingProgress = progress;
            if (_onProgress) _onProgress(progress);
            GlobalEventManager::Publish(BundleProgressEvent{this});
        });
}

void BaseBundleLoader::OnBytes(int status, const std::string& error, std::string bytes, bool fromCache) {
    // Remembers how many attempts were left when the bytes came. Unpacking takes time, and the
    // decision to retry is made on this number, not on one changed meanwhile.
    _attemptsAtEnd = _ReloadAttemptsLeft;
    if (!_manifestEntry) {
        GameLogger::LogError("[BaseBundleLoader] Loader was disposed earlier", Tag);
        _loadingState = BundleLoaderState::LoadingFailed;
        if (auto onResult = _onResult) onResult(*this);
        return;
    }
    const std::string uri = _manifestEntry->Url();
    // Status 0 means that there was no HTTP reply at all, so it is logged as a network error.
    if (status == 0) {
        GameLogger::LogError(fmt::format("Network error: {} error code: {} bundle id:{} uri: {}", error, status,
                                         Id(_manifestEntry), uri),
                             Tag);
        _loadingState = BundleLoaderState::LoadingFailed;
        Finish(_attemptsAtEnd > 0);
        return;
    }
    if (status >= 400) {
        GameLogger::LogError(
            fmt::format("HTTP error: {} error code: {} bundle id:{} uri: {}", error, status, Id(_manifestEntry), uri),
            Tag);
        // A 404 counts as missing only on the last attempt. While attempts are left it is an
        // ordinary failure and is tried again.
        _loadingState = _attemptsAtEnd <= 0 && status == 404 ? BundleLoaderState::MissingOnServer
                                                             : BundleLoaderState::LoadingFailed;
        Finish(_attemptsAtEnd > 0);
        return;
    }

    // Unpacking a large archive would cost frames, so it is checked and unpacked off the main thread.
    const Lifetime attempt = _request.GetLifetime();
    // Sharing the bytes lets the worker hold them without copying the whole archive.
    auto shared = std::make_shared<std::string>(std::move(bytes));
    const std::string name = _manifestEntry->AssetBundleName();
    const BundleCache::VersionHash hash = _manifestEntry->VersionHash();
    // The worker gets its own copies of the name and version, because the loader may be disposed
    // while it runs. It only carries `this` along and doesn't use it.
    std::thread([this, attempt, shared, fromCache, name, hash, pending = HandOffs::Pending()]() mutable {
        std::shared_ptr<ResourceSource> source;
        std::string failure;
        bool isCached = fromCache;
        // An exception that left the thread would end the program, so it becomes a failure text
        // instead. If unpacking works and only storing throws, `source` is already set, and the
        // bundle still loads, just uncached.
        try {
            source = Zip::AsResourceSource(*shared);
            // Only a bundle that unpacks whole is kept.
            if (!fromCache) isCached = BundleCache::Store(name, hash, *shared);
        } catch (const std::exception& exception) {
            failure = exception.what();
        }
        MonoGameHelper::AddCallbackToMainThread(
            [this, attempt, source, failure, isCached] {
                // Tested on the main thread, where the loader is also disposed and timed out, so
                // the answer can't change between the test and the call.
                if (attempt) OnUnpacked(source, failure, isCached);
            },
            std::move(pending));
    }).detach();
}

void BaseBundleLoader::OnUnpacked(std::shared_ptr<ResourceSource> source, const std::string& failure, bool isCached) {
    const std::string name = _manifestEntry->AssetBundleName();
    const BundleCache::VersionHash hash = _manifestEntry->VersionHash();
    // A timeout fails the load even when the archive unpacked well, but only a broken archive is
    // removed from the cache.
    if (!source || _isLoadingTimedOut) {
        if (!source) {
            GameLogger::LogError("loading failed! Bundle: " + Id(_manifestEntry) + " error: " + failure, Tag);
            // A damaged copy is never kept: the next attempt downloads it again.
            BundleCache::Clear(name, hash);
        }
        _loadingState = BundleLoaderState::LoadingFailed;
        Finish(_attemptsAtEnd > 0);
        return;
    }
    if (!isCached) GameLogger::LogWarning("bundle " + Id(_manifestEntry) + " is not cached", Tag);

    // The state, the bundle and the mount are all in place before the first callback, so a
    // listener can read assets straight away.
    _loadingState = BundleLoaderState::Loaded;
    _ReloadAttemptsLeft = 0;
    _loadingProgress = 1;
    _assetBundle = std::move(source);
    _overlay = std::make_shared<BundleOverlay>(_assetBundle);
    Resources::Mount(_overlay);
    if (_onProgress) _onProgress(1);
    GlobalEventManager::Publish(BundleProgressEvent{this});
    EndOfLoad();
}

// Chooses the state and the next step after a failure. With attempts left the state is
// LoadingFailed and a reload may follow; with none left, `retry` is overruled and a final state is
// chosen. Starting with 2 attempts, failures at 2 and 1 each schedule a reload, and the one at 0
// ends the load, after three downloads. A timeout ends the load at once, whatever is left.
void BaseBundleLoader::Finish(bool retry) {
    if (_attemptsAtEnd >= 1) {
        _loadingState = BundleLoaderState::LoadingFailed;
        GameLogger::LogError(
            fmt::format("bundle loading failed but will be reloaded soon! bundle: {}", Id(_manifestEntry)), Tag);
    } else {
        retry = false;
        if (_isLoadingTimedOut) {
            _loadingState = BundleLoaderState::TimedOut;
            GameLogger::LogError(fmt::format("bundle loading is timed out! bundle: {}", Id(_manifestEntry)), Tag);
        } else if (_loadingState != BundleLoaderState::MissingOnServer) {
            _loadingState = BundleLoaderState::LoadingFailed;
            GameLogger::LogError(
                fmt::format("bundle loading failed for unknown reason! bundle: {}", Id(_manifestEntry)), Tag);
        }
    }
    // Renewing must come before the timer below, which is tied to `_request`: done afterwards, it
    // would cancel the reload just scheduled.
    _request.Renew();
    if (retry && !_isLoadingTimedOut) {
        MonoGameHelper::ExecuteAfter(&_request, RELOAD_ATTEMPTS_TIMEOUT_SECONDS, [this] { TryReload(); });
        return;
    }
    EndOfLoad();
}

void BaseBundleLoader::TryReload() {
    if (_ReloadAttemptsLeft < 1) {
        if (auto onResult = _onResult) onResult(*this);
        return;
    }
    --_ReloadAttemptsLeft;
    GameLogger::Log(fmt::format("start reload, attempts left: {}, bundle: {}", _ReloadAttemptsLeft, Id(_manifestEntry)),
                    Tag);
    // The step in LoadCoroutine gives up unless the state is Loading, so it has to be set back
    // first.
    _loadingState = BundleLoaderState::Loading;
    LoadCoroutine();
}

void BaseBundleLoader::EndOfLoad() {
    // Older versions go only after a successful load, so a failed update doesn't cost the player
    // the stored copy. It happens before the callback, which may dispose the loader and with it
    // the manifest entry read here.
    if (IsLoaded())
        BundleCache::ClearOtherCachedVersions(_manifestEntry->AssetBundleName(), _manifestEntry->VersionHash());
    if (auto onResult = _onResult) onResult(*this);
    GlobalEventManager::Publish(BundleLoadedEvent{this});
    // The state is asked for again, since the callback or a listener may have unloaded the bundle.
    // After a failure the callbacks are kept, so a later load can still report through them.
    if (IsLoaded()) {
        GameLogger::Log("bundle is sucessfully loaded: " + Id(_manifestEntry), Tag);
        DisposeLoadingProgressCallbacks();
    }
    OnBundleLoadComplete();
}

BaseBundleLoader::Request BaseBundleLoader::CreateWebRequest() {
    return {_manifestEntry->Url() + _manifestEntry->BundleId(), _manifestEntry->Version(),
            BundleCachesManager::Instance().GetInfo(_manifestEntry->BundleId()).Crc()};
}

std::optional<std::string> BaseBundleLoader::FindAsset(const std::string& name) const {
    if (!_assetBundle) return std::nullopt;
    const std::string key = Ascii::ToLower(name);
    for (const std::string& path : _assetBundle->List()) {
        const std::string lower = Ascii::ToLower(path);
        // Case is ignored and the extension may be left out: "UI/Shop" finds "ui/shop.png". If
        // several paths fit, the first in the bundle's list wins.
        if (lower == key || Stem(lower) == key) return _assetBundle->Read(path);
    }
    return std::nullopt;
}

bool BaseBundleLoader::HasAsset(const std::string& name) const {
    if (!IsLoaded()) {
        GameLogger::LogWarning("can't check if has asset: bundle " + Id(_manifestEntry) + " is not Loaded!", Tag);
        return false;
    }
    // The answer comes from reading the asset in full, so asking costs about as much as loading
    // it.
    return FindAsset(name).has_value();
}

std::optional<std::string> BaseBundleLoader::LoadAsset(const std::string& name) {
    if (!IsLoaded()) {
        GameLogger::LogError("can't load asset: bundle " + Id(_manifestEntry) + " is not Loaded!", Tag);
        return std::nullopt;
    }
    std::optional<std::string> bytes = FindAsset(name);
    if (!bytes) {
        GameLogger::Log("asset with name " + name + " does not exists in bundle " + Id(_manifestEntry), Tag);
        return std::nullopt;
    }
    _isAnyRecourceLoadedFromBundle = true;
    return bytes;
}

std::vector<std::string> BaseBundleLoader::LoadAllAssets() {
    std::vector<std::string> all;
    if (!IsLoaded()) {
        GameLogger::LogError("can't load all assets: bundle " + Id(_manifestEntry) + " is not Loaded!", Tag);
        return all;
    }
    _isAnyRecourceLoadedFromBundle = true;
    for (const std::string& path : _assetBundle->List()) {
        // A file that can't be read is left out, so the result can be shorter than the bundle's
        // list.
        if (auto bytes = _assetBundle->Read(path)) all.push_back(std::move(*bytes));
    }
    return all;
}

void BaseBundleLoader::LoadAssetAsync(const std::string& name,
                                      std::function<void(std::optional<std::string>)> callback) {
    if (!IsLoaded()) {
        GameLogger::LogError("can't load asset async: bundle " + Id(_manifestEntry) + " is not Loaded!", Tag);
        // Without a loaded bundle the callback runs before this method returns; otherwise it runs
        // in the next frame. Callers must be ready for both.
        callback(std::nullopt);
        return;
    }
    MonoGameHelper::ExecuteInNextFrame(this, [this, name, callback = std::move(callback)] {
        std::optional<std::string> bytes;
        try {
            // Checked again, because the bundle may have been unloaded while waiting for the
            // frame.
            bytes = IsLoaded() ? FindAsset(name) : std::nullopt;
        } catch (const std::exception& exception) {
            GameLogger::LogWarning(
                "loading asset async was resulted with exception " + Id(_manifestEntry) + " error:" + exception.what(),
                Tag);
            callback(std::nullopt);
            return;
        }
        if (bytes) {
            _isAnyRecourceLoadedFromBundle = true;
            GameLogger::Log(fmt::format("asset: {} loaded async from bundle: {}", name, Text(_manifestEntry)), Tag);
        } else {
            GameLogger::LogError(fmt::format("asset: {} async loading failed! Bundle: {}", name, Text(_manifestEntry)),
                                 Tag);
        }
        // Called outside the try block, so an exception from the callback itself isn't taken for a
        // failed load.
        callback(std::move(bytes));
    });
}

void BaseBundleLoader::LoadAllAssetsAsync(std::function<void(std::optional<std::vector<std::string>>)> callback) {
    if (!IsLoaded()) {
        GameLogger::LogError("can't load all assets async: bundle " + Id(_manifestEntry) + " is not Loaded!", Tag);
        callback(std::nullopt);
        return;
    }
    MonoGameHelper::ExecuteInNextFrame(this, [this, callback = std::move(callback)] {
        if (!IsLoaded()) {
            GameLogger::LogError("all assets async loading failed. Bundle: " + Id(_manifestEntry), Tag);
            // No value means failure; a loaded bundle without files gives an empty list.
            callback(std::nullopt);
            return;
        }
        std::vector<std::string> all;
        try {
            all = LoadAllAssets();
        } catch (const std::exception& exception) {
            GameLogger::LogWarning("loading all assets async was resulted with exception: bundle " +
                                       Id(_manifestEntry) + " error:" + exception.what(),
                                   Tag);
            callback(std::nullopt);
            return;
        }
        GameLogger::Log("all assets loaded async. Bundle: " + Id(_manifestEntry), Tag);
        callback(std::move(all));
    });
}

std::optional<std::vector<std::string>> BaseBundleLoader::GetAllAssetNames(bool log) const {
    if (!IsLoaded()) return std::nullopt;
    // These are the names in the bundle itself, including the top-level ones that the overlay
    // holds back.
    std::vector<std::string> names = _assetBundle->List();
    if (log) {
        std::string text = "[BaseBundleLoader] Bundle: " + Id(_manifestEntry) + " assets list:";
        for (const std::string& name : names) text += "\n" + name;
        GameLogger::Log(text, LogTag::Trash);
    }
    return names;
}

std::vector<std::string> BaseBundleLoader::GetAllScenePaths() const {
    return {};
}

// Stops everything that could still report or restart before letting go of the bundle: no attempts
// are left, the running one is cut off and the callbacks are dropped. The manifest entry goes
// last, and without it LoadBundleAsync refuses to start again.
void BaseBundleLoader::Dispose() {
    _ReloadAttemptsLeft = 0;
    _request.Renew();
    DisposeInternal();
    DisposeLoadingProgressCallbacks();
    if (_assetBundle) {
        // Taken files are copies, so they outlive the bundle whatever `_unloadAssetBundleOnLoaderDispose` says.
        UnloadBundle();
    } else if (_loadingState == BundleLoaderState::Loading) {
        _loadingState = BundleLoaderState::LoadingFailed;
    }
    _manifestEntry.reset();
}

void BaseBundleLoader::UnloadBundle() {
    // The overlay is made together with the bundle, so this one test covers both.
    if (!_assetBundle) return;
    Resources::Unmount(_overlay);
    _overlay.reset();
    _assetBundle.reset();
    // LoadBundleAsync turns away only the Loaded and Loading states, so an unloaded bundle can be
    // loaded again as long as its manifest entry is there.
    _loadingState = BundleLoaderState::UnloadedFromMemory;
}

DownloadableEventsBundleLoader::DownloadableEventsBundleLoader(ManifestEntry entry)
    : BaseBundleLoader(entry),
      _manifestEntry(std::move(entry)),
      _manifestUrl(fmt::format("{}?v={}", _manifestEntry.Url(), _manifestEntry.Version())) {
    GameLogger::Log("created for: " + _manifestEntry.ToString() + " URL: " + _manifestUrl,
                    LogTag::DownloadableEventsBundleLoader);
}

BaseBundleLoader::Request DownloadableEventsBundleLoader::CreateWebRequest() {
    return {_manifestUrl, _manifestEntry.Version(), 0};
}

void DownloadableEventsBundleLoader::LoadSpecialRoutine(std::function<void()> next) {
    // Puts off the request by a frame, so LoadBundleAsync returns before the cache is read or
    // anything is sent.
    MonoGameHelper::ExecuteInNextFrame(this, std::move(next));
}

BundleLoadersManager& BundleLoadersManager::Instance() {
    static BundleLoadersManager made;
    return made;
}

BundleLoadersManager::BundleLoadersManager() {
    if (registry) throw std::logic_error("[BundleLoadersManager] instance is not null. Can't create one more instance");
    registry = this;
}

void BundleLoadersManager::ThrowIfExists(const ManifestEntry& entry) const {
    if (IsLoaderExists(entry))
        throw std::logic_error("[BundleLoadersManager] loader with id" + entry.ToString() + " exists already!");
}

void BundleLoadersManager::Add(std::shared_ptr<BaseBundleLoader> loader) {
    _loaders.push_back(loader);
    // The loader is registered before the listener hears of it, so the listener can already find
    // it through GetLoader.
    if (OnNewLoaderAdded) OnNewLoaderAdded(*loader);
}

BaseBundleLoader* BundleLoadersManager::GetLoader(const ManifestEntry& entry) const {
    return GetLoader([&](const BaseBundleLoader& loader) {
        // A disposed loader has no entry and so matches none. The pointer returned is still owned
        // by the registry and must not outlive the loader's place there.
        return loader.GetManifestEntry() && *loader.GetManifestEntry() == entry;
    });
}

BaseBundleLoader* BundleLoadersManager::GetLoader(const std::function<bool(const BaseBundleLoader&)>& filter) const {
    for (const auto& loader : _loaders) {
        if (filter(*loader)) return loader.get();
    }
    return nullptr;
}

void BundleLoadersManager::DisposeLoader(BaseBundleLoader& loader) {
    // A copy, since disposing resets the entry inside the loader. A loader without an entry is
    // left alone.
    const std::optional<ManifestEntry> entry = loader.GetManifestEntry();
    DisposeLoader(entry ? &*entry : nullptr);
}

void BundleLoadersManager::DisposeLoader(const ManifestEntry* entry) {
    if (!entry) return;
    for (std::size_t index = 0; index < _loaders.size(); ++index) {
        // Holding a share keeps the loader alive while it is disposed and taken off the list. The
        // listener is told first, while the manifest entry can still be read.
        const std::shared_ptr<BaseBundleLoader> loader = _loaders[index];
        if (!loader->GetManifestEntry() || !(*loader->GetManifestEntry() == *entry)) continue;
        if (OnLoaderRemoved) OnLoaderRemoved(*loader);
        loader->Dispose();
        _loaders.erase(_loaders.begin() + static_cast<std::ptrdiff_t>(index));
        return;
    }
}

void BundleLoadersManager::Dispose() {
    // The loop walks a copy, so a listener that adds or removes loaders doesn't upset it. The
    // listeners themselves are dropped last, because the loop still calls them.
    const auto loaders = _loaders;
    for (const auto& loader : loaders) {
        if (OnLoaderRemoved) OnLoaderRemoved(*loader);
        loader->Dispose();
    }
    _loaders.clear();
    OnNewLoaderAdded = nullptr;
    OnLoaderRemoved = nullptr;
}

void BundleLoadersManager::UnloadBundles(const std::string& bundleName) {
    for (std::size_t index = 0; index < _loaders.size(); ++index) {
        const std::shared_ptr<BaseBundleLoader> loader = _loaders[index];
        const std::optional<ManifestEntry>& entry = loader->GetManifestEntry();
        // All loaders that hold this bundle unload it, not just the first, and they keep their
        // places in the registry.
        if (loader->IsLoaded() && entry && entry->AssetBundleName() == bundleName) loader->UnloadBundle();
    }
}

bool BundleLoadersManager::IsBundleExistsInCache(const ManifestEntry& entry) {
    return BundleCache::IsCached(entry.AssetBundleName(), entry.VersionHash());
}

}  // namespace Kavro

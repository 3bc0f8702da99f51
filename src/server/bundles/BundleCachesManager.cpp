/*
 * Reads the index of bundle records from a JSON file, looks records up by bundle name and clears
 * stored copies from the bundle cache. The one shared object comes from Instance, which also sees
 * to the loading, so the index is in place before a caller gets to ask. Clearing starts narrow,
 * with the version the index records, and widens to all stored versions when the index has none.
 * Loaded bundles are reached through BundleLoadersManager.
 */
#include "server/bundles/BundleCachesManager.h"

#include <fmt/format.h>
#include <stdexcept>

#include "core/files/FileStorageUtils.h"
#include "core/json/JsonFields.h"
#include "core/json/JsonHelper.h"
#include "core/log/GameLogger.h"
#include "progress/offers/ManifestEntry.h"
#include "server/bundles/BundleLoaders.h"

namespace Kavro {
namespace {

constexpr LogTag Tag = LogTag::BundleCachesManager;
BundleCachesManager* instance = nullptr;

}  // namespace

std::optional<BundleCache::VersionHash> BundleInfo::GetHash() const {
    // Text that is not 32 hexadecimal digits gives nothing, just like an absent hash, so
    // ClearCacheFor treats both alike.
    return _hash ? BundleCache::Parse(*_hash) : std::nullopt;
}

std::string BundleInfo::ToString() const {
    return fmt::format("[BundleInfo] name: {}, crc: {}, hash: {}", _name, _crc, _hash.value_or(""));
}

void BundleInfo::Describe(JsonFields& fields) {
    fields.Add("_hash", _hash);
    fields.Add("_crc", _crc);
    fields.Add("_name", _name);
}

BundleCachesManager& BundleCachesManager::Instance() {
    static BundleCachesManager made;
    // This runs on each call but returns at once after a load that succeeded.
    made.Load();
    return made;
}

BundleCachesManager::BundleCachesManager() {
    if (instance) throw std::logic_error("[BundleCachesManager] instance is not null. Can't create one more instance");
    instance = this;
}

void BundleCachesManager::Load() {
    if (_isLoaded) return;
    const std::optional<std::string> text =
        FileStorageUtils::LoadFileFromPersistent(BundlesVersionsFolder, BundlesVersionsFile, false);
    // A missing or empty file leaves the index empty and still counts as loaded. If parsing
    // throws, `_isLoaded` stays false and the next call to Instance reads the file again.
    if (text && !text->empty()) _cachedBundlesInfo = JsonHelper::Deserialize<std::vector<BundleInfo>>(*text);
    _isLoaded = true;
}

BundleInfo BundleCachesManager::GetInfo(const std::string& bundleName) const {
    for (const BundleInfo& info : _cachedBundlesInfo) {
        // With duplicate names the first record wins.
        if (info.Name() == bundleName) return info;
    }
    // An unknown name gives a record with check value 0 and no hash, for which IsEmpty is true.
    // Callers get a copy, so changing it leaves the index as it was.
    return BundleInfo(bundleName);
}

void BundleCachesManager::Save() {
    if (!_isDirty) return;
    FileStorageUtils::SaveFileToPersistent(BundlesVersionsFolder, BundlesVersionsFile,
                                           JsonHelper::SerializeToString(_cachedBundlesInfo));
    _isDirty = false;
}

bool BundleCachesManager::HasAnyCache(const ManifestEntry& entry) const {
    if (!BundleCache::IsReady()) {
        GameLogger::Log("(HasAnyCache) Caching is not ready for use!", Tag);
        return false;
    }
    // Any version counts here, even an outdated one. BundleLoadersManager::IsBundleExistsInCache
    // asks for the entry's exact version instead.
    const std::size_t count = BundleCache::GetCachedVersions(entry.Id()).size();
    if (count == 0) return false;
    GameLogger::Log("Bundle " + entry.Id() + " cached versions count:" + std::to_string(count), Tag);
    return true;
}

void BundleCachesManager::ClearCacheFor(const ManifestEntry& entry) const {
    const BundleInfo info = GetInfo(entry.Id());
    const std::optional<BundleCache::VersionHash> hash = info.GetHash();
    // A record may hold a check value but no usable hash. The version to remove is then unknown,
    // so the request widens to all versions, and bundles in memory stay loaded.
    if (info.IsEmpty() || !hash) {
        ClearAllCacheForBundle(entry, false);
        return;
    }
    GameLogger::Log("Bundle " + entry.Id() +
                        (BundleCache::Clear(entry.Id(), *hash) ? " cache removed successfully!"
                                                               : " cache removing failed! (bundle is in use)"),
                    Tag);
}

void BundleCachesManager::ClearAllCacheForBundle(const ManifestEntry& entry, bool unloadBundle) const {
    if (!BundleCache::IsReady()) {
        GameLogger::Log("(ClearAllCacheForBundle) Caching is not ready for use!", Tag);
        return;
    }
    const std::string id = entry.Id();
    // Loaders let go of the bundle before its stored files are removed. They stay registered and
    // can load it again.
    if (unloadBundle) BundleLoadersManager::Instance().UnloadBundles(id);
    // The entry's address names the copy that its loader caches, which may not go by the id.
    const std::string cachedAs = entry.AssetBundleName();
    for (const BundleCache::VersionHash& hash : BundleCache::GetCachedVersions(id)) {
        if (!BundleCache::IsCached(cachedAs, hash)) {
            GameLogger::Log("Bundle name: " + id + " is not cached", Tag);
            continue;
        }
        const bool removed = BundleCache::Clear(id, hash);
        GameLogger::Log("Bundle name: " + id + " cached bundle remove result:" + (removed ? "True" : "False") +
                            " hash:" + BundleCache::ToText(hash),
                        Tag);
    }
}

void BundleCachesManager::ClearAllCaches() const {
    // An absent cache folder also counts as removed.
    GameLogger::Log(BundleCache::ClearAll() ? "all bundles cache removed by request!"
                                            : "all bundles cache is not removed by request (some bundle is in use)!",
                    Tag);
}

void BundleCachesManager::LogBundleCachePath() const {
    GameLogger::Log("Bundles cache path: " + BundleCache::StoragePath(), Tag);
}

}  // namespace Kavro

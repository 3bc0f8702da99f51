// The index kept beside the bundle cache: a check value and a version for each bundle name. It is read, never written
// by the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/bundles/BundleCache.h"

namespace Kavro {

class JsonFields;
class ManifestEntry;

class BundleInfo {
public:
    BundleInfo() = default;
    explicit BundleInfo(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    const std::optional<std::string>& Hash() const { return _hash; }
    void SetHash(std::optional<std::string> hash) { _hash = std::move(hash); }
    std::uint32_t Crc() const { return _crc; }
    void SetCrc(std::uint32_t crc) { _crc = crc; }
    bool IsEmpty() const { return _crc == 0 && (!_hash || _hash->empty()); }
    std::optional<BundleCache::VersionHash> GetHash() const;
    std::string ToString() const;

    void Describe(JsonFields& fields);

private:
    std::optional<std::string> _hash;
    std::uint32_t _crc = 0;
    std::string _name;
};

class BundleCachesManager {
public:
    static constexpr char BundlesVersionsFolder[] = "bundles_versions";
    static constexpr char BundlesVersionsFile[] = "bundles.json";

    // Loads the index on first use. Throws when it is not a list of records.
    static BundleCachesManager& Instance();
    // A second one throws.
    BundleCachesManager();

    BundleInfo GetInfo(const std::string& bundleName) const;
    void Save();

    bool HasAnyCache(const ManifestEntry& entry) const;
    void ClearCacheFor(const ManifestEntry& entry) const;
    void ClearAllCacheForBundle(const ManifestEntry& entry, bool unloadBundle) const;
    void ClearAllCaches() const;
    void LogBundleCachePath() const;

private:
    void Load();

    std::vector<BundleInfo> _cachedBundlesInfo;
    bool _isLoaded = false;
    bool _isDirty = false;
};

}  // namespace Kavro

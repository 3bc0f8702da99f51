// The versioned cache of downloaded bundles, in the data folder: one file for each bundle name and version. A bundle
// name comes from the network, so one that could leave the cache's folder is never cached.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kavro::BundleCache {

using VersionHash = std::array<std::uint32_t, 4>;

inline constexpr char Folder[] = "bundles_cache";
// The largest bundle that is downloaded, or read back from the cache.
inline constexpr std::size_t MaxBytes = 64 << 20;

// A plain file name: not empty, no "/", "\" or "..", not hidden.
bool IsSafeName(std::string_view name);
// 32 hexadecimal digits, and back; nothing for text of another form.
std::string ToText(const VersionHash& hash);
std::optional<VersionHash> Parse(std::string_view text);

bool IsReady();
bool IsCached(std::string_view name, const VersionHash& hash);
std::vector<VersionHash> GetCachedVersions(std::string_view name);
std::optional<std::string> Read(std::string_view name, const VersionHash& hash);
// False, with nothing written, for an unsafe name or a failed write; a failed write is tried again later, as for every
// file beside the save.
bool Store(std::string_view name, const VersionHash& hash, std::string_view bytes);
bool Clear(std::string_view name, const VersionHash& hash);
void ClearOtherCachedVersions(std::string_view name, const VersionHash& keep);
bool ClearAll();
// A copy unused for longer than the delay, in seconds, is dropped; reading one counts as use.
void SetExpirationDelay(long long seconds);
void ClearExpired(long long seconds);
std::string StoragePath();

}  // namespace Kavro::BundleCache

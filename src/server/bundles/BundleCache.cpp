/*
 * Keeps each bundle copy as a file at cache folder, bundle name, version in hexadecimal, so the
 * folders themselves are the index and no separate table can fall out of step. Functions that take
 * a bundle name check it before building a path, and an unsafe one gives an empty or false result.
 * A file's last write time doubles as its time of last use: Read renews it and ClearExpired
 * compares it.
 */
#include "server/bundles/BundleCache.h"

#include <fmt/format.h>
#include <filesystem>
#include <system_error>

#include "platform/storage/Files.h"

namespace Kavro::BundleCache {
namespace {

namespace fs = std::filesystem;

long long expirationDelay = 5184000;

fs::path Root() {
    return Files::DataFolder() / Folder;
}

std::optional<fs::path> FileOf(std::string_view name, const VersionHash& hash) {
    if (!IsSafeName(name)) return std::nullopt;
    return Root() / std::string(name) / ToText(hash);
}

}  // namespace

bool IsSafeName(std::string_view name) {
    // Two dots are refused anywhere in the name, so "a..b" fails as well as "..".
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name.front() != '.' &&
           name.find('\0') == std::string_view::npos;
}

std::string ToText(const VersionHash& hash) {
    // Padding each word to eight digits keeps the text at 32 characters, which Parse insists on:
    // the word 255 becomes "000000ff".
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", hash[0], hash[1], hash[2], hash[3]);
}

std::optional<VersionHash> Parse(std::string_view text) {
    if (text.size() != 32) return std::nullopt;
    VersionHash hash{};
    for (std::size_t word = 0; word < 4; ++word) {
        std::uint32_t value = 0;
        for (const char c : text.substr(word * 8, 8)) {
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return std::nullopt;
            // Eight digits fill 32 bits exactly, so the value can't overflow. "1f" goes from 1 to
            // 1 * 16 + 15 = 31.
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        hash[word] = value;
    }
    return hash;
}

bool IsReady() {
    return true;
}

bool IsCached(std::string_view name, const VersionHash& hash) {
    const auto file = FileOf(name, hash);
    std::error_code error;
    return file && fs::is_regular_file(*file, error);
}

std::vector<VersionHash> GetCachedVersions(std::string_view name) {
    std::vector<VersionHash> versions;
    if (!IsSafeName(name)) return versions;
    std::error_code error;
    // A missing folder sets `error` and gives an end iterator, so the result is just empty.
    for (const fs::directory_entry& file : fs::directory_iterator(Root() / std::string(name), error)) {
        if (const auto hash = Parse(file.path().filename().string()); hash && file.is_regular_file(error))
            versions.push_back(*hash);
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::ranges::sort(versions);
    return versions;
}

std::optional<std::string> Read(std::string_view name, const VersionHash& hash) {
    const auto file = FileOf(name, hash);
    if (!file) return std::nullopt;
    std::optional<std::string> bytes = Files::Read(*file, MaxBytes);
    std::error_code error;
    // A failure to renew the time is ignored, because the bytes are good either way.
    if (bytes) fs::last_write_time(*file, fs::file_time_type::clock::now(), error);
    return bytes;
}

bool Store(std::string_view name, const VersionHash& hash, std::string_view bytes) {
    const auto file = FileOf(name, hash);
    if (!file) return false;
    return Files::WriteSideFile(*file, bytes);
}

bool Clear(std::string_view name, const VersionHash& hash) {
    const auto file = FileOf(name, hash);
    if (!file) return false;
    // This comes before the removal, since a failed write still waiting for its retry could bring
    // the file back.
    Files::ForgetSideFiles(*file);
    std::error_code error;
    return fs::remove(*file, error);
}

void ClearOtherCachedVersions(std::string_view name, const VersionHash& keep) {
    // The versions are collected in full first, so removing files doesn't disturb a running
    // directory walk.
    for (const VersionHash& hash : GetCachedVersions(name)) {
        if (hash != keep) Clear(name, hash);
    }
}

bool ClearAll() {
    Files::ForgetSideFiles(Root());
    std::error_code error;
    // A folder that doesn't exist is no error here, so clearing an empty cache succeeds.
    fs::remove_all(Root(), error);
    return !error;
}

void SetExpirationDelay(long long seconds) {
    expirationDelay = seconds;
}

void ClearExpired(long long seconds) {
    const auto oldest = fs::file_time_type::clock::now() - std::chrono::seconds(seconds);
    std::error_code error;
    for (const fs::directory_entry& bundle : fs::directory_iterator(Root(), error)) {
        // A stray file directly in the root is not a directory, so its inner loop has nothing to
        // walk.
        for (const fs::directory_entry& file : fs::directory_iterator(bundle.path(), error)) {
            if (file.is_regular_file(error) && file.last_write_time(error) < oldest) fs::remove(file.path(), error);
        }
    }
}

std::string StoragePath() {
    return Root().string();
}

}  // namespace Kavro::BundleCache

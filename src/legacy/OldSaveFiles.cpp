#include "legacy/OldSaveFiles.h"

#include <fmt/format.h>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/files/FileStorageUtils.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/ThreadHelper.h"
#include "platform/device/Unicode.h"
#include "platform/storage/Files.h"

namespace Kavro {
namespace fs = std::filesystem;

namespace AirLocalStateFileUtils {
namespace {

// The regular files of that name in the folder and below it. Links are not followed, so the search stays inside the
// game's folders and a link back up the tree can't keep it going for ever.
std::vector<fs::path> ListSaves(const std::string& folder) {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().filename() == AirStateFileName && entry.symlink_status().type() == fs::file_type::regular)
            found.push_back(entry.path());
    }
    return found;
}

// The file's text as UTF-8. Its encoding is told by a byte-order mark, UTF-16 in either order or UTF-8; without a mark
// it is UTF-8.
std::optional<std::string> ReadText(const fs::path& path) {
    std::optional<std::string> bytes = Files::Read(path, Files::TextFileMaxBytes);
    if (!bytes) return bytes;
    const auto startsWith = [&](std::string_view mark) { return bytes->starts_with(mark); };
    if (startsWith("\xEF\xBB\xBF")) return bytes->substr(3);
    const bool little = startsWith("\xFF\xFE"), big = startsWith("\xFE\xFF");
    if (!little && !big) return bytes;

    std::u32string codePoints;
    const auto unit = [&](std::size_t at) {
        const auto low = static_cast<unsigned char>((*bytes)[at + (little ? 0 : 1)]);
        const auto high = static_cast<unsigned char>((*bytes)[at + (little ? 1 : 0)]);
        return static_cast<char32_t>(high << 8 | low);
    };
    for (std::size_t at = 2; at + 1 < bytes->size(); at += 2) {
        char32_t c = unit(at);
        if (c >= 0xD800 && c < 0xDC00 && at + 3 < bytes->size() && unit(at + 2) >= 0xDC00 && unit(at + 2) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        codePoints += c;
    }
    return Unicode::Encode(codePoints);
}

// Calls `take` with each save found until it returns true.
template <class Take>
bool Search(Take take) {
    for (const std::string& folder : GetAirStatePossiblePaths()) {
        if (folder.empty()) continue;
        try {
            for (const fs::path& path : ListSaves(folder)) {
                if (take(path)) return true;
            }
        } catch (const std::exception&) {
            GameLogger::LogError(
                fmt::format("Error while searching {0} file into {1} folder", AirStateFileName, folder));
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> GetAirStatePossiblePaths() {
    std::vector<std::string> paths{ThreadHelper::DataPath(), ThreadHelper::PersistentDataPath()};
    if (std::optional<std::string> privateFolder = GetAndroidExternalFilesDir())
        paths.push_back(std::move(*privateFolder));
    return paths;
}

std::optional<std::string> GetAndroidExternalFilesDir() {
    // The desktop runs no phone activity, so it has no such folder of its own beside the data folder.
    return std::nullopt;
}

bool AirFileExists() {
    return Search([](const fs::path& path) { return fs::exists(path); });
}

std::optional<std::string> LoadAirSaveFile() {
    std::optional<std::string> text;
    Search([&](const fs::path& path) {
        text = ReadText(path);
        return text.has_value();
    });
    return text;
}

void SaveAirSaveFile(std::string_view data) {
    FileStorageUtils::SaveTextFile((fs::path(ThreadHelper::PersistentDataPath()) / AirStateFileName).string(), data);
}

}  // namespace AirLocalStateFileUtils

namespace MigrationLocalLogger {
namespace {

std::string& Logs() {
    static std::string logs;
    return logs;
}

fs::path LogFile() {
    return fs::path(ThreadHelper::PersistentDataPath()) / "device_migration_log";
}

}  // namespace

void SaveDeviceMigrationLogs(std::string_view data) {
    Logs().append("\n").append(data);
    std::ofstream file(LogFile(), std::ios::binary | std::ios::trunc);
    file << Logs();
}

std::string GetDeviceMigrationLogs() {
    return FileStorageUtils::LoadTextFile(LogFile().string()).value_or("");
}

}  // namespace MigrationLocalLogger

namespace MateMigrationHelper {
namespace {

const std::map<std::string, MateData, std::less<>>& Table() {
    static const std::map<std::string, MateData, std::less<>> table = {
        {std::string(AirCat), {"cat", MateId::Cat}},
        {std::string(AirDog), {"dog", MateId::Dog}},
        {std::string(AirParrot), {"parrot", MateId::Parrot}},
        {std::string(AirMonkey), {"monkey", MateId::Monkey}},
    };
    return table;
}

const MateData& Find(std::string_view airMateName) {
    const auto found = Table().find(airMateName);
    if (found == Table().end()) throw std::out_of_range(fmt::format("Unknown mate: {}", airMateName));
    return found->second;
}

}  // namespace

bool HasMateId(std::string_view airMateName) {
    return Table().contains(airMateName);
}

MateId GetMateId(std::string_view airMateName) {
    return Find(airMateName).mateId;
}

std::string GetMateItemId(std::string_view airMateName) {
    return Find(airMateName).itemId;
}

}  // namespace MateMigrationHelper
}  // namespace Kavro

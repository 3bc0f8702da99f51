/*
 * Reads, writes and deletes files in the data folder and loads the texts shipped with the game.
 * Functions that take a folder or file name pass it through InDataFolder, while those that take a
 * path use it as given. SaveTextFile and SaveSaveFile put a byte-order mark in front, and the
 * loaders strip it, so callers don't see it. Writes go through Files, which tells side files from
 * the save.
 */
#include "core/files/FileStorageUtils.h"

#include <fmt/format.h>
#include <stdexcept>
#include <vector>

#include "core/log/GameLogger.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"
#include "platform/storage/Zip.h"

namespace Kavro {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Text without the mark, or no text at all, passes through unchanged, so files written by
// SaveFileToPersistent load the same way.
std::optional<std::string> WithoutByteOrderMark(std::optional<std::string> text) {
    if (text && text->starts_with(ByteOrderMark)) text->erase(0, ByteOrderMark.size());
    return text;
}

// Names can come from a downloaded manifest.
fs::path InDataFolder(const fs::path& name) {
    // The check has to come before the join: joining an absolute path to a folder with `/` drops
    // the folder.
    if (!Files::IsContained(name.native()))
        throw std::invalid_argument("Not a name inside the data folder: " + name.string());
    return Files::DataFolder() / name;
}

}  // namespace

namespace FileStorageUtils {

bool SaveTextFile(const std::string& path, std::string_view data) {
    return Files::WriteSideFile(path, std::string(ByteOrderMark).append(data));
}

void SaveSaveFile(const std::string& path, std::string data) {
    // In place: the save may be megabytes, and its text has room to spare.
    data.insert(0, ByteOrderMark);
    Files::WriteAtomic(path, data);
}

std::optional<std::string> LoadTextFile(const std::string& path) {
    return WithoutByteOrderMark(Files::Read(path, Files::TextFileMaxBytes));
}

bool FileExists(const std::string& path) {
    // With an error code the query doesn't throw. A path that can't be examined counts as missing,
    // and so does a directory.
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

void SaveFileToPersistent(std::string_view folder, std::string_view fileName, std::string_view data) {
    Files::WriteSideFile(InDataFolder(fs::path(folder) / fileName), data);
}

std::optional<std::string> LoadFileFromPersistent(std::string_view folder, std::string_view fileName, bool remove) {
    const fs::path path = InDataFolder(fs::path(folder) / fileName);
    if (!remove) return LoadTextFile(path);

    // Forgotten before it is removed: a side file whose write failed is tried again later, and a
    // pending retry could bring the deleted file back. The other deletions here keep the same
    // order.
    Files::ForgetSideFiles(path);
    Files::Remove(path);
    return std::nullopt;
}

void DeleteFileInCache(std::string_view fileName) {
    DeleteFileInCache("", fileName);
}

void DeleteFileInCache(std::string_view folderName, std::string_view fileName) {
    const fs::path path = InDataFolder(fs::path(folderName) / fileName);
    Files::ForgetSideFiles(path);
    if (!Files::Remove(path)) GameLogger::LogWarning("No file: " + path.string());
}

void DeletePersistentDirectory(std::string_view dirPath) {
    Files::ForgetSideFiles(InDataFolder(dirPath));
    Files::RemoveAll(InDataFolder(dirPath));
}

void DeleteAllPersistent() {
    Files::ForgetSideFiles(Files::DataFolder());
    std::error_code error;
    // The names are collected first, because whether a directory iterator sees changes made during
    // the walk is unspecified. If the folder can't be opened, the list is empty and the loop does
    // nothing. The data folder itself stays.
    for (const fs::path& path : std::vector<fs::path>(fs::directory_iterator(Files::DataFolder(), error), {})) {
        fs::remove_all(path, error);
        if (error) GameLogger::LogError(fmt::format("{}: {}", path.string(), error.message()));
    }
}

std::string LoadTextFileOrCopyFromResourcesToPersistentIfNeeded(
    const std::string& path, const LoadableGameResource& resource,
    const std::function<bool(const std::string&)>& checkIfDataIsValid) {
    if (auto text = LoadTextFile(path); text && checkIfDataIsValid(*text)) return std::move(*text);

    std::string shipped = LoadableResourceHelper::LoadResourceText(resource);
    // The copy goes to resource.LocalPath and not to `path`, so it is found by the next call just
    // when the two name the same file. If it can't be written, the caller still gets the shipped
    // text, which is not put through the check.
    SaveTextFile(resource.LocalPath, shipped);
    return shipped;
}

}  // namespace FileStorageUtils

namespace LoadableResourceHelper {

std::string LoadPackagedText(std::string_view path) {
    // Shipped texts may carry the mark too. Stripping it here means that CopyFromResourcesToLocal,
    // which saves through SaveTextFile, writes one mark and not two.
    auto text = WithoutByteOrderMark(Resources::Read(path));
    if (!text) throw std::runtime_error(fmt::format("Can't find asset: {}", path));
    return std::move(*text);
}

std::string LoadResourceText(const LoadableGameResource& resource) {
    return LoadPackagedText(resource.FileName);
}

std::string LoadDecryptedResourceText(const LoadableGameResource& resource) {
    return EncryptHelper::Decrypt(LoadResourceText(resource));
}

bool CopyFromResourcesToLocal(const LoadableGameResource& resource) {
    return FileStorageUtils::SaveTextFile(resource.LocalPath, LoadResourceText(resource));
}

}  // namespace LoadableResourceHelper

std::string ZipHelper::Unzip(std::string_view data) {
    auto entries = Zip::Unpack(data);
    if (entries.empty()) throw std::runtime_error("The zip archive has no entries");
    return std::move(entries.front().bytes);
}

std::string ZipHelper::Zip(std::string_view name, std::string_view data) {
    // The archive has a single entry, so Unzip gives `data` back; the name is not returned.
    return Zip::Pack({{std::string(name), std::string(data)}});
}

}  // namespace Kavro

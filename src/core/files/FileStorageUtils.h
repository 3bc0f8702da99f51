// Text files in the player's data folder, and the shipped texts that they may replace. Safe on any thread. Every write
// is atomic, and errors of the file system throw unless said otherwise.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/Constants.h"

namespace Kavro {

namespace FileStorageUtils {

// Writes a byte-order mark first. A side file: it never throws, and a failure is told once and tried again later
// (Files::WriteSideFile). Gives whether it is written now.
bool SaveTextFile(const std::string& path, std::string_view data);
// The same for the save itself, which is no side file: a failure throws, and is the caller's to tell and to try again.
void SaveSaveFile(const std::string& path, std::string data);
// Without its byte-order mark; nothing when there is no such file.
std::optional<std::string> LoadTextFile(const std::string& path);
bool FileExists(const std::string& path);

// The names from here on are relative to the data folder, and one that would leave it throws.

// Writes no byte-order mark. A side file, as SaveTextFile.
void SaveFileToPersistent(std::string_view folder, std::string_view fileName, std::string_view data);
// With `remove`, deletes the file instead of reading it.
std::optional<std::string> LoadFileFromPersistent(std::string_view folder, std::string_view fileName,
                                                  bool remove = false);
void DeleteFileInCache(std::string_view fileName);
void DeleteFileInCache(std::string_view folderName, std::string_view fileName);
void DeletePersistentDirectory(std::string_view dirPath);
// Logs what it cannot delete and goes on.
void DeleteAllPersistent();

// The file's text if it passes the check. If not, the shipped text, which is also copied to the resource's local path.
std::string LoadTextFileOrCopyFromResourcesToPersistentIfNeeded(
    const std::string& path, const LoadableGameResource& resource,
    const std::function<bool(const std::string&)>& checkIfDataIsValid);

}  // namespace FileStorageUtils

namespace LoadableResourceHelper {

// A shipped text by its resource path. Throws when it is missing.
std::string LoadPackagedText(std::string_view path);
std::string LoadResourceText(const LoadableGameResource& resource);
std::string LoadDecryptedResourceText(const LoadableGameResource& resource);
bool CopyFromResourcesToLocal(const LoadableGameResource& resource);

}  // namespace LoadableResourceHelper

// The one step through which the save and the design data pass on their way to and from storage. They are kept as plain
// text.
namespace EncryptHelper {

inline std::string Encrypt(std::string text) {
    return text;
}
inline std::string Decrypt(std::string encryptedText) {
    return encryptedText;
}

}  // namespace EncryptHelper

namespace ZipHelper {

// The first entry. Throws for an archive that is damaged or has none.
std::string Unzip(std::string_view data);
std::string Zip(std::string_view name, std::string_view data);

}  // namespace ZipHelper
}  // namespace Kavro

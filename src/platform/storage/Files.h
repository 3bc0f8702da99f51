// Files of the player's own, kept in one per-user folder. Safe on any thread; failures throw a FileError, which names
// the file, what failed and why, in words.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace Kavro::Files {

// "The file F can't be read: it is a folder". A filesystem error still, for those who catch one.
class FileError : public std::filesystem::filesystem_error {
public:
    // Without a reason of its own, the error's is told.
    FileError(const std::filesystem::path& path, std::string_view failed, std::error_code error,
              std::string reason = {});
    const char* what() const noexcept override { return _text.c_str(); }
    // Why, alone: "it is a folder".
    const std::string& Reason() const { return _reason; }

private:
    std::string _reason, _text;
};

// $XDG_DATA_HOME/harrowmire or ~/.local/share/harrowmire, unless another is set.
std::filesystem::path DataFolder();
// Before anything is read or written. It outlasts ResetProcess(), as the folder does a restart.
void SetDataFolder(const std::filesystem::path& folder);

// Bounds for Read() of the files that are only ever small: an id, tags, reminders, a port.
inline constexpr std::size_t SmallFileMaxBytes = 1 << 20;
// And of the text files that may grow with play: the save, settings, caches, the store's ledger.
inline constexpr std::size_t TextFileMaxBytes = 32 << 20;

// Nothing when there is no such file. Before a byte is read, anything but a regular file (a folder, a pipe, a device,
// or a link to one) and a file longer than `maxBytes` is refused with an exception. A side file whose write is still
// waiting to be tried again reads as it was last written.
std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes);

// Removes a file, or a folder with what it holds. Answers whether there was one.
bool Remove(const std::filesystem::path& path);
bool RemoveAll(const std::filesystem::path& path);

// Moves a file that can't be used out of the way, as it is, to "<path>.refused-N" with the first N that is free, so
// that the next write makes a new one; CopyAside leaves the file where it is and copies it there. Both answer where
// the file now lies, and throw when it can't be put there.
std::filesystem::path SetAside(const std::filesystem::path& path);
std::filesystem::path CopyAside(const std::filesystem::path& path);

// Writes a temporary file, flushes it to the disk and renames it: a crash or a full disk leaves the old content or the
// new, never a mixture. Missing folders are made.
void WriteAtomic(const std::filesystem::path& path, std::string_view bytes);

// A file kept beside the save (reminders, caches, tags, settings): one that can't be written must never hold up the
// game. Never throws: a failure is logged once, as one error line until every waiting side file is written, and the
// bytes wait to be written again by RetrySideFiles() or a later write of the same file. Returns whether it is written.
bool WriteSideFile(const std::filesystem::path& path, std::string_view bytes);
// Tries again each side file that could not be written.
void RetrySideFiles();
// Side files under `path` (or it itself) that are removed are no longer written again.
void ForgetSideFiles(const std::filesystem::path& path);
// How many side files wait to be written again.
std::size_t WaitingSideFiles();

// For tests: while one is held, a write of a file for which `fails` returns true fails as on a full disk.
class WriteFault {
public:
    explicit WriteFault(std::function<bool(const std::filesystem::path&)> fails);
    ~WriteFault();
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;
};

// Whether a name from outside, such as an archive entry's, stays inside the folder that it is joined to.
bool IsContained(std::string_view relativePath);

// Keeps a second copy of the game off the same data folder. The system releases it however the process ends.
class InstanceLock {
public:
    explicit InstanceLock(const std::filesystem::path& folder = DataFolder());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool IsHeldByAnother() const { return _isHeldByAnother; }

private:
    int _descriptor = -1;
    bool _isHeldByAnother = false;
};

}  // namespace Kavro::Files

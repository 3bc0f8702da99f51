// Files of the player's own, kept in one per-user folder. Safe on any thread; failures throw and name the file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Kavro::Files {

// $XDG_DATA_HOME/harrowmire or ~/.local/share/harrowmire, unless another is set.
std::filesystem::path DataFolder();
// Before anything is read or written. It outlasts ResetProcess(), as the folder does a restart.
void SetDataFolder(const std::filesystem::path& folder);

// Nothing when there is no such file.
std::optional<std::string> Read(const std::filesystem::path& path);

// Writes a temporary file, flushes it to the disk and renames it: a crash or a full disk leaves the old content or the
// new, never a mixture. Missing folders are made.
void WriteAtomic(const std::filesystem::path& path, std::string_view bytes);

// Whether a name from outside, such as an archive entry's, stays inside the folder that it is joined to.
bool IsContained(std::string_view relativePath);

// Keeps a second copy of the game off the same data folder. The system releases it however the process ends.
class InstanceLock {
public:
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool IsHeldByAnother() const { return _isHeldByAnother; }

private:
    int _descriptor = -1;
    bool _isHeldByAnother = false;
};

}  // namespace Kavro::Files

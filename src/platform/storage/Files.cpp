#include "platform/storage/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <system_error>

namespace Kavro::Files {
namespace {

namespace fs = std::filesystem;

std::mutex folderLock;
fs::path dataFolder;

// Writers of one file share its temporary name, so that crashes cannot pile up leftovers.
std::mutex writeLock;

class OpenFile {
public:
    OpenFile(const fs::path& path, int flags) : Descriptor(open(path.c_str(), flags | O_CLOEXEC, 0600)) {}
    ~OpenFile() {
        if (Descriptor >= 0) close(Descriptor);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    const int Descriptor;
};

[[noreturn]] void ThrowLastError(const char* what, const fs::path& path) {
    throw fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

fs::path DefaultDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome) return fs::path(dataHome) / "harrowmire";

    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local/share/harrowmire";
}

void WriteAndFlush(const fs::path& path, std::string_view bytes) {
    const OpenFile file(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (file.Descriptor < 0) ThrowLastError("Can't create", path);

    while (!bytes.empty()) {
        const ssize_t written = write(file.Descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) ThrowLastError("Can't write", path);
        if (written > 0) bytes.remove_prefix(written);
    }
    if (fdatasync(file.Descriptor) != 0) ThrowLastError("Can't flush", path);
}

}  // namespace

fs::path DataFolder() {
    const std::lock_guard lock(folderLock);
    if (dataFolder.empty()) dataFolder = DefaultDataFolder();
    return dataFolder;
}

void SetDataFolder(const fs::path& folder) {
    const std::lock_guard lock(folderLock);
    dataFolder = fs::absolute(folder);
}

std::optional<std::string> Read(const fs::path& path) {
    const OpenFile file(path, O_RDONLY);
    if (file.Descriptor < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        ThrowLastError("Can't open", path);
    }

    std::string bytes;
    char block[1 << 16];
    while (const ssize_t count = read(file.Descriptor, block, sizeof block)) {
        if (count < 0 && errno != EINTR) ThrowLastError("Can't read", path);
        if (count > 0) bytes.append(block, count);
    }
    return bytes;
}

void WriteAtomic(const fs::path& path, std::string_view bytes) {
    const std::lock_guard lock(writeLock);
    if (path.has_parent_path()) fs::create_directories(path.parent_path());

    const fs::path temporary = path.string() + ".tmp";
    try {
        WriteAndFlush(temporary, bytes);
        fs::rename(temporary, path);
    } catch (const fs::filesystem_error&) {
        unlink(temporary.c_str());
        throw;
    }
}

bool IsContained(std::string_view relativePath) {
    constexpr std::string_view forbidden("\\\0", 2);
    if (relativePath.empty() || relativePath.find_first_of(forbidden) != std::string_view::npos) return false;

    const fs::path path(relativePath);
    return path.is_relative() && std::find(path.begin(), path.end(), "..") == path.end();
}

InstanceLock::InstanceLock() {
    // The folder itself is locked, so clearing it out cannot remove the lock.
    std::error_code ignored;
    fs::create_directories(DataFolder(), ignored);
    _descriptor = open(DataFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    _isHeldByAnother = _descriptor >= 0 && flock(_descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

InstanceLock::~InstanceLock() {
    if (_descriptor >= 0) close(_descriptor);
}

}  // namespace Kavro::Files

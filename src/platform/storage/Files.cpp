/*
 * Reads and writes whole files through POSIX calls and turns their failures into FileError. Every
 * write goes through WriteAtomic; WriteSideFile wraps it, catches a failure and parks the bytes in
 * waitingSideFiles, where Read looks before it goes to the disk. The folder, the writing and the
 * waiting bytes have a mutex each, and no function here takes one of them while it holds another.
 */
#include "platform/storage/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/base/Reset.h"

namespace Kavro::Files {
namespace {

namespace fs = std::filesystem;

std::mutex folderLock;
fs::path dataFolder;

// Writers of one file share its temporary name, so that crashes cannot pile up leftovers.
std::mutex writeLock;
std::function<bool(const fs::path&)> writeFault;  // under writeLock

// The side files that could not be written, with their last bytes, and whether the player's log has been told.
std::mutex sideLock;
std::map<fs::path, std::string> waitingSideFiles;
bool isSideFailureTold = false;

// One file must have one key, however its path is spelled: "a/../b" and "b" meet in the same
// entry. Links are not followed.
fs::path SideKey(const fs::path& path) {
    return fs::absolute(path).lexically_normal();
}

// Waiting bytes are dropped here, not written. The flag goes with them, so that the next failure
// is logged again.
const ResetRegistration reset(ResetPhase::Work, [] {
    const std::lock_guard lock(sideLock);
    waitingSideFiles.clear();
    isSideFailureTold = false;
});

// Owns one descriptor and closes it; a copy would close it twice. A failed open does not throw, so
// the user checks for a negative Descriptor while errno still tells why.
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

// Call it straight after the failed call, as any system call in between may change errno.
[[noreturn]] void ThrowLastError(const char* failed, const fs::path& path) {
    throw FileError(path, failed, std::error_code(errno, std::generic_category()));
}

// What the system's own text says, in the words of a sentence.
std::string ReasonOf(std::error_code error) {
    switch (error.value()) {
        case EISDIR: return "it is a folder";
        case ENOSPC: return "the disk is full";
        case EACCES:
        case EPERM: return "it may not be touched";
        case ENOENT: return "it is not there";
        default: break;
    }
    std::string text = error.message();
    // The text follows a colon in FileError's message, so "Read-only file system" becomes
    // "read-only file system".
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// With "save.refused-1" taken, "save" goes to "save.refused-2". If the search itself fails,
// exists() answers false and sets the error, which ends the loop, skips the steps below and is
// thrown at the end.
fs::path Aside(const fs::path& path, bool isCopy) {
    std::error_code error;
    fs::path aside;
    int number = 0;
    do {
        aside = path.string() + ".refused-" + std::to_string(++number);
    } while (fs::exists(aside, error));
    {
        const std::lock_guard lock(writeLock);
        if (!error && writeFault && writeFault(aside)) error = std::make_error_code(std::errc::no_space_on_device);
    }
    if (!error && isCopy) fs::copy_file(path, aside, error);
    if (!error && !isCopy) fs::rename(path, aside, error);
    if (error) throw FileError(path, isCopy ? "can't be copied aside" : "can't be set aside", error);
    return aside;
}

fs::path DefaultDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An empty variable counts as unset.
    if (dataHome && *dataHome) return fs::path(dataHome) / "harrowmire";

    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local/share/harrowmire";
}

// The flush must come before WriteAtomic's rename, or a crash could leave the new name on content
// that never reached the disk.
void WriteAndFlush(const fs::path& path, std::string_view bytes) {
    const OpenFile file(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (file.Descriptor < 0) ThrowLastError("can't be made", path);

    while (!bytes.empty()) {
        const ssize_t written = write(file.Descriptor, bytes.data(), bytes.size());
        // A write may take only a part, so the loop goes on with the rest. An interrupted one took
        // nothing and is simply repeated.
        if (written < 0 && errno != EINTR) ThrowLastError("can't be written", path);
        if (written > 0) bytes.remove_prefix(written);
    }
    if (fdatasync(file.Descriptor) != 0) ThrowLastError("can't be flushed to the disk", path);
}

}  // namespace

// The text is built from _reason, which is ready by then only because it is declared before _text.
FileError::FileError(const fs::path& path, std::string_view failed, std::error_code error, std::string reason)
    : fs::filesystem_error(std::string(failed), path, error),
      _reason(reason.empty() ? ReasonOf(error) : std::move(reason)),
      _text("The file " + path.string() + " " + std::string(failed) + ": " + _reason) {}

bool Remove(const fs::path& path) {
    std::error_code error;
    const bool removed = fs::remove(path, error);
    if (error) throw FileError(path, "can't be removed", error);
    return removed;
}

bool RemoveAll(const fs::path& path) {
    std::error_code error;
    const auto removed = fs::remove_all(path, error);
    if (error) throw FileError(path, "can't be removed", error);
    return removed > 0;
}

fs::path SetAside(const fs::path& path) {
    return Aside(path, false);
}

fs::path CopyAside(const fs::path& path) {
    return Aside(path, true);
}

fs::path DataFolder() {
    const std::lock_guard lock(folderLock);
    if (dataFolder.empty()) dataFolder = DefaultDataFolder();
    return dataFolder;
}

void SetDataFolder(const fs::path& folder) {
    const std::lock_guard lock(folderLock);
    // Made absolute at once, so that a later change of the working directory does not move it.
    dataFolder = fs::absolute(folder);
}

std::optional<std::string> Read(const fs::path& path, std::size_t maxBytes) {
    {
        const std::lock_guard lock(sideLock);
        // Waiting bytes are newer than what the disk holds, so they win.
        if (const auto waiting = waitingSideFiles.find(SideKey(path)); waiting != waitingSideFiles.end())
            return waiting->second;
    }

    // Without O_NONBLOCK, opening a pipe would wait for a writer that never comes.
    const OpenFile file(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (file.Descriptor < 0) {
        // ENOTDIR means that a parent in the path is a plain file, so the file can't exist either.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        ThrowLastError("can't be opened", path);
    }
    struct stat status {};
    // Asks about the open descriptor and not the path, so what is checked is what is read, even if
    // the path is replaced meanwhile.
    if (fstat(file.Descriptor, &status) != 0) ThrowLastError("can't be looked at", path);
    const auto tooLarge = [&] {
        return FileError(path, "can't be read", std::make_error_code(std::errc::file_too_large),
                         "it is larger than " + std::to_string(maxBytes) + " bytes");
    };
    if (S_ISDIR(status.st_mode))
        throw FileError(path, "can't be read", std::make_error_code(std::errc::is_a_directory));
    if (!S_ISREG(status.st_mode))
        throw FileError(path, "can't be read", std::make_error_code(std::errc::invalid_argument),
                        "it is not a plain file (a pipe, a device or a link to one)");
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) throw tooLarge();

    // The file may grow while it is read; no more than the bound is ever kept.
    std::string bytes;
    char block[1 << 16];
    // Zero is the end of the file. An interrupted read gives -1 and goes round again.
    while (const ssize_t count = read(file.Descriptor, block, sizeof block)) {
        if (count < 0 && errno != EINTR) ThrowLastError("can't be read", path);
        if (count <= 0) continue;
        if (bytes.size() + count > maxBytes) throw tooLarge();
        bytes.append(block, count);
    }
    return bytes;
}

void WriteAtomic(const fs::path& path, std::string_view bytes) {
    const std::lock_guard lock(writeLock);
    if (path.has_parent_path()) {
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        if (error) throw FileError(path.parent_path(), "can't be made as a folder", error);
    }

    // It lies in the same folder because a rename replaces a file in one step only within one file
    // system.
    const fs::path temporary = path.string() + ".tmp";
    if (writeFault && writeFault(path)) {
        // ThrowLastError reads errno, so the pretended fault yields the same error as a full disk.
        errno = ENOSPC;
        ThrowLastError("can't be written", temporary);
    }
    try {
        WriteAndFlush(temporary, bytes);
        if (::rename(temporary.c_str(), path.c_str()) != 0) ThrowLastError("can't be replaced", path);
    } catch (const fs::filesystem_error&) {
        // The exception already carries its error code, so it doesn't matter that unlink may
        // change errno.
        unlink(temporary.c_str());
        throw;
    }
}

bool WriteSideFile(const fs::path& path, std::string_view bytes) {
    const fs::path absolute = SideKey(path);
    try {
        WriteAtomic(absolute, bytes);
    } catch (const std::exception& error) {
        const std::lock_guard lock(sideLock);
        // A later failure for the same file replaces the bytes, so only the newest content waits.
        waitingSideFiles.insert_or_assign(absolute, std::string(bytes));
        // The exchange gives the old value: the first failure is logged, and further ones stay
        // silent until the flag is cleared.
        if (!std::exchange(isSideFailureTold, true))
            Log::Error(std::string("A file beside the save can't be written, and is tried again later: ") +
                       error.what());
        return false;
    }

    const std::lock_guard lock(sideLock);
    // With two files waiting, the first to succeed says nothing and the second logs the recovery.
    // A write that had nothing waiting stays silent too.
    if (waitingSideFiles.erase(absolute) > 0 && waitingSideFiles.empty()) {
        isSideFailureTold = false;
        Log::Info("The files beside the save are written again");
    }
    return true;
}

void RetrySideFiles() {
    std::map<fs::path, std::string> waiting;
    {
        const std::lock_guard lock(sideLock);
        if (waitingSideFiles.empty()) return;
        // Works on a copy, because WriteSideFile takes sideLock itself, which would deadlock if it
        // were held here, and erases from the map that would be walked.
        waiting = waitingSideFiles;
    }
    for (const auto& [path, bytes] : waiting) {
        if (!WriteSideFile(path, bytes)) return;  // the disk is still full: the rest can wait for the next try
    }
}

void ForgetSideFiles(const fs::path& path) {
    const fs::path absolute = SideKey(path);
    const std::lock_guard lock(sideLock);
    // Paths are compared part by part: forgetting "/d/cache" also drops "/d/cache/a.json" but not
    // "/d/cache2".
    std::erase_if(waitingSideFiles, [&](const auto& waiting) {
        const auto [end, _] =
            std::mismatch(absolute.begin(), absolute.end(), waiting.first.begin(), waiting.first.end());
        return end == absolute.end();
    });
    if (waitingSideFiles.empty()) isSideFailureTold = false;
}

std::size_t WaitingSideFiles() {
    const std::lock_guard lock(sideLock);
    return waitingSideFiles.size();
}

WriteFault::WriteFault(std::function<bool(const fs::path&)> fails) {
    const std::lock_guard lock(writeLock);
    writeFault = std::move(fails);
}

// Clears the fault and does not bring back an earlier one, so hold one at a time.
WriteFault::~WriteFault() {
    const std::lock_guard lock(writeLock);
    writeFault = nullptr;
}

bool IsContained(std::string_view relativePath) {
    // The length is given because the zero character would otherwise end the literal.
    constexpr std::string_view forbidden("\\\0", 2);
    if (relativePath.empty() || relativePath.find_first_of(forbidden) != std::string_view::npos) return false;

    const fs::path path(relativePath);
    // Only a whole part ".." is refused: "a..b/c" passes, while "a/../b" does not, though it would
    // stay inside.
    return path.is_relative() && std::find(path.begin(), path.end(), "..") == path.end();
}

InstanceLock::InstanceLock(const fs::path& folder) {
    // The folder itself is locked, so clearing it out cannot remove the lock.
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    _descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Only a lock held elsewhere counts. A folder that can't be opened, or a lock that fails for
    // another reason, reads as not held.
    _isHeldByAnother = _descriptor >= 0 && flock(_descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

InstanceLock::~InstanceLock() {
    // Closing the descriptor gives up the lock, so the object must live as long as the folder is
    // in use.
    if (_descriptor >= 0) close(_descriptor);
}

}  // namespace Kavro::Files

/*
 * Finds files by lower-cased path across a list of sources, the newest mount in front and the
 * shipped folder at the back. A source is listed once, when it is mounted, and look-ups use that
 * index. Locate picks the source and its own spelling under the mutex; Read then fetches the
 * content with the lock released, while Exists and SourceOf stop at the index.
 */
#include "platform/storage/Resources.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/base/Ascii.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/storage/Files.h"

namespace Kavro::Resources {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t MaxAssetBytes = 64 << 20;

class Folder : public ResourceSource {
public:
    explicit Folder(fs::path root) : _root(std::move(root)) {}

    std::vector<std::string> List() const override {
        std::vector<std::string> paths;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(_root, error)) {
            // Cuts off the root and one separator: under /a/assets, 9 characters long,
            // /a/assets/ui/x.png becomes ui/x.png. The root must therefore not end in a slash,
            // which FolderSource sees to.
            if (entry.is_regular_file()) paths.push_back(entry.path().native().substr(_root.native().size() + 1));
        }
        return paths;
    }

    // A file that is no regular file, or too large for any asset, is as good as missing.
    std::optional<std::string> Read(const std::string& path) const override {
        try {
            return Files::Read(_root / path, MaxAssetBytes);
        } catch (const std::exception& error) {
            Log::Warning(error.what());
            return std::nullopt;
        }
    }

private:
    fs::path _root;
};

class Memory : public ResourceSource {
public:
    explicit Memory(const std::vector<std::pair<std::string, std::string>>& files)
        : _files(files.begin(), files.end()) {}

    std::vector<std::string> List() const override {
        std::vector<std::string> paths;
        for (const auto& [path, content] : _files) paths.push_back(path);
        return paths;
    }

    // at() throws for an unknown path, so the caller must pass a spelling from List(), as Locate
    // provides.
    std::optional<std::string> Read(const std::string& path) const override { return _files.at(path); }

private:
    std::map<std::string, std::string> _files;
};

struct Mounted {
    explicit Mounted(std::shared_ptr<ResourceSource> mounted) : source(std::move(mounted)) {
        // Of paths that differ in case alone, the first listed is kept, as emplace does not
        // replace.
        for (std::string& path : source->List()) paths.emplace(Ascii::ToLower(path), std::move(path));
    }

    const std::string* Find(const std::string& key) const {
        if (const auto exact = paths.find(key); exact != paths.end()) return &exact->second;
        // Searching from the dot passes over names such as ui/panel-2.png, which sort between
        // ui/panel and ui/panel.png. Among several extensions the first in order is taken, .json
        // before .png. A slash after the key means a folder such as ui/panel.d, which is no match.
        const auto next = paths.lower_bound(key + ".");
        const bool addsExtension = next != paths.end() && next->first.starts_with(key + ".") &&
                                   next->first.find('/', key.size()) == std::string::npos;
        return addsExtension ? &next->second : nullptr;
    }

    std::shared_ptr<ResourceSource> source;
    std::map<std::string, std::string> paths;  // from the lower-case spelling to the source's
};

std::mutex mutex;
std::atomic<int> revision = 0;

// The shipped assets are the last.
std::vector<Mounted>& Sources() {
    static std::vector<Mounted> sources{Mounted(FolderSource(ShippedFolder()))};
    return sources;
}

const ResetRegistration reset(ResetPhase::Work, [] {
    const std::lock_guard lock(mutex);
    if (Sources().size() == 1) return;
    Sources().erase(Sources().begin(), Sources().end() - 1);
    ++revision;
});

// The pointer is a shared copy, so a source unmounted meanwhile lives on until the caller has read
// from it.
std::pair<std::shared_ptr<ResourceSource>, std::string> Locate(std::string_view path) {
    const std::string key = Ascii::ToLower(path);
    const std::lock_guard lock(mutex);
    // A newer source wins even if it matches just by adding an extension and an older one has the
    // exact name.
    for (const Mounted& mounted : Sources()) {
        if (const std::string* found = mounted.Find(key)) return {mounted.source, *found};
    }
    return {};
}

}  // namespace

fs::path ShippedFolder() {
    // For a program at /opt/game/bin/app this gives /opt/game/assets.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets";
}

std::shared_ptr<ResourceSource> FolderSource(fs::path folder) {
    // Appending an empty part and taking the parent turns both assets and assets/ into assets.
    return std::make_shared<Folder>((folder / "").parent_path());
}

std::shared_ptr<ResourceSource> MemorySource(std::vector<std::pair<std::string, std::string>> files) {
    return std::make_shared<Memory>(files);
}

void Mount(std::shared_ptr<ResourceSource> source) {
    const std::lock_guard lock(mutex);
    Sources().emplace(Sources().begin(), std::move(source));
    ++revision;
}

void Unmount(const std::shared_ptr<ResourceSource>& source) {
    const std::lock_guard lock(mutex);
    std::erase_if(Sources(), [&](const Mounted& mounted) { return mounted.source == source; });
    ++revision;
}

int Revision() {
    return revision;
}

bool Exists(std::string_view path) {
    return Locate(path).first != nullptr;
}

std::shared_ptr<ResourceSource> SourceOf(std::string_view path) {
    return Locate(path).first;
}

std::optional<std::string> Read(std::string_view path) {
    const auto [source, spelling] = Locate(path);
    return source ? source->Read(spelling) : std::nullopt;
}

std::vector<std::string> List(std::string_view folder) {
    std::string prefix = Ascii::ToLower(folder);
    // The slash keeps ui from matching ui2/x.png.
    if (!prefix.empty() && !prefix.ends_with('/')) prefix += '/';

    std::map<std::string, std::string> found;
    const std::lock_guard lock(mutex);
    for (const Mounted& mounted : Sources()) {
        auto entry = mounted.paths.lower_bound(prefix);
        // insert keeps an entry already there, so a path that several sources have gets the newest
        // one's spelling.
        for (; entry != mounted.paths.end() && entry->first.starts_with(prefix); ++entry) found.insert(*entry);
    }

    std::vector<std::string> paths;
    for (auto& [key, path] : found) paths.push_back(std::move(path));
    return paths;
}

}  // namespace Kavro::Resources

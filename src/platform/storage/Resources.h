// Read-only files: the shipped assets, and archives mounted over them. Look-up ignores letter case.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kavro {

class ResourceSource {
public:
    virtual ~ResourceSource() = default;

    // Every file, with "/" between folders.
    virtual std::vector<std::string> List() const = 0;
    // `path` is spelt as List() gave it. Called from any thread.
    virtual std::optional<std::string> Read(const std::string& path) const = 0;
};

// Safe on any thread. A path may leave out the file's extension.
namespace Resources {

// assets/ beside the folder of the running program.
std::filesystem::path ShippedFolder();

std::shared_ptr<ResourceSource> FolderSource(std::filesystem::path folder);
// Files given as (path, content).
std::shared_ptr<ResourceSource> MemorySource(std::vector<std::pair<std::string, std::string>> files);

// The source mounted last is asked first. ResetProcess() leaves only the shipped assets.
void Mount(std::shared_ptr<ResourceSource> source);
void Unmount(const std::shared_ptr<ResourceSource>& source);
// Changes with every mount and unmount, so that caches know when to let go.
int Revision();

bool Exists(std::string_view path);
// The source that Read() would take the file from; none when no source has it.
std::shared_ptr<ResourceSource> SourceOf(std::string_view path);
std::optional<std::string> Read(std::string_view path);
// The files in a folder and below it, sorted; all of them for an empty name.
std::vector<std::string> List(std::string_view folder);

}  // namespace Resources
}  // namespace Kavro

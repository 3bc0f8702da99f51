/*
 * Checks a test's result against a text file in the source tree. ExpectRecorded is the way in:
 * while recording it overwrites the file, otherwise it reads the file back and lists the first
 * lines that differ. Both ways find the file through RecordingPath, which climbs from the shipped
 * folder towards the root.
 */
#include "support/Recordings.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ranges>
#include <stdexcept>
#include <vector>

#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"

namespace Kavro {

std::filesystem::path RecordingPath(std::string_view name) {
    // The build folder lies inside the source tree.
    for (auto folder = Resources::ShippedFolder(); folder.has_relative_path(); folder = folder.parent_path()) {
        // Only the folder has to exist, not the file in it, so a new recording can be written
        // under a name not used before.
        if (const auto recordings = folder / "tests/recordings"; exists(recordings)) return recordings / name;
    }
    throw std::runtime_error("Can't find tests/recordings above the build folder");
}

std::string ReadRecording(std::string_view name) {
    const std::filesystem::path path = RecordingPath(name);
    std::optional<std::string> text = Files::Read(path, 64 << 20);
    if (!text) throw std::runtime_error(fmt::format("Can't read the recording {}", path.string()));
    // Without the move the string would be copied out of the optional.
    return std::move(*text);
}

bool IsRecording() {
    const char* flag = std::getenv("HARROWMIRE_RECORD");
    // An unset variable, or a value other than exactly 1, such as "true", means checking.
    return flag && std::string_view(flag) == "1";
}

namespace {

// The views point into `text`, which must outlive them. A closing newline yields one more line, an
// empty one.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (const auto line : std::views::split(text, '\n')) lines.emplace_back(line.begin(), line.end());
    return lines;
}

}  // namespace

void ExpectRecorded(std::string_view name, std::string_view result) {
    if (IsRecording()) return Files::WriteAtomic(RecordingPath(name), result);

    const std::string recorded = ReadRecording(name);
    if (recorded == result) return;

    // The first few lines that differ say more than two whole files.
    const std::vector<std::string_view> was = Lines(recorded), is = Lines(result);
    std::string differences;
    for (std::size_t i = 0, shown = 0; i < std::max(was.size(), is.size()) && shown < 5; ++i) {
        const std::string_view before = i < was.size() ? was[i] : "(no line)";
        const std::string_view after = i < is.size() ? is[i] : "(no line)";
        if (before == after) continue;
        differences += fmt::format("line {}\n  recorded: {}\n  replayed: {}\n", i + 1, before, after);
        ++shown;
    }
    ADD_FAILURE() << "The replay differs from tests/recordings/" << name << ":\n"
                  << differences
                  << "If the change is meant, record it again with HARROWMIRE_RECORD=1 and give the reason in the "
                     "commit message.";
}

}  // namespace Kavro

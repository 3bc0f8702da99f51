/*
 * Remembers which pictures the town read while it was loading, and has them decoded ahead at a
 * later start. StartNoting and StopNoting enclose the loading and save the names, one to a line;
 * DecodeAhead reads that file back. A failure on either way costs only the head start, so it is
 * logged and goes no further.
 */
#include "app/startup/TownFirstPictures.h"

#include <fmt/format.h>

#include <filesystem>

#include "core/files/FileStorageUtils.h"
#include "core/log/GameLogger.h"
#include "core/utils/Strings.h"
#include "platform/draw/Sprite.h"
#include "platform/storage/Files.h"

namespace Kavro::TownFirstPictures {
namespace {

constexpr char FileName[] = "TownFirstPictures.txt";
// The town takes some hundred pictures; a longer file is not this game's.
constexpr std::uintmax_t MostBytes = 64 << 10;
// Bounds the decoding, which the byte limit alone doesn't: many short names fit into a small file.
constexpr size_t MostNames = 500;

}  // namespace

void DecodeAhead() {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(Files::DataFolder() / FileName, error);
    // A missing file ends here too, through the error code.
    if (error || bytes > MostBytes) return;

    std::vector<std::string> names;
    try {
        const std::optional<std::string> text = FileStorageUtils::LoadFileFromPersistent("", FileName);
        if (text) names = Strings::SplitNonEmpty(*text, "\n");
    } catch (const std::exception& e) {
        GameLogger::LogWarning(fmt::format("The town's first pictures are not read: {}", e.what()));
    }
    // Names that are no picture of this build are passed over.
    if (names.size() > MostNames) names.resize(MostNames);
    Sprite::DecodeAhead(names);
}

void StartNoting() {
    Sprite::StartNotingReads();
}

void StopNoting() {
    const std::vector<std::string> names = Sprite::StopNotingReads();
    // Comes before the early return, so that the decoded pictures are let go even when no name was
    // noted.
    Sprite::ForgetDecodedAhead();
    if (names.empty()) return;
    try {
        FileStorageUtils::SaveFileToPersistent("", FileName, Strings::Join(names, "\n") + "\n");
    } catch (const std::exception& e) {
        GameLogger::LogWarning(fmt::format("The town's first pictures are not kept: {}", e.what()));
    }
}

}  // namespace Kavro::TownFirstPictures

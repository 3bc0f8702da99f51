/*
 * Keeps the names of the pictures a start drew first, in one text file per screen, so that the
 * next start can have them decoded early. The data goes round over two starts: StartNoting and
 * StopNoting record and save the names, one to a line, and DecodeAhead reads them back at a later
 * start. The files only save time, so a failed read or write is logged and the start goes on.
 */
#include "app/startup/StartPictures.h"

#include <fmt/format.h>

#include <filesystem>

#include "core/files/FileStorageUtils.h"
#include "core/log/GameLogger.h"
#include "core/utils/Strings.h"
#include "platform/draw/Sprite.h"
#include "platform/storage/Files.h"

namespace Kavro::StartPictures {
namespace {

// A screen takes some hundred pictures; a longer file is not this game's.
constexpr std::uintmax_t MostBytes = 64 << 10;
// Needed beside the byte limit: 64 KiB of one-letter names would still be 32768 lines.
constexpr size_t MostNames = 500;

const char* FileName(Screen screen) {
    return screen == Screen::Loading ? "LoadingScreenPictures.txt" : "TownFirstPictures.txt";
}

}  // namespace

void DecodeAhead(Screen screen) {
    std::error_code error;
    // Asked before the file is read whole. With an error code, a missing file ends the call
    // without an exception.
    const std::uintmax_t bytes = std::filesystem::file_size(Files::DataFolder() / FileName(screen), error);
    if (error || bytes > MostBytes) return;

    std::vector<std::string> names;
    try {
        const std::optional<std::string> text = FileStorageUtils::LoadFileFromPersistent("", FileName(screen));
        if (text) names = Strings::SplitNonEmpty(*text, "\n");
    } catch (const std::exception& e) {
        GameLogger::LogWarning(fmt::format("The pictures of the last start are not read: {}", e.what()));
    }
    // Names that are no picture of this build are passed over.
    if (names.size() > MostNames) names.resize(MostNames);
    Sprite::DecodeAhead(names);
}

void StartNoting() {
    Sprite::StopNotingReads();
    Sprite::StartNotingReads();
}

void StopNoting(Screen screen) {
    const std::vector<std::string> names = Sprite::StopNotingReads();
    Sprite::ForgetDecodedAhead();
    // With nothing noted, the file of an earlier start stays as it is.
    if (names.empty()) return;
    try {
        FileStorageUtils::SaveFileToPersistent("", FileName(screen), Strings::Join(names, "\n") + "\n");
    } catch (const std::exception& e) {
        GameLogger::LogWarning(fmt::format("The pictures of this start are not kept: {}", e.what()));
    }
}

}  // namespace Kavro::StartPictures

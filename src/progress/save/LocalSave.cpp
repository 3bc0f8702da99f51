#include "progress/save/LocalSave.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "core/Constants.h"
#include "core/files/FileStorageUtils.h"
#include "core/log/GameLogger.h"
#include "core/utils/CommonUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "progress/PlayerProgress.h"

namespace Kavro::LocalSave {

namespace {

namespace fs = std::filesystem;

struct Preloaded {
    bool isFromFile = false;
    /// Empty when there was no save, or it was refused.
    std::unique_ptr<PlayerProgress> progress;
};

std::optional<Preloaded> preloaded;
/// The refused file could not be moved, and is still where the next write would go.
bool isRefusedFileInPlace = false;

const ResetRegistration reset(ResetPhase::Game, [] {
    DropPreloaded();
    isRefusedFileInPlace = false;
});

/// When in doubt there is one, since that is the answer which cannot lose it.
bool FileExists(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

std::unique_ptr<PlayerProgress> Parse(const std::string& text) {
    if (text.empty()) return nullptr;

    const std::optional<Version> version = CommonUtils::ExtractPPVersion(text);
    if (version && !PlayerProgress::IsVersionValidForCurrentClient(version)) {
        GameLogger::LogError("Invalid situation - pp version > client version");
        return nullptr;
    }

    auto progress = version ? PlayerProgress::Deserialize(EncryptHelper::Decrypt(text)) : nullptr;
    if (!progress) GameLogger::LogError(fmt::format("Can't deserialize stored player progress: {} bytes", text.size()));
    return progress;
}

void SetRefusedFileAside() {
    const std::string path = Constants::GetPlayerProgressPath();

    std::error_code error;
    std::string aside;
    int number = 0;
    do {
        aside = fmt::format("{}.refused-{}", path, ++number);
    } while (fs::exists(aside, error));

    if (!error) fs::rename(path, aside, error);
    isRefusedFileInPlace = error && FileExists(path);

    if (error) {
        GameLogger::LogError("Can't set the refused player progress aside: " + error.message(), LogTag::PlayerProgress);
    } else {
        GameLogger::LogWarning("The refused player progress is kept as " + aside, LogTag::PlayerProgress);
    }
}

}  // namespace

bool Preload() {
    const std::string path = Constants::GetPlayerProgressPath();

    Preloaded save{FileExists(path), nullptr};
    if (save.isFromFile) Guarded([&] { save.progress = Parse(FileStorageUtils::LoadTextFile(path).value_or("")); });

    preloaded = std::move(save);
    return preloaded->isFromFile;
}

void PreloadText(std::string text) {
    preloaded = Preloaded{false, Parse(text)};
}

void DropPreloaded() {
    preloaded.reset();
}

std::unique_ptr<PlayerProgress> TakeProgress() {
    if (!preloaded) Preload();

    Preloaded save = *std::exchange(preloaded, std::nullopt);
    if (save.isFromFile && !save.progress) SetRefusedFileAside();
    return std::move(save.progress);
}

bool Write(const PlayerProgress& progress) {
    if (isRefusedFileInPlace) SetRefusedFileAside();
    if (isRefusedFileInPlace) return false;

    bool isWritten = false;
    Guarded([&] {
        isWritten = FileStorageUtils::SaveTextFile(Constants::GetPlayerProgressPath(),
                                                   EncryptHelper::Encrypt(progress.Serialize()));
    });
    return isWritten;
}

}  // namespace Kavro::LocalSave

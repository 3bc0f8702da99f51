#include "progress/save/LocalSave.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "core/Constants.h"
#include "core/device/DeviceHelper.h"
#include "core/files/FileStorageUtils.h"
#include "core/json/JsonFields.h"
#include "core/json/JsonValue.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/storage/Files.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/ReplyBounds.h"

namespace Kavro::LocalSave {

namespace {

namespace fs = std::filesystem;

struct Preloaded {
    bool isFromFile = false;
    Source source = Source::Device;
    /// Empty when there was no save, or it was refused.
    std::unique_ptr<PlayerProgress> progress;
    /// It reads, but holds what the game never writes.
    bool isDamaged = false;
};

/// A refused file is moved aside; a damaged one that still reads is copied, and played on.
enum class Aside { None, Move, Copy };

std::optional<Preloaded> preloaded;
/// The file could not be set aside, and is still where the next write would go.
Aside pendingAside = Aside::None;
/// The last write failed and said so: a full disk fails every second until there is room again.
bool isWriteFailing = false;

const ResetRegistration reset(ResetPhase::Game, [] {
    DropPreloaded();
    pendingAside = Aside::None;
    isWriteFailing = false;
});

/// When in doubt there is one, since that is the answer which cannot lose it.
bool FileExists(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

/// Where the save has null in place of an object or a list, which the game always writes, even empty.
std::optional<std::string> FindMissingPart(const JsonValue& saved, const JsonValue& fresh, const std::string& path) {
    for (const JsonValue::Member& member : fresh.AsObject()) {
        const JsonValue* value = saved.Find(member.Key);
        if (!value) continue;
        const std::string where = path.empty() ? member.Key : path + "." + member.Key;
        if (value->IsNull() && (member.Value.IsObject() || member.Value.IsArray())) return where;
        if (value->IsObject() && member.Value.IsObject()) {
            if (auto found = FindMissingPart(*value, member.Value, where)) return found;
        }
    }
    return std::nullopt;
}

/// What no run of the game leaves in a save, so that a save holding it was damaged although it still reads. Absent
/// keys are not among them: an older save lacks the newer ones.
std::optional<std::string> FindDamage(std::string_view json, const PlayerProgress& progress) {
    std::vector<std::string_view> ids;
    for (const ItemState& item : progress.Items.States) {
        if (item.Count < 0) return fmt::format("item {} counts {}", item.Id, item.Count);
        if (std::ranges::find(ids, item.Id) != ids.end()) return fmt::format("item {} is listed twice", item.Id);
        ids.push_back(item.Id);
    }

    const JsonValue saved = JsonValue::Parse(json);
    const JsonValue fresh = JsonValue::Parse(PlayerProgress().Serialize());
    if (auto part = FindMissingPart(saved, fresh, "")) return "null in place of " + *part;
    return std::nullopt;
}

Preloaded Parse(const std::string& text, bool isFromFile, Source source) {
    Preloaded save{isFromFile, source, nullptr};
    if (text.empty()) return save;

    // A save that names no version is as unfit for this client as one from a newer client.
    if (!PlayerProgress::IsVersionValidForCurrentClient(text)) {
        GameLogger::LogError("Invalid situation - pp version > client version");
        return save;
    }

    const std::string json = EncryptHelper::Decrypt(text);
    // A value that had to be held at a bound or taken for another to be read is as much damage as one that reads
    // as it stands: the save is played on with what was read, and the file kept as it was.
    const JsonCoercionWatch coercions;
    save.progress = PlayerProgress::Deserialize(json);
    if (!save.progress) {
        GameLogger::LogError(fmt::format("Can't deserialize stored player progress: {} bytes", text.size()));
    } else if (const auto damage =
                   coercions.Count() > 0 ? std::optional(coercions.First()) : FindDamage(json, *save.progress)) {
        save.isDamaged = true;
        GameLogger::LogWarning("The stored player progress is damaged: " + *damage, LogTag::PlayerProgress);
    }
    if (save.progress) save.progress->PuzzlesState.HoldAssembledPieces();
    return save;
}

void SetFileAside(Aside how) {
    const std::string path = Constants::GetPlayerProgressPath();
    try {
        const fs::path aside = how == Aside::Move ? Files::SetAside(path) : Files::CopyAside(path);
        pendingAside = Aside::None;
        GameLogger::LogWarning("The refused player progress is kept as " + aside.string(), LogTag::PlayerProgress);
    } catch (const Files::FileError& error) {
        pendingAside = FileExists(path) ? how : Aside::None;
        GameLogger::LogError("Can't set the refused player progress aside: " + error.Reason(), LogTag::PlayerProgress);
    }
}

}  // namespace

bool Preload() {
    const std::string path = Constants::GetPlayerProgressPath();

    Preloaded save{FileExists(path), Source::Device, nullptr};
    if (save.isFromFile)
        Guarded([&] { save = Parse(FileStorageUtils::LoadTextFile(path).value_or(""), true, Source::Device); });

    preloaded = std::move(save);
    return preloaded->isFromFile;
}

void PreloadText(std::string text, Source source) {
    preloaded = Parse(text, false, source);
}

void DropPreloaded() {
    preloaded.reset();
}

std::unique_ptr<PlayerProgress> TakeProgress(const GameData& gameData) {
    if (!preloaded) Preload();

    Preloaded save = *std::exchange(preloaded, std::nullopt);
    // Held to what play can reach: lives past their field overflowed the sums that the game makes with them, every
    // frame, and the web build sent them back to the store. One of a server's store passes the whole-progress check,
    // as a copy from the save service does, or is refused whole; one of this device has its lives held within their
    // bounds, as a count past its field is held at its limit, and is played on. Both need the design data.
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    if (ReplyBounds bounds(gameData, now);
        save.progress && save.source == Source::Remote && !bounds.WholeProgress(*save.progress)) {
        GameLogger::LogError("The stored player progress is refused: " + bounds.Reason(), LogTag::PlayerProgress);
        save.progress.reset();
        save.isDamaged = false;
    } else if (save.progress && save.source == Source::Device) {
        if (const auto held = save.progress->LivesState.HoldWithinBounds(now)) {
            save.isDamaged = true;
            GameLogger::LogWarning("The stored player progress is damaged: " + *held, LogTag::PlayerProgress);
        }
        // A progress keeps the id it was made with, and one of this device is made with the device's: without one the
        // player is nobody to the services, which refuse every request.
        if (save.progress->UserID.empty()) {
            save.progress->UserID = UserIdGenerator::Generate();
            save.isDamaged = true;
            GameLogger::LogWarning("The stored player progress is damaged: it names no player, and is given the id " +
                                       save.progress->UserID,
                                   LogTag::PlayerProgress);
        }
    }
    if (save.isFromFile && !save.progress) SetFileAside(Aside::Move);
    if (save.isFromFile && save.isDamaged) SetFileAside(Aside::Copy);
    return std::move(save.progress);
}

std::optional<fs::path> KeepRefused(const std::string& text, std::string_view from) {
    const std::string base =
        (Files::DataFolder() / fmt::format("{}.{}-refused-", Constants::PlayerProgressFileName, from)).string();
    int number = 1;
    while (FileExists(base + std::to_string(number))) ++number;
    const fs::path aside = base + std::to_string(number);
    try {
        Files::WriteAtomic(aside, text);
    } catch (const Files::FileError& error) {
        GameLogger::LogError("Can't keep the refused player progress: " + error.Reason(), LogTag::PlayerProgress);
        return std::nullopt;
    }
    GameLogger::LogWarning("The refused player progress is kept as " + aside.string(), LogTag::PlayerProgress);
    return aside;
}

bool Write(const PlayerProgress& progress) {
    if (pendingAside != Aside::None) SetFileAside(pendingAside);
    if (pendingAside != Aside::None) return false;

    try {
        FileStorageUtils::SaveSaveFile(Constants::GetPlayerProgressPath(),
                                       EncryptHelper::Encrypt(progress.Serialize()));
    } catch (const std::exception& error) {
        if (!std::exchange(isWriteFailing, true))
            GameLogger::LogError(std::string("The player progress can't be saved, and is tried again: ") + error.what(),
                                 LogTag::PlayerProgress);
        return false;
    }
    if (std::exchange(isWriteFailing, false))
        GameLogger::Log("The player progress is saved again", LogTag::PlayerProgress);
    return true;
}

}  // namespace Kavro::LocalSave

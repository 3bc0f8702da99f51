#include "gamedata/GameDataLoading.h"

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/files/FileStorageUtils.h"
#include "core/json/JsonValue.h"
#include "core/log/GameLogger.h"
#include "core/utils/CommonUtils.h"
#include "gamedata/Completeness.h"
#include "gamedata/TemplatesData.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "platform/base/Log.h"

namespace Kavro::GameDataLoading {

std::string ReadStoredCopy(const LoadableGameResource& resource) {
    std::string text;
    Guarded([&] { text = FileStorageUtils::LoadTextFile(resource.LocalPath).value_or(""); });
    return text;
}

void DeleteStoredCopy(const LoadableGameResource& resource) {
    Guarded([&] { FileStorageUtils::DeleteFileInCache(resource.FileName); });
}

std::shared_ptr<const TemplatesData> ParseGameData(std::string_view text) {
    try {
        return std::make_shared<TemplatesData>(JsonValue::Parse(text));
    } catch (const std::exception& error) {
        GameLogger::LogError(std::string("GameData validation failed: ") + error.what());
        return nullptr;
    }
}

bool GameDataIsValidForClient(const TemplatesData* templates) {
    try {
        return templates && CommonUtils::GetVersion(templates->GetGameSetting(GameSettingId::MinClientVersion)) ==
                                Constants::ClientVersion;
    } catch (const std::exception&) {
        // The setting is missing, or it is no version.
        return false;
    }
}

std::shared_ptr<const Match3LevelsData> ParseLevels(std::string_view text) {
    auto levels = Match3LevelDataHelper::ParseLevelsXML(text);
    if (!levels) return nullptr;
    try {
        return std::make_shared<Match3LevelsData>(std::move(*levels));
    } catch (const std::invalid_argument& duplicate) {
        // A stored copy that no set can be built from is as unusable as one that can't be read.
        GameLogger::LogError(fmt::format("Can't build the level set: {}", duplicate.what()), LogTag::LoadLevels);
        return nullptr;
    }
}

std::string FindTownsShortfall(const Match3LevelsData& levels) {
    // A new player's first building plays the first level, and the chain goes on from there in id order.
    if (!levels.Levels.contains(0)) return "it has no level 0, where the chain starts";
    // Past the chain's end the buildings get their levels from a loop of all but the first ones.
    if (levels.Levels.size() <= Constants::SkipFirstLevelsFromLoop) {
        return fmt::format("the loop after the chain leaves out the first {} levels, and it has no more ({})",
                           Constants::SkipFirstLevelsFromLoop, levels.Levels.size());
    }
    return {};
}

std::shared_ptr<const TemplatesData> LoadTemplatesData(std::string_view shippedText) {
    const LoadableGameResource resource = Constants::GameDataResource();

    if (FileStorageUtils::FileExists(resource.LocalPath)) {
        const std::string text = ReadStoredCopy(resource);
        const auto stored = text.empty() ? nullptr : ParseGameData(EncryptHelper::Decrypt(text));
        // A copy that the game could not start with would be there again at every start, and after a reinstall too.
        if (GameDataIsValidForClient(stored.get()) && Guarded([&] { ValidateCompleteness(*stored); })) return stored;
        DeleteStoredCopy(resource);
    } else {
        FileStorageUtils::SaveTextFile(resource.LocalPath, shippedText);
    }
    return ParseGameData(shippedText);
}

std::shared_ptr<const Match3LevelsData> LoadMainLevels(std::string_view shippedText) {
    const LoadableGameResource resource = Constants::LevelsResource();

    if (FileStorageUtils::FileExists(resource.LocalPath)) {
        GameLogger::Log("Parsing persistent file", LogTag::LoadLevels);
        if (auto stored = ParseLevels(ReadStoredCopy(resource))) {
            const std::string shortfall = FindTownsShortfall(*stored);
            if (shortfall.empty()) return stored;
            GameLogger::LogWarning("The persistent levels can't serve the towns: " + shortfall, LogTag::LoadLevels);
        }

        GameLogger::Log("Can't parse persistent file. Parsing resources file", LogTag::LoadLevels);
        DeleteStoredCopy(resource);
    } else {
        GameLogger::Log("Persistent file not exists. Parsing resources file", LogTag::LoadLevels);
        FileStorageUtils::SaveTextFile(resource.LocalPath, shippedText);
    }
    return ParseLevels(shippedText);
}

void InitializeConstants(const TemplatesData& templates) {
    const auto setting = [&](GameSettingId id) { return CommonUtils::GetInt(templates.GetGameSetting(id)); };
    Constants::SetConstant_SecondsForRefillOneLife(setting(GameSettingId::SecondsCountForRefillOneLife));
    Constants::SetConstant_MaxLivesCount(setting(GameSettingId::MaxLivesCount));
}

}  // namespace Kavro::GameDataLoading

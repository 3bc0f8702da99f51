#include "gamedata/levels/Match3LevelsData.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "core/utils/Parsing.h"
#include "core/xml/Xml.h"
#include "gamedata/levels/ILevelStructure.h"

namespace Kavro {

const ILevelStructure& Match3LevelData::GetLevelStructure() const {
    if (_data) return *_data;

    const DateTime start = TimeHelper::UtcNow();
    _data = std::make_shared<Match3LevelStructureXML>(_rawData);
    std::string().swap(_rawData);

    GameLogger::LogWarning(
        fmt::format("LevelLoaded Id: {} Duration(ms): {}", Id, (TimeHelper::UtcNow() - start).count() % 1000));
    return *_data;
}

Match3LevelsData::Match3LevelsData(std::vector<Match3LevelData> levels) {
    for (Match3LevelData& level : levels) {
        const int id = level.Id;
        if (!Levels.emplace(id, std::move(level)).second) {
            throw std::invalid_argument(fmt::format("Two levels have the id {}", id));
        }
    }
}

const ILevelStructure* Match3LevelsData::GetLevelStructure(int id, bool safe) const {
    if (const auto found = Levels.find(id); found != Levels.end()) return &found->second.GetLevelStructure();
    if (safe) return nullptr;
    throw std::out_of_range(fmt::format("There Is no level structure with id: {}", id));
}

std::optional<std::vector<Match3LevelData>> Match3LevelDataHelper::ParseLevelsXML(std::string_view text) {
    if (text.empty()) return std::nullopt;

    try {
        std::vector<Match3LevelData> levels;
        for (const XmlElement& task : XmlElement::Parse(text).Children("task")) {
            const int id = CommonUtils::GetInt(task.Attribute("id").value_or(""));
            levels.emplace_back(id, CommonUtils::GetInt(task.Attribute("version").value_or("0")), task.OuterXml());
        }
        return levels;
    } catch (const std::exception& error) {
        GameLogger::LogError(fmt::format("Invalid levels data: error{}text: {}", error.what(), text));
        return std::nullopt;
    }
}

}  // namespace Kavro

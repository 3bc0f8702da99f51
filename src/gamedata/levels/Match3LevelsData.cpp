/*
 * Holds levels as raw XML and turns each into a structure when it is first asked for. A request
 * passes through two stages, building from the text and then the board's check, and a failure in
 * either is stored as a refusal that answers all later requests. This state is mutable behind
 * const methods and has no lock, which is why building is tied to one thread. Parsing a document
 * reads just the id and version of each level and leaves the rest as text.
 */
#include "gamedata/levels/Match3LevelsData.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "core/utils/Parsing.h"
#include "core/xml/Xml.h"
#include "gamedata/levels/ILevelStructure.h"
#include "gamedata/levels/LevelRefused.h"

namespace Kavro {

// One check is shared by all levels of all sets. The reference lets the caller assign it, and an
// empty function means that no board is plugged in.
Match3LevelData::Check& Match3LevelData::BoardCheck() {
    static Check check;
    return check;
}

// The raw text is no longer needed, and swapping it with a temporary frees its memory, which
// clear() need not do. _data is left alone, because callers may still hold the structure.
void Match3LevelData::Refuse(const std::string& reason) const {
    _refusal = fmt::format("Level {} is refused: {}", Id, reason);
    std::string().swap(_rawData);
    GameLogger::LogWarning(*_refusal);
}

const ILevelStructure& Match3LevelData::GetLevelStructure() const {
    // This has to come first: a refusal empties the raw text, so another attempt to build would
    // fail for a reason that hides the real one.
    if (_refusal) throw LevelRefused(*_refusal);

    if (!_data) {
        const DateTime start = TimeHelper::UtcNow();
        try {
            _data = std::make_shared<Match3LevelStructureXML>(_rawData);
        } catch (const std::exception& malformed) {
            // Whatever the level's own text gets wrong is the level's fault, not the game's.
            Refuse(malformed.what());
            throw LevelRefused(*_refusal);
        }
        std::string().swap(_rawData);
        GameLogger::LogWarning(
            fmt::format("LevelLoaded Id: {} Duration(ms): {}", Id, (TimeHelper::UtcNow() - start).count() % 1000));
    }
    if (!_isChecked && BoardCheck()) {
        try {
            // When the check answers false, the structure is still handed out below, and the flag
            // stays unset so that the next request asks again.
            _isChecked = BoardCheck()(*_data);
        } catch (const LevelRefused& refusal) {
            Refuse(refusal.what());
            throw LevelRefused(*_refusal);
        }
    }
    return *_data;
}

Match3LevelsData::Match3LevelsData(std::vector<Match3LevelData> levels) {
    for (Match3LevelData& level : levels) {
        // Copied before the record is moved into the map, since the error message still needs it.
        const int id = level.Id;
        if (!Levels.emplace(id, std::move(level)).second) {
            throw std::invalid_argument(fmt::format("Two levels have the id {}", id));
        }
    }
}

// `safe` turns only a refusal or an unknown id into null; any other exception passes through to
// the caller.
const ILevelStructure* Match3LevelsData::GetLevelStructure(int id, bool safe) const {
    if (const auto found = Levels.find(id); found != Levels.end()) {
        if (!safe) return &found->second.GetLevelStructure();
        try {
            return &found->second.GetLevelStructure();
        } catch (const LevelRefused&) {
            return nullptr;
        }
    }
    if (safe) return nullptr;
    throw std::out_of_range(fmt::format("There Is no level structure with id: {}", id));
}

// The level is recognised by the address of its structure, not by its content, so records that
// were never built can't match. One that is already refused keeps its first reason and still
// counts as found.
bool Match3LevelsData::Refuse(const ILevelStructure& level, const std::string& reason) const {
    for (const auto& [id, record] : Levels) {
        if (!record.IsBuiltAs(level)) continue;
        if (!record.IsRefused()) record.Refuse(reason);
        return true;
    }
    return false;
}

// A document without any "task" gives an empty list, which differs from nothing. One task with a
// malformed id or version voids the whole document, while a missing version counts as 0.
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

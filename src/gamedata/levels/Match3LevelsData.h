// A set of levels. Each is kept as text until it is first played, so that the start-up does not build hundreds of them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kavro {

class ILevelStructure;

class Match3LevelData {
public:
    int Id;
    int Version;

    Match3LevelData(int id, int version, std::string rawData)
        : Id(id), Version(version), _rawData(std::move(rawData)) {}

    // Builds the level on first use, on the main thread only. A level whose data is malformed, or which the check
    // refuses, is refused for good: it throws LevelRefused every time.
    const ILevelStructure& GetLevelStructure() const;
    bool IsRefused() const { return _refusal.has_value(); }
    // Whether the level has been built, as this structure.
    bool IsBuiltAs(const ILevelStructure& level) const { return _data.get() == &level; }

    // What the board makes of a level before it is first played: it throws LevelRefused for one that can't be built,
    // and answers false when it can't tell yet (the level is then checked at the next request). Nothing is checked
    // until the board is plugged in.
    using Check = std::function<bool(const ILevelStructure&)>;
    static Check& BoardCheck();

private:
    void Refuse(const std::string& reason) const;
    friend class Match3LevelsData;

    mutable std::shared_ptr<const ILevelStructure> _data;
    mutable std::string _rawData;
    mutable bool _isChecked = false;
    mutable std::optional<std::string> _refusal;
};

class Match3LevelsData {
public:
    // By id, ascending.
    std::map<int, Match3LevelData> Levels;

    // Throws when two levels share an id.
    explicit Match3LevelsData(std::vector<Match3LevelData> levels);

    // An unknown or refused id gives null when `safe`, and throws otherwise.
    const ILevelStructure* GetLevelStructure(int id, bool safe = false) const;

    // Refuses for good the level of the set that was built as `level`, which the board found it can't play; the
    // structure itself stays for whoever still holds it. False when the set holds no such level.
    bool Refuse(const ILevelStructure& level, const std::string& reason) const;
};

namespace Match3LevelDataHelper {

// The levels of a document in its order, ids used twice included: the set refuses those when it is built. Nothing for
// an empty text; nothing, and an error line, for a document that is malformed.
std::optional<std::vector<Match3LevelData>> ParseLevelsXML(std::string_view text);

}  // namespace Match3LevelDataHelper

}  // namespace Kavro

// The identity of a level, as the save keeps it wherever a level is assigned, and its one-line text form.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Kavro {

class GameData;
class ILevelStructure;
class JsonFields;

struct LevelInfo {
    int LevelId = 0;
    // The loop, for a level handed out again after the main chain has run out.
    std::optional<int> Cycle;
    // "saga", "easy" or the id of a special event. Empty counts as "saga".
    std::string LevelGroup;
    int Version = 0;
    // How often the level was started while it was assigned.
    int Attempts = 0;

    LevelInfo() = default;
    LevelInfo(int levelId, std::string levelGroup, int version)
        : LevelInfo(levelId, std::nullopt, std::move(levelGroup), version, 0) {}
    LevelInfo(int levelId, std::optional<int> cycle, std::string levelGroup, int version, int attempts)
        : LevelId(levelId), Cycle(cycle), LevelGroup(std::move(levelGroup)), Version(version), Attempts(attempts) {}

    // Whether both name the same level; version and attempts do not count.
    bool HasEqualDataWith(const LevelInfo& other) const {
        return LevelId == other.LevelId && Cycle == other.Cycle && LevelGroup == other.LevelGroup;
    }

    void Describe(JsonFields& fields);
};

namespace Match3LevelsHelper {

// Whether the group is one of the two fixed chains, "saga" and "easy".
bool IsSagaGroup(std::string_view group);

// Such as "saga:12" or "saga_loop2:12".
std::string ConvertLevelInfoToFullID(const LevelInfo& levelInfo);
// Nothing for a malformed text. The older client's server counts levels from 1, so level 0 reads as nothing too.
std::optional<LevelInfo> ConvertFullIDToLevelInfo(std::string_view gameId);

// Throws for the level of an event. An id that its chain lacks gives null when `safe`, and throws otherwise.
const ILevelStructure* GetLevelStructureByLevelInfo(const GameData& gameData, const LevelInfo& levelInfo,
                                                    bool safe = false);

}  // namespace Match3LevelsHelper

}  // namespace Kavro

/*
 * Turns the identity of a level into its one-line text and back, and finds the level structure
 * that an identity stands for. Writing uses the loop form when a cycle is set and the group can
 * loop. Reading tries the known forms one after another, and the first that fits wins. The lookup
 * picks the set of levels by group and the level by id, so cycle, version and attempts have no say
 * in which structure comes back.
 */
#include "gamedata/levels/LevelInfo.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/Constants.h"
#include "core/json/JsonFields.h"
#include "core/utils/CommonUtils.h"
#include "gamedata/GameData.h"
#include "gamedata/levels/Match3LevelsData.h"

namespace Kavro {

void LevelInfo::Describe(JsonFields& fields) {
    fields.Add("LevelId", LevelId);
    fields.Add("Cycle", Cycle);
    fields.Add("LevelGroup", LevelGroup);
    fields.Add("Version", Version);
    fields.Add("Attempts", Attempts);
}

namespace Match3LevelsHelper {

namespace {

// The colon belongs to the tested prefix, so "saga_loop2:12" is not mistaken for a level of "saga"
// and is left to ReadLoopLevel.
std::optional<LevelInfo> ReadChainLevel(std::string_view text, std::string_view group) {
    if (!text.starts_with(std::string(group) + ':')) return std::nullopt;

    // An id that is no number becomes 0 and so fails the same test as an id below 1.
    const int id = CommonUtils::GetIntSafe(text.substr(group.size() + 1), 0);
    if (id < 1) return std::nullopt;
    return LevelInfo(id, std::string(group), 0);
}

std::optional<LevelInfo> ReadLoopLevel(std::string_view text, std::string_view prefix, std::string_view group) {
    if (!text.starts_with(prefix)) return std::nullopt;

    const std::vector<std::string> parts = CommonUtils::Split(text, ":");
    const int id = parts.size() < 2 ? 0 : CommonUtils::GetIntSafe(parts[1], 0);
    if (id < 1) return std::nullopt;
    // With the prefix "saga_loop", the text "saga_loop2:12" splits into "saga_loop2" and "12":
    // cutting the prefix leaves cycle 2, and the id is 12. A loop number that can't be read gives
    // cycle 0 and does not reject the text.
    return LevelInfo(id, CommonUtils::GetIntSafe(parts[0].substr(prefix.size()), 0), std::string(group), 0, 0);
}

}  // namespace

bool IsSagaGroup(std::string_view group) {
    return group == Constants::SAGA_GROUP_ID || group == Constants::EASY_GROUP_ID;
}

std::string ConvertLevelInfoToFullID(const LevelInfo& levelInfo) {
    const std::string& group = levelInfo.LevelGroup;
    const bool canLoop = group == Constants::SAGA_GROUP_ID || group == Constants::SAGA_PAYER_GROUP_ID;

    // The test is whether a cycle is present, not whether it is above zero, so cycle 0 is written
    // as "_loop0". In a group that can't loop, a cycle is left out of the text.
    if (canLoop && levelInfo.Cycle) return fmt::format("{}_loop{}:{}", group, *levelInfo.Cycle, levelInfo.LevelId);
    return fmt::format("{}:{}", group, levelInfo.LevelId);
}

std::optional<LevelInfo> ConvertFullIDToLevelInfo(std::string_view gameId) {
    if (auto level = ReadChainLevel(gameId, Constants::SAGA_GROUP_ID)) return level;
    if (auto level = ReadChainLevel(gameId, Constants::EASY_GROUP_ID)) return level;
    if (auto level = ReadLoopLevel(gameId, Constants::SAGA_LOOP_GROUP_ID, Constants::SAGA_GROUP_ID)) return level;
    return ReadLoopLevel(gameId, Constants::SAGA_PAYER_LOOP_GROUP_ID, Constants::SAGA_PAYER_GROUP_ID);
}

const ILevelStructure* GetLevelStructureByLevelInfo(const GameData& gameData, const LevelInfo& levelInfo, bool safe) {
    const std::string& group = levelInfo.LevelGroup;
    if (group.empty() || group == Constants::SAGA_GROUP_ID)
        return gameData.Match3Levels().GetLevelStructure(levelInfo.LevelId, safe);
    if (group == Constants::EASY_GROUP_ID)
        return gameData.Match3EasyLevels().GetLevelStructure(levelInfo.LevelId, safe);
    // `safe` covers only a missing or refused id within a chain; a group without a chain throws
    // either way.
    throw std::invalid_argument("levelInfo LevelChain must be SAGA_GROUP_ID or EASY_GROUP_ID");
}

}  // namespace Match3LevelsHelper

}  // namespace Kavro

/*
 * Turns a list of stages into consecutive ranges of levels and answers questions about single
 * levels from them. GetStageRanges does the dividing; the search for a stage, the count of levels
 * and the reward of a level build the ranges afresh on each call, so a changed list takes effect
 * at once. Problem puts into words why a configuration can't be used and leaves the rest to its
 * base class, while the Describe methods tie the JSON names to the fields.
 */
#include "events/SEConfig.h"

#include <fmt/format.h>
#include <algorithm>
#include <stdexcept>

#include "core/json/JsonFields.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "gamedata/TextCells.h"
#include "progress/checks/ReplyBounds.h"

namespace Kavro {

bool SeStageLevelsRange::IsRewardedLevel(int levelIndex) const {
    if (ContainsLevelIndex(levelIndex)) return levelIndex == LastLevelIndex;
    // GetRewardOfLevel can't get here, as it asks the very range that was found by the same level.
    // A range picked in another way is reported, and its level counts as unrewarded.
    GameLogger::LogError(fmt::format("SEStageRange.IsRewardedLevel for level not in range: levelIndex:{}range start: "
                                     "{} range end: {}",
                                     levelIndex, StartLevelIndex, LastLevelIndex),
                         LogTag::Trash);
    return false;
}

void SEStage::Describe(JsonFields& fields) {
    fields.Add("_lastLevelIndex", _lastLevelIndex);
    fields.Add("_nextStageBlockerCost", _nextStageBlockerCost);
    fields.Add("_rewards", _rewards);
    fields.Add("_collectionRewards", _collectionRewards);
    fields.Add("_seasonalCollectionRewards", _seasonalCollectionRewards);
}

void SEBaseConfig::Describe(JsonFields& fields) {
    OfferConfig::Describe(fields);
    fields.Add("id", id);
    fields.Add("eventType", eventType, JsonForm::Number);
    fields.Add("CollectionItem", CollectionItem, JsonForm::Number);
}

int SEBaseConfig::GetTotalLevelsCount() const {
    // The method is not pure virtual, so a kind that leaves it out still compiles and throws at
    // the first call.
    throw std::logic_error("SEBaseConfig.GetTotalLevelsCount is not implemented");
}

std::vector<SeStageLevelsRange> SEBaseConfig::GetStageRanges(const std::vector<SEStage>& stages) {
    // Pointers are sorted instead of stages: the caller's list keeps its order and no reward texts
    // are copied for the sorting.
    std::vector<const SEStage*> sorted;
    for (const SEStage& stage : stages) sorted.push_back(&stage);
    std::ranges::stable_sort(sorted, {}, &SEStage::LastLevelIndex);

    std::vector<SeStageLevelsRange> ranges;
    // Last levels 5, 12 and 20 give 1 to 5, 6 to 12 and 13 to 20, with stage indexes 0, 1 and 2.
    // Of two stages that both end at 5, the second gets 6 to 5, which contains no level but still
    // takes an index.
    int start = 1;
    for (const SEStage* stage : sorted) {
        ranges.push_back({stage->Rewards(), start, stage->LastLevelIndex(), static_cast<int>(ranges.size()),
                          stage->NextStageBlockerCost()});
        start = stage->LastLevelIndex() + 1;
    }
    return ranges;
}

std::optional<SeStageLevelsRange> SEBaseConfig::GetStageByLevelIndex(const std::vector<SEStage>& stages,
                                                                     int levelIndex) const {
    for (const SeStageLevelsRange& range : GetStageRanges(stages)) {
        if (range.ContainsLevelIndex(levelIndex)) return range;
    }
    GameLogger::LogWarning(fmt::format("Can't find SE stage range! SE id {} level index: {} stages count: {}", id,
                                       levelIndex, stages.size()),
                           LogTag::Trash);
    return std::nullopt;
}

void SEConfig::Describe(JsonFields& fields) {
    SEBaseConfig::Describe(fields);
    fields.Add("ActiveCenteringEnabled", ActiveCenteringEnabled);
    fields.Add("StagedSEType", StagedSEType, JsonForm::Number);
    fields.Add("Stages", Stages);
    fields.Add("AssociatedHouseId", AssociatedHouseId);
    fields.Add("KeysRewardForRegularSagaLevels", KeysRewardForRegularSagaLevels);
    fields.Add("KeysRewardForHardSagaLevels", KeysRewardForHardSagaLevels);
    fields.Add("RandomIntroCutscenesCount", RandomIntroCutscenesCount);
    fields.Add("RandomOutroCutscenesCount", RandomOutroCutscenesCount);
}

std::string SEConfig::Problem(const GameData& gameData) const {
    if (Stages.empty()) return "the config has no Stages";
    // Ranges begin at level 1, so an earlier end would leave the stage without levels.
    if (std::ranges::any_of(Stages, [](const SEStage& stage) { return stage.LastLevelIndex() < 1; }))
        return "a stage ends before level 1";
    // A stage's rewards are handed out as they stand and its blocker's cost is taken from the player: below 0, one
    // would take items and the other give them.
    ReplyBounds bounds(gameData, TimeHelper::NowTotalSeconds());
    for (const SEStage& stage : Stages) {
        if (std::string problem = RewardCellsProblem(gameData, stage.Rewards()); !problem.empty())
            return fmt::format("the stage to level {}: {}", stage.LastLevelIndex(), problem);
        // The chain stops at the first count refused, so Reason is read straight after the
        // refusal.
        if (!bounds.Count("the blocker's cost", stage.NextStageBlockerCost()) ||
            !bounds.Count("_collectionRewards", stage.CollectionRewards()) ||
            !bounds.Count("_seasonalCollectionRewards", stage.SeasonalCollectionRewards()))
            return fmt::format("the stage to level {}: {}", stage.LastLevelIndex(), bounds.Reason());
    }
    return SEBaseConfig::Problem(gameData);
}

int SEConfig::GetTotalLevelsCount() const {
    // Starting from 0 gives 0 for an empty list.
    int total = 0;
    for (const SeStageLevelsRange& range : GetStageRanges(Stages)) total = std::max(total, range.LastLevelIndex);
    return total;
}

std::optional<std::vector<Reward>> SEConfig::GetRewardOfLevel(int levelIndex) const {
    const std::optional<SeStageLevelsRange> range = GetStageByLevelIndex(Stages, levelIndex);
    // In a stage of levels 6 to 12, level 12 goes on to the rewards, while level 11 gives nullopt,
    // as does a level of no stage.
    if (!range || !range->IsRewardedLevel(levelIndex)) return std::nullopt;
    return GameDataDeserializeHelper::DeserializeToListReward(range->RewardsString);
}

}  // namespace Kavro

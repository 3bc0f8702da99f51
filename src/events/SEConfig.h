// What a special event's bundle says of it: its configuration, how its stages divide its chain of levels, and the
// repository that holds the configuration with the event's own level set.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/SEState.h"
#include "gamedata/templates/ServiceTemplates.h"
#include "offers/BaseOfferRepository.h"
#include "offers/OfferConfigs.h"
#include "progress/collections/CollectionHelper.h"

namespace Kavro {

class Match3LevelsData;

/// The levels of one stage, counted from 1; the last of them carries the stage's reward.
struct SeStageLevelsRange {
    bool ContainsLevelIndex(int levelIndex) const {
        return StartLevelIndex <= levelIndex && levelIndex <= LastLevelIndex;
    }
    /// Logs an error for a level outside the range.
    bool IsRewardedLevel(int levelIndex) const;

    /// The stage's reward texts.
    std::vector<std::string> RewardsString;
    int StartLevelIndex = 1;
    int LastLevelIndex = 0;
    int StageIndex = 0;
    int NextStageBlockerCost = 0;
};

class SEStage {
public:
    void Describe(JsonFields& fields);

    int LastLevelIndex() const { return _lastLevelIndex; }
    int NextStageBlockerCost() const { return _nextStageBlockerCost; }
    const std::vector<std::string>& Rewards() const { return _rewards; }
    int CollectionRewards() const { return _collectionRewards; }
    int SeasonalCollectionRewards() const { return _seasonalCollectionRewards; }

    int _lastLevelIndex = 0;
    int _nextStageBlockerCost = 0;
    std::vector<std::string> _rewards;
    int _collectionRewards = 0;
    int _seasonalCollectionRewards = 0;
};

class SEBaseConfig : public OfferConfig {
public:
    void Describe(JsonFields& fields) override;

    /// Each kind counts its own.
    virtual int GetTotalLevelsCount() const;

    /// Sorted by last level (equal ones keep their order); the first starts at level 1.
    static std::vector<SeStageLevelsRange> GetStageRanges(const std::vector<SEStage>& stages);
    /// Logs a warning and gives nothing for a level of no stage.
    std::optional<SeStageLevelsRange> GetStageByLevelIndex(const std::vector<SEStage>& stages, int levelIndex) const;

    std::string id;
    SEType eventType = SEType::staged_default;
    CollectionItemType CollectionItem = CollectionItemType::item_house;
};

class SEConfig : public SEBaseConfig {
public:
    void Describe(JsonFields& fields) override;
    /// No stages, or a stage that ends no later than the one before it.
    std::string Problem(const GameData& gameData) const override;

    int GetTotalLevelsCount() const override;
    bool IsLastLevel(int justCompletedLevel) const { return justCompletedLevel == GetTotalLevelsCount(); }
    /// The stage's reward when the level is the last of its stage.
    std::optional<std::vector<Reward>> GetRewardOfLevel(int levelIndex) const;

    bool ActiveCenteringEnabled = false;
    Kavro::StagedSEType StagedSEType = Kavro::StagedSEType::Simple;
    std::vector<SEStage> Stages;
    std::string AssociatedHouseId;
    int KeysRewardForRegularSagaLevels = 0;
    int KeysRewardForHardSagaLevels = 0;
    int RandomIntroCutscenesCount = 0;
    int RandomOutroCutscenesCount = 0;
};

/// Downloaded only once both the configuration and the level set are there.
class SERepository : public BaseOfferRepository<SEBaseConfig> {
public:
    using BaseOfferRepository::BaseOfferRepository;

    bool HasConfig() const override { return BaseOfferRepository::HasConfig() && LevelsData; }

    void SetMatch3LevelsData(std::shared_ptr<const Match3LevelsData> levelsData) { LevelsData = std::move(levelsData); }
    /// The configuration as one kind's; null when it is of another.
    template <class T>
    std::shared_ptr<T> GetSEConfig() const {
        return std::dynamic_pointer_cast<T>(Config());
    }

    std::shared_ptr<const Match3LevelsData> LevelsData;
};

}  // namespace Kavro

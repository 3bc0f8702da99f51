// The train race's design data, its saved record, and the rules that turn a ticket total into a lap, the stations on
// either side of the train and the share of the way between them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gamedata/Reward.h"
#include "offers/BaseOfferRepository.h"
#include "offers/OfferConfigs.h"
#include "progress/collections/CollectionHelper.h"
#include "tournaments/TOConfig.h"
#include "tournaments/TOStateDataBase.h"

namespace Kavro {

namespace Match3 {
class Match3GameStatistics;
}

class StationRewardVariant {
public:
    void Describe(JsonFields& fields);

    int TicketsReward() const { return _ticketsReward; }
    /// The variant's own rewards, then the station's drawn collection items.
    std::vector<Reward> GetRewards() const;

    int _ticketsReward = 0;
    std::vector<std::string> _rewards;
    std::vector<Reward> CollectionRewards;
};

class TROStationConfig {
public:
    void Describe(JsonFields& fields);

    int StationNum() const { return stationNum; }
    int TicketsNeededTotal() const { return ticketsNeededTotal; }
    float PositionOnProgressBar() const { return _positionOnProgressBar; }
    const std::vector<StationRewardVariant>& RewardVariants() const { return _rewardVariants; }
    int CollectionRewards() const { return _collectionRewards; }
    int SeasonalCollectionRewards() const { return _seasonalCollectionRewards; }

    int stationNum = 0;
    int ticketsNeededTotal = 0;
    float _positionOnProgressBar = 0;
    std::vector<StationRewardVariant> _rewardVariants;
    int _collectionRewards = 0;
    int _seasonalCollectionRewards = 0;
};

class TrainIteration {
public:
    void Describe(JsonFields& fields);
    const std::vector<TROStationConfig>& Stations() const { return _stations; }

    std::vector<TROStationConfig> _stations;
};

/// The competition fields are the tournaments' own; the train adds its laps, tickets and consolations.
class TROConfig : public TOConfigBase {
public:
    void Describe(JsonFields& fields) override;
    /// No lap, a lap without stations, totals that do not rise, or later laps without their deltas.
    std::string Problem(const GameData& gameData) const override;

    int TicketsChipAppearProbability() const { return _ticketsChipAppearProbability; }
    std::vector<Reward> ConsolationRewardsNoProgress() const;
    std::vector<Reward> ConsolationRewardsSomeProgress() const;
    const std::vector<TrainIteration>& PresetIterations() const { return _presetIterations; }
    const std::vector<int>& DefaultIterationTicketsNeededDelta() const { return _defaultIterationTicketsNeededDelta; }
    bool AutoOpenOnStationReward() const { return _autoOpenOnStationReward; }

    int _ticketsChipAppearProbability = 0;
    std::vector<std::string> _consolationRewardsNoProgress;
    std::vector<std::string> _consolationRewardsSomeProgress;
    std::vector<TrainIteration> _presetIterations;
    std::vector<int> _defaultIterationTicketsNeededDelta;
    bool _autoOpenOnStationReward = false;
};

using TRORepository = BaseOfferRepository<TROConfig>;

class TROStationCollectionStateData {
public:
    void Describe(JsonFields& fields);

    std::optional<std::vector<Reward>> Rewards;
};

class TROStateData : public TOStateDataBase {
public:
    TROStateData() = default;
    TROStateData(std::string id, ManifestEntry manifest, int takeRewardSeconds);

    void Describe(JsonFields& fields) override;
    /// The last TakeRewardSeconds before the expiry, in which no tickets come and the race is no longer entered.
    bool IsInExtraTime() const;

    bool WelcomeRepeatSceneSeen = false;
    int Iteration = 0;
    int LastScoreSeenOnMap = 0;
    int RewardPendingForStation = -1;
    bool NextIterationPopupPending = false;
    bool TrainSceneSeen = false;
    std::optional<std::vector<TROStationCollectionStateData>> Collections;
    int TakeRewardSeconds = 0;
};

class OffersState;

// The unfinished race of that id, or null; and every unfinished race, oldest first.
std::shared_ptr<TROStateData> FindActiveTRO(const OffersState& offers, std::string_view id);
std::vector<std::shared_ptr<TROStateData>> GetActiveTROs(const OffersState& offers);

namespace TROHelper {

inline constexpr int STANDARD_STATION_REWARD_VARIANT_IND = 0;
inline constexpr int TICKETS_STATION_REWARD_VARIANT_IND = 1;

/// Where a ticket total puts the train. The two stations carry only their number, bar position and total.
struct TROWaySegmentData {
    int iterationNum = 0;
    int ticketsCollected = 0;
    TROStationConfig prevStationConfig;
    TROStationConfig nextStationConfig;
    float progressBetweenStationsNormalized = 0;
};

int GetTicketsNeededForStation(const TROConfig& config, int iteration, int stationNum);
int GetTicketsNeededForLastStation(const TROConfig& config, int iteration);
int GetStationsCount(const TROConfig& config, int iteration);
float GetStationProgressBarPosition(const TROConfig& config, int iteration, int stationNum);
std::vector<StationRewardVariant> GetRewardVariantsForStation(const TROStateData& state, const TROConfig& config,
                                                              int iteration, int stationNum);
std::vector<Reward> GetRewardsForStation(const TROStateData& state, const TROConfig& config, int iteration,
                                         int stationNum);
int GetTicketsRewardForStation(const TROConfig& config, int iteration, int stationNum);
int GetLastGameTROScore(const Match3::Match3GameStatistics& statistics);
TROWaySegmentData GetWaySegmentDataForTickets(const TROConfig& config, int tickets);
int GetIterationNumForTickets(const TROConfig& config, int tickets);
std::vector<Reward> GetConsolationReward(const TROConfig& config, int tickets);
/// Marks the next station after LastScoreSeenOnMap pending once Score has reached it; one station at a time.
void UpdatePendingStation(TROStateData& state, const TROConfig& config);

}  // namespace TROHelper

}  // namespace Kavro

/*
 * Turns a ticket total into a place on the train's way, and holds the JSON field lists and design
 * checks behind that. Ticket totals run on across laps: the preset laps state theirs outright,
 * while later laps compute them from a list of deltas. The functions in TROHelper use station
 * numbers as indexes, so they count on a config in which TROConfig::Problem finds nothing.
 * GetWaySegmentDataForTickets finds the lap and the stations on either side of a total, and
 * UpdatePendingStation uses that to mark a reward as pending in the player's state.
 */
#include "tournaments/train/TROConfig.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "core/time/TimeHelper.h"
#include "gamedata/TextCells.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "progress/offers/OffersState.h"

namespace Kavro {

namespace {
const JsonSubclass<TROStateData, OfferStateBase> troStateType("TROStateData");

int PresetCount(const TROConfig& config) {
    return static_cast<int>(config._presetIterations.size());
}

// Laps after the preset ones take their stations from the last preset lap.
const TROStationConfig& PresetStation(const TROConfig& config, int iteration, int stationNum) {
    // With three preset laps, iteration 7 becomes min(7, 2) = 2. With no preset laps the index
    // would be -1, which turns into a huge unsigned number, and at() throws instead of reading
    // outside the vector.
    const int lap = std::min(iteration, PresetCount(config) - 1);
    return config._presetIterations.at(static_cast<std::size_t>(lap))
        ._stations.at(static_cast<std::size_t>(stationNum));
}

TROStationConfig Marker(int stationNum, float position, int total) {
    TROStationConfig station;
    station.stationNum = stationNum;
    station._positionOnProgressBar = position;
    station.ticketsNeededTotal = total;
    return station;
}

// Both values go through the helpers because a later lap mixes its sources: the total is computed
// from the deltas, while the bar position is still that of the last preset lap.
TROStationConfig Station(const TROConfig& config, int iteration, int stationNum) {
    return Marker(stationNum, TROHelper::GetStationProgressBarPosition(config, iteration, stationNum),
                  TROHelper::GetTicketsNeededForStation(config, iteration, stationNum));
}

}  // namespace

// CollectionRewards is not a JSON field. GetRewardVariantsForStation fills it in from the player's
// state.
void StationRewardVariant::Describe(JsonFields& fields) {
    fields.Add("_ticketsReward", _ticketsReward);
    fields.Add("_rewards", _rewards);
}

std::vector<Reward> StationRewardVariant::GetRewards() const {
    std::vector<Reward> rewards = GameDataDeserializeHelper::DeserializeToListReward(_rewards);
    rewards.insert(rewards.end(), CollectionRewards.begin(), CollectionRewards.end());
    return rewards;
}

void TROStationConfig::Describe(JsonFields& fields) {
    fields.Add("stationNum", stationNum);
    fields.Add("ticketsNeededTotal", ticketsNeededTotal);
    fields.Add("_positionOnProgressBar", _positionOnProgressBar);
    fields.Add("_rewardVariants", _rewardVariants);
    fields.Add("_collectionRewards", _collectionRewards);
    fields.Add("_seasonalCollectionRewards", _seasonalCollectionRewards);
}

void TrainIteration::Describe(JsonFields& fields) {
    fields.Add("_stations", _stations);
}

void TROConfig::Describe(JsonFields& fields) {
    TOConfigBase::Describe(fields);
    fields.Add("_ticketsChipAppearProbability", _ticketsChipAppearProbability);
    fields.Add("_consolationRewardsNoProgress", _consolationRewardsNoProgress);
    fields.Add("_consolationRewardsSomeProgress", _consolationRewardsSomeProgress);
    fields.Add("_presetIterations", _presetIterations);
    fields.Add("_defaultIterationTicketsNeededDelta", _defaultIterationTicketsNeededDelta);
    fields.Add("_autoOpenOnStationReward", _autoOpenOnStationReward);
}

// Stops at the first finding. The structure is checked before the rewards, and the emptiness
// checks come first because back() on an empty vector is undefined.
std::string TROConfig::Problem(const GameData& gameData) const {
    if (_presetIterations.empty()) return "the config has no _presetIterations";
    // The value is carried from lap to lap, so the first station of a lap must need more than the
    // last station of the lap before. Starting at 0 makes the very first station need at least one
    // ticket.
    int previous = 0;
    for (std::size_t lap = 0; lap < _presetIterations.size(); ++lap) {
        const auto& stations = _presetIterations[lap]._stations;
        if (stations.empty()) return fmt::format("lap {} has no stations", lap);
        for (std::size_t s = 0; s < stations.size(); ++s) {
            // The helpers look stations up by number, so a station's number must equal its index
            // in the lap.
            if (stations[s].stationNum != static_cast<int>(s))
                return fmt::format("station {} of lap {} is numbered {}", s, lap, stations[s].stationNum);
            if (stations[s].ticketsNeededTotal <= previous)
                return fmt::format("station {} of lap {} needs no more tickets than the one before", s, lap);
            previous = stations[s].ticketsNeededTotal;
        }
    }
    const auto& last = _presetIterations.back()._stations;
    if (_defaultIterationTicketsNeededDelta.empty()) return "the config has no _defaultIterationTicketsNeededDelta";
    // Later laps borrow rewards and bar positions from the last preset lap by station number. With
    // four deltas and three preset stations, station 3 would have a total but nothing to borrow,
    // and at() would throw.
    if (_defaultIterationTicketsNeededDelta.size() > last.size())
        return "_defaultIterationTicketsNeededDelta has more stations than the last preset lap";
    // Each delta counts from the end of the previous lap, not from the previous station, so 20, 50
    // passes and 20, 20 does not. Because the list rises, its last entry is also the length of a
    // whole later lap.
    int delta = 0;
    for (int d : _defaultIterationTicketsNeededDelta) {
        if (d <= delta) return "_defaultIterationTicketsNeededDelta does not rise";
        delta = d;
    }
    // A station's rewards and tickets, and the consolation, are handed out as they stand.
    for (std::size_t lap = 0; lap < _presetIterations.size(); ++lap) {
        for (const TROStationConfig& station : _presetIterations[lap]._stations) {
            // Holds the first finding for this station. Once it is filled, the checks on the
            // variants are skipped so that they cannot overwrite it.
            std::string problem =
                CountsProblem(gameData, {{"_collectionRewards", station._collectionRewards},
                                         {"_seasonalCollectionRewards", station._seasonalCollectionRewards}});
            for (const StationRewardVariant& variant : station._rewardVariants) {
                if (problem.empty()) problem = RewardCellsProblem(gameData, variant._rewards);
                if (problem.empty()) problem = CountsProblem(gameData, {{"_ticketsReward", variant._ticketsReward}});
            }
            if (!problem.empty()) return fmt::format("lap {} station {}: {}", lap, station.stationNum, problem);
        }
    }
    for (const auto* cells : {&_consolationRewardsNoProgress, &_consolationRewardsSomeProgress}) {
        if (std::string problem = RewardCellsProblem(gameData, *cells); !problem.empty())
            return "the consolation: " + problem;
    }
    return TOConfigBase::Problem(gameData);
}

std::vector<Reward> TROConfig::ConsolationRewardsNoProgress() const {
    return GameDataDeserializeHelper::DeserializeToListReward(_consolationRewardsNoProgress);
}

std::vector<Reward> TROConfig::ConsolationRewardsSomeProgress() const {
    return GameDataDeserializeHelper::DeserializeToListReward(_consolationRewardsSomeProgress);
}

void TROStationCollectionStateData::Describe(JsonFields& fields) {
    fields.Add("Rewards", Rewards);
}

// TakeRewardSeconds is stored in the saved record, so IsInExtraTime can answer without the config.
TROStateData::TROStateData(std::string id, ManifestEntry manifest, int takeRewardSeconds)
    : TOStateDataBase(std::move(id), std::move(manifest), 0), TakeRewardSeconds(takeRewardSeconds) {}

void TROStateData::Describe(JsonFields& fields) {
    TOStateDataBase::Describe(fields);
    fields.Add("WelcomeRepeatSceneSeen", WelcomeRepeatSceneSeen);
    fields.Add("Iteration", Iteration);
    fields.Add("LastScoreSeenOnMap", LastScoreSeenOnMap);
    fields.Add("RewardPendingForStation", RewardPendingForStation);
    fields.Add("NextIterationPopupPending", NextIterationPopupPending);
    fields.Add("TrainSceneSeen", TrainSceneSeen);
    fields.Add("Collections", Collections);
    fields.Add("TakeRewardSeconds", TakeRewardSeconds);
}

// The comparison is strict. With expiry at 1000 and TakeRewardSeconds at 100, second 900 is still
// ordinary time and 901 is extra time. The result stays true after the expiry as well.
bool TROStateData::IsInExtraTime() const {
    return TimeHelper::NowTotalSeconds() > GetExpireTime() - TakeRewardSeconds;
}

std::shared_ptr<TROStateData> FindActiveTRO(const OffersState& offers, std::string_view id) {
    return offers.GetActiveOffer<TROStateData>(id);
}

std::vector<std::shared_ptr<TROStateData>> GetActiveTROs(const OffersState& offers) {
    return offers.GetActiveOffers<TROStateData>();
}

namespace TROHelper {

// Gives a running total since the start of the race, not since the start of the lap. If the last
// preset station needs 60 and the deltas are 20 and 50, the first later lap has stations at 80 and
// 110, and the next one at 60 + 50 + 20 = 130 and 160.
int GetTicketsNeededForStation(const TROConfig& config, int iteration, int stationNum) {
    const int presets = PresetCount(config);
    if (iteration < presets) return PresetStation(config, iteration, stationNum).ticketsNeededTotal;
    const auto& deltas = config._defaultIterationTicketsNeededDelta;
    const int end = config._presetIterations.back()._stations.back().ticketsNeededTotal;
    return end + deltas.back() * (iteration - presets) + deltas.at(static_cast<std::size_t>(stationNum));
}

int GetTicketsNeededForLastStation(const TROConfig& config, int iteration) {
    return GetTicketsNeededForStation(config, iteration, GetStationsCount(config, iteration) - 1);
}

// A later lap has as many stations as there are deltas, which can be fewer than in the last preset
// lap. The iteration must not be negative, as the preset lookup is unchecked.
int GetStationsCount(const TROConfig& config, int iteration) {
    if (iteration < PresetCount(config))
        return static_cast<int>(config._presetIterations[static_cast<std::size_t>(iteration)]._stations.size());
    return static_cast<int>(config._defaultIterationTicketsNeededDelta.size());
}

float GetStationProgressBarPosition(const TROConfig& config, int iteration, int stationNum) {
    return PresetStation(config, iteration, stationNum)._positionOnProgressBar;
}

std::vector<StationRewardVariant> GetRewardVariantsForStation(const TROStateData& state, const TROConfig& config,
                                                              int iteration, int stationNum) {
    // This is a copy, so the player's drawn items are added without changing the shared config.
    std::vector<StationRewardVariant> variants = PresetStation(config, iteration, stationNum)._rewardVariants;
    const auto index = static_cast<std::size_t>(stationNum);
    // Collections is indexed by station number alone. A missing list, a list too short or an entry
    // without Rewards leaves the variants as the config gives them. Drawn items go to the standard
    // variant and not to the others.
    if (!variants.empty() && state.Collections && index < state.Collections->size() &&
        (*state.Collections)[index].Rewards)
        variants[STANDARD_STATION_REWARD_VARIANT_IND].CollectionRewards = *(*state.Collections)[index].Rewards;
    return variants;
}

std::vector<Reward> GetRewardsForStation(const TROStateData& state, const TROConfig& config, int iteration,
                                         int stationNum) {
    const auto variants = GetRewardVariantsForStation(state, config, iteration, stationNum);
    return variants.empty() ? std::vector<Reward>{} : variants[STANDARD_STATION_REWARD_VARIANT_IND].GetRewards();
}

// Needs no player state, because drawn collection items do not affect the ticket reward. A station
// without variants gives 0.
int GetTicketsRewardForStation(const TROConfig& config, int iteration, int stationNum) {
    const auto& variants = PresetStation(config, iteration, stationNum)._rewardVariants;
    return variants.empty() ? 0 : variants[STANDARD_STATION_REWARD_VARIANT_IND]._ticketsReward;
}

int GetLastGameTROScore(const Match3::Match3GameStatistics& statistics) {
    return statistics.GameElementStatistics.TicketDestroyed();
}

// A total that exactly meets the last station already belongs to the next lap: if lap 0 ends at
// 60, 59 tickets give lap 0 and 60 give lap 1. The loop ends because the totals rise with each
// lap.
int GetIterationNumForTickets(const TROConfig& config, int tickets) {
    int lap = 0;
    while (tickets >= GetTicketsNeededForLastStation(config, lap)) ++lap;
    return lap;
}

// Take a later lap with stations at 80 and 110, after a lap that ended at 60. With 95 tickets the
// train is between 80 and 110, and the progress is 15 / 30 = 0.5. With 70 it is between 60 and 80,
// and the progress is 10 / 20 = 0.5.
TROWaySegmentData GetWaySegmentDataForTickets(const TROConfig& config, int tickets) {
    TROWaySegmentData segment;
    segment.iterationNum = GetIterationNumForTickets(config, tickets);
    segment.ticketsCollected = tickets;
    const int lap = segment.iterationNum;
    bool found = false;
    // The search runs backwards, so the first station reached is the furthest one. The lap's last
    // station cannot match, since the lap was chosen with its end still ahead, and so station s +
    // 1 exists.
    for (int s = GetStationsCount(config, lap) - 1; s >= 0; --s) {
        if (tickets < GetTicketsNeededForStation(config, lap, s)) continue;
        segment.prevStationConfig = Station(config, lap, s);
        segment.nextStationConfig = Station(config, lap, s + 1);
        found = true;
        break;
    }
    if (!found) {
        // Before the lap's first station the train starts from the end of the previous lap, or
        // from 0 in the first lap. Number -1 marks that this start is not a station of the lap.
        segment.prevStationConfig = Marker(-1, 0, lap == 0 ? 0 : GetTicketsNeededForLastStation(config, lap - 1));
        segment.nextStationConfig = Station(config, lap, 0);
    }
    const float done = static_cast<float>(tickets - segment.prevStationConfig.ticketsNeededTotal);
    // Stays above zero because Problem insists on rising totals, so the division below is defined.
    const float length =
        static_cast<float>(segment.nextStationConfig.ticketsNeededTotal - segment.prevStationConfig.ticketsNeededTotal);
    segment.progressBetweenStationsNormalized = done / length;
    return segment;
}

// The line is the very first station of the race: if it needs 10 tickets, 9 count as no progress
// and 10 as some.
std::vector<Reward> GetConsolationReward(const TROConfig& config, int tickets) {
    return tickets < GetTicketsNeededForStation(config, 0, 0) ? config.ConsolationRewardsNoProgress()
                                                              : config.ConsolationRewardsSomeProgress();
}

// Works from the score last seen on the map, not from the current one. With stations at 10 and 30,
// a seen score of 5 and a Score of 35, station 0 becomes pending; station 1 follows once
// LastScoreSeenOnMap has reached 10. When the next station is not reached, the old pending value
// stays, so clearing it is up to the caller.
void UpdatePendingStation(TROStateData& state, const TROConfig& config) {
    const TROWaySegmentData seen = GetWaySegmentDataForTickets(config, state.LastScoreSeenOnMap);
    if (state.Score >= seen.nextStationConfig.ticketsNeededTotal)
        state.RewardPendingForStation = seen.nextStationConfig.stationNum;
}

}  // namespace TROHelper

}  // namespace Kavro

// A battle-pass season as its bundle's "config" describes it: the reward levels of the free and gold rows, the task
// pools of each cohort of players, the gold-pass sale windows and the length of the results period.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/Requirements.h"
#include "gamedata/Reward.h"
#include "offers/OfferConfigs.h"
#include "platform/base/Enum.h"

namespace Kavro {

class JsonFields;

KAVRO_ENUM(BPTaskGroup, Match3, Level, Event)

// clang-format off
KAVRO_ENUM(BPTaskType, color_red, color_green, color_blue, color_yellow, color_orange, color_emerald, color_pink,
           turn_remains, material, level, level_house, level_hard, level_lantern, marathon_stages, propellers, caskets,
           caskets_gold, caskets_silver, caskets_bronze, tournament_personal, event, tickets, prize_piece, puzzle_piece,
           blockers, level_3_attempts, boosters, boosters_start, boosters_blast, boosters_star, boosters_lightning,
           cryptex, level_streak, cryptex_stage, all_daily, destroy_by_lightning, se_staged_prize,
           tournament_personal_1, tournament_personal_2, tournament_personal_3, complete_with_turns, complete_with_pet,
           bonuses_per_turn, to_league_prize, typed_collection_elements, season_collection_elements, strongbox)
// clang-format on

/// Seconds from the season's start; both ends are inside.
struct BPTimeInterval {
    void Describe(JsonFields& fields);
    bool Contains(std::int64_t time) const { return Since <= time && time <= Till; }

    int Since = 0;
    int Till = 0;
};

class BPTask {
public:
    virtual ~BPTask() = default;
    virtual void Describe(JsonFields& fields);

    BPTaskGroup Group() const { return GroupOf(Type); }
    static BPTaskGroup GroupOf(BPTaskType type);
    /// The key of the task in the older saved layout: type, group, count, score and parameters.
    std::string Uid() const;
    /// The parameter read as a list of names, such as the offers that the task counts in: split at commas, each
    /// trimmed.
    std::vector<std::string> ParameterList() const;

    BPTaskType Type = BPTaskType::color_red;
    int Count = 0;
    int Score = 0;
    std::optional<std::string> Parameters;
};

class BPWeeklyTask : public BPTask {
public:
    void Describe(JsonFields& fields) override;

    int Week = 0;
    std::vector<BPTimeInterval> Schedule;
};

class BPCohort {
public:
    void Describe(JsonFields& fields);

    int AverageWinsRequirement = 0;
    std::vector<BPTask> DailyTasks;
    std::vector<BPWeeklyTask> WeeklyTasks;
};

/// One level of one row.
class BPRewards {
public:
    void Describe(JsonFields& fields);

    const std::string& Id() const { return _id; }
    /// Parsed again on every call.
    std::vector<Reward> Rewards() const;

    std::string _id;
    std::vector<std::string> _rewards;
};

class BPConfig : public OfferConfig {
public:
    // The products of the gold pass, at its full price and on sale.
    static constexpr const char* GoldPassProduct = "bp_goldpass_5";
    static constexpr const char* GoldPassSaleProduct = "bp_goldpass_discount";

    void Describe(JsonFields& fields) override;
    /// Levels out of order or none of them, a reward id used twice, a task of a type that no model counts, or a
    /// product of the gold pass that the design data lacks.
    std::string Problem(const GameData& gameData) const override;

    int MaxScore() const { return _rewardsScore.empty() ? 0 : _rewardsScore.back(); }
    const std::vector<int>& RewardsScore() const { return _rewardsScore; }
    int TakeRewardSeconds() const { return _takeRewardSeconds; }
    std::vector<RequirementBase> Requirements() const;
    bool HasSeasonalCollection() const;
    const std::string& SeasonalCollection() const { return _seasonalCollection; }
    const std::string& PremiumAirshipId() const { return _premiumAirshipId; }

    int Cohorts() const { return static_cast<int>(_cohorts.size()); }
    int GetCohort(float averageWins) const;
    int GetCohortAverageWinsRequirement(int cohort) const;
    std::vector<BPTask> GetDailyTasks(int cohort) const;
    std::vector<BPWeeklyTask> GetWeeklyTasks(int cohort) const;

    /// The level of that row, when it has an id and at least one reward.
    const BPRewards* GetRewards(int index) const;
    const BPRewards* GetGoldRewards(int index) const;
    /// The gold row first.
    const BPRewards* GetRewards(std::string_view id) const;

    bool IsDiscountActive(std::int64_t timeFromStart) const;
    std::int64_t DiscountTimeLeft(std::int64_t timeFromStart) const;
    std::vector<BPTimeInterval> GetFutureDiscounts(std::int64_t timeFromStart) const;

    int _takeRewardSeconds = 0;
    std::vector<std::string> _requirements;
    std::vector<int> _rewardsScore;
    std::vector<BPRewards> _rewards;
    std::vector<BPRewards> _goldRewards;
    std::vector<BPCohort> _cohorts;
    std::vector<BPTimeInterval> _discounts;
    std::string _seasonalCollection;
    std::string _premiumAirshipId;
};

}  // namespace Kavro

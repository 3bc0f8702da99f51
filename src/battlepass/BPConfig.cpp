/*
 * Describes a battle-pass season's config field by field, checks it for mistakes and answers
 * questions about its levels, tasks and sales. The Describe methods nest: the season lists its
 * rows, cohorts and sale windows, and a cohort lists its tasks. Problem tests the rules that the
 * lookups lean on, such as reward ids being unique across both rows and cohorts being ordered by
 * wins. The lookups are const and keep no state; an index or id that matches nothing yields null,
 * zero or an empty list rather than an error. Sale times are counted in seconds from the season's
 * start, so the caller converts its clock first.
 */
#include "battlepass/BPConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "battlepass/tasks/BPTaskFactory.h"
#include "core/json/JsonFields.h"
#include "core/utils/Strings.h"
#include "gamedata/GameData.h"
#include "gamedata/TextCells.h"

namespace Kavro {

namespace {

// Null covers both an index outside the row and a level left blank, so a row may have gaps without
// shifting the levels after them. The reward cells are parsed here just to see whether they yield
// anything.
const BPRewards* LevelOf(const std::vector<BPRewards>& row, int index) {
    if (index < 0 || index >= static_cast<int>(row.size())) return nullptr;
    const BPRewards& level = row[static_cast<std::size_t>(index)];
    return level.Id().empty() || level.Rewards().empty() ? nullptr : &level;
}

}  // namespace

void BPTimeInterval::Describe(JsonFields& fields) {
    fields.Add("Since", Since);
    fields.Add("Till", Till);
}

void BPTask::Describe(JsonFields& fields) {
    // Written in numeric form, so the data depends on the enumerators keeping their values.
    fields.Add("Type", Type, JsonForm::Number);
    fields.Add("Count", Count);
    fields.Add("Score", Score);
    fields.Add("Parameters", Parameters);
}

BPTaskGroup BPTask::GroupOf(BPTaskType type) {
    using enum BPTaskType;
    switch (type) {
        case color_red:
        case color_green:
        case color_blue:
        case color_yellow:
        case color_orange:
        case color_emerald:
        case color_pink:
        case blockers:
        case boosters:
        case boosters_start:
        case boosters_blast:
        case boosters_star:
        case boosters_lightning:
        case destroy_by_lightning:
        case complete_with_turns:
        case complete_with_pet:
        case bonuses_per_turn: return BPTaskGroup::Match3;
        case turn_remains:
        case material:
        case level:
        case level_house:
        case level_hard:
        case prize_piece:
        case puzzle_piece:
        case level_3_attempts:
        case level_streak:
        case all_daily:
        case typed_collection_elements:
        case season_collection_elements: return BPTaskGroup::Level;
        // A type not listed above lands in Event without any warning, so a new match or level type
        // has to be added to its list.
        default: return BPTaskGroup::Event;
    }
}

std::string BPTask::Uid() const {
    // A red task with count 20, score 5 and no parameters gives "color_red_Match3_20_5_", with the
    // last underscore kept. Since this is a saved key, renaming a type or moving it to another
    // group changes the key of existing tasks.
    return fmt::format("{}_{}_{}_{}_{}", EnumName(Type), EnumName(Group()), Count, Score, Parameters.value_or(""));
}

std::vector<std::string> BPTask::ParameterList() const {
    std::vector<std::string> names;
    for (const std::string& name : Strings::Split(Parameters.value_or(""), ","))
        names.emplace_back(Strings::Trim(name));
    return names;
}

void BPWeeklyTask::Describe(JsonFields& fields) {
    BPTask::Describe(fields);
    fields.Add("Week", Week);
    fields.Add("Schedule", Schedule, JsonForm::Array);
}

void BPCohort::Describe(JsonFields& fields) {
    fields.Add("AverageWinsRequirement", AverageWinsRequirement);
    fields.Add("DailyTasks", DailyTasks, JsonForm::Array);
    fields.Add("WeeklyTasks", WeeklyTasks, JsonForm::Array);
}

void BPRewards::Describe(JsonFields& fields) {
    fields.Add("_id", _id);
    fields.Add("_rewards", _rewards, JsonForm::Array);
}

std::vector<Reward> BPRewards::Rewards() const {
    return GameDataDeserializeHelper::DeserializeToListReward(_rewards);
}

void BPConfig::Describe(JsonFields& fields) {
    OfferConfig::Describe(fields);
    fields.Add("_takeRewardSeconds", _takeRewardSeconds);
    fields.Add("_requirements", _requirements, JsonForm::Array);
    fields.Add("_rewardsScore", _rewardsScore, JsonForm::Array);
    fields.Add("_rewards", _rewards, JsonForm::Array);
    fields.Add("_goldRewards", _goldRewards, JsonForm::Array);
    fields.Add("_cohorts", _cohorts, JsonForm::Array);
    fields.Add("_discounts", _discounts, JsonForm::Array);
    fields.Add("_seasonalCollection", _seasonalCollection);
    fields.Add("_premiumAirshipId", _premiumAirshipId);
}

// Returns the first mistake found, or an empty string when there is none.
std::string BPConfig::Problem(const GameData& gameData) const {
    if (_rewardsScore.empty()) return "the season has no levels";
    for (std::size_t i = 1; i < _rewardsScore.size(); ++i) {
        // Scores must rise strictly: 10, 20, 20 is refused at index 2.
        if (_rewardsScore[i] <= _rewardsScore[i - 1])
            return fmt::format("the level {} needs {} points, no more than the level before it", i, _rewardsScore[i]);
    }
    std::set<std::string> ids;
    for (const auto* row : {&_goldRewards, &_rewards}) {
        for (const BPRewards& level : *row) {
            // One set serves both rows, because a reward is later looked up by id alone. Blank ids
            // are exempt, as they mark gaps.
            if (!level._id.empty() && !ids.insert(level._id).second)
                return "the reward id " + level._id + " is used twice";
            if (std::string problem = RewardCellsProblem(gameData, level._rewards); !problem.empty())
                return fmt::format("a reward of {}: {}", level._id, problem);
        }
    }
    for (std::size_t c = 1; c < _cohorts.size(); ++c) {
        // Equal requirements pass; GetCohort then picks the later cohort.
        if (_cohorts[c].AverageWinsRequirement < _cohorts[c - 1].AverageWinsRequirement)
            return fmt::format("the cohort {} asks for fewer wins than the one before it", c);
    }
    for (const BPCohort& cohort : _cohorts) {
        const auto known = [](const BPTask& task) { return BPTaskFactory::HasType(task.Type); };
        for (const BPTask& task : cohort.DailyTasks) {
            if (!known(task)) return "no task of the type " + std::string(EnumName(task.Type)) + " is built";
        }
        for (const BPTask& task : cohort.WeeklyTasks) {
            if (!known(task)) return "no task of the type " + std::string(EnumName(task.Type)) + " is built";
        }
    }
    for (const char* product : {GoldPassProduct, GoldPassSaleProduct}) {
        if (!gameData.Templates().InAppProductExists(product)) return std::string("unknown product ") + product;
    }
    return {};
}

std::vector<RequirementBase> BPConfig::Requirements() const {
    return GameDataDeserializeHelper::DeserializeToListRequirements(_requirements);
}

bool BPConfig::HasSeasonalCollection() const {
    // A cell of spaces counts as no collection. The unsigned char matters, since isspace is
    // undefined for negative values.
    return std::ranges::any_of(_seasonalCollection, [](unsigned char c) { return !std::isspace(c); });
}

int BPConfig::GetCohort(float averageWins) const {
    int cohort = 0;
    for (std::size_t i = 0; i < _cohorts.size(); ++i) {
        // The last cohort whose requirement is met wins: with requirements 0, 5 and 10, an average
        // of 7 gives cohort 1. A player below every requirement still gets cohort 0.
        if (static_cast<float>(_cohorts[i].AverageWinsRequirement) <= averageWins) cohort = static_cast<int>(i);
    }
    return cohort;
}

int BPConfig::GetCohortAverageWinsRequirement(int cohort) const {
    if (cohort < 0 || cohort >= Cohorts()) return 0;
    return _cohorts[static_cast<std::size_t>(cohort)].AverageWinsRequirement;
}

std::vector<BPTask> BPConfig::GetDailyTasks(int cohort) const {
    if (cohort < 0 || cohort >= Cohorts()) return {};
    return _cohorts[static_cast<std::size_t>(cohort)].DailyTasks;
}

std::vector<BPWeeklyTask> BPConfig::GetWeeklyTasks(int cohort) const {
    if (cohort < 0 || cohort >= Cohorts()) return {};
    return _cohorts[static_cast<std::size_t>(cohort)].WeeklyTasks;
}

const BPRewards* BPConfig::GetRewards(int index) const {
    return LevelOf(_rewards, index);
}

const BPRewards* BPConfig::GetGoldRewards(int index) const {
    return LevelOf(_goldRewards, index);
}

// Unlike the lookups by index, this does not test that the level has rewards. The pointer leads
// into this config's own rows, so it must not outlive them.
const BPRewards* BPConfig::GetRewards(std::string_view id) const {
    for (const auto* row : {&_goldRewards, &_rewards}) {
        const auto found = std::ranges::find(*row, id, &BPRewards::_id);
        if (found != row->end()) return &*found;
    }
    return nullptr;
}

bool BPConfig::IsDiscountActive(std::int64_t timeFromStart) const {
    return std::ranges::any_of(_discounts,
                               [&](const BPTimeInterval& window) { return window.Contains(timeFromStart); });
}

std::int64_t BPConfig::DiscountTimeLeft(std::int64_t timeFromStart) const {
    for (const BPTimeInterval& window : _discounts) {
        // For a window from 100 to 200, time 150 leaves 50. At 200 the result is 0 while
        // IsDiscountActive is still true, so zero alone does not mean that no sale is on. Where
        // windows overlap, the first listed decides.
        if (window.Contains(timeFromStart)) return window.Till - timeFromStart;
    }
    return 0;
}

std::vector<BPTimeInterval> BPConfig::GetFutureDiscounts(std::int64_t timeFromStart) const {
    std::vector<BPTimeInterval> future;
    for (const BPTimeInterval& window : _discounts) {
        // A window that starts exactly now is already active, so it is left out. The result keeps
        // the config's order.
        if (window.Since > timeFromStart) future.push_back(window);
    }
    return future;
}

}  // namespace Kavro

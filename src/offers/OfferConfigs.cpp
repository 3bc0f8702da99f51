/*
 * Reads the offer fields of a configuration and checks the rewards and counts it carries. Both
 * checks measure values against ReplyBounds built for the current time, stop at the first one
 * refused and return its reason; an empty text means that all passed.
 */
#include "offers/OfferConfigs.h"

#include <fmt/format.h>

#include "core/json/JsonFields.h"
#include "core/time/TimeHelper.h"
#include "gamedata/TextCells.h"
#include "progress/checks/ReplyBounds.h"

namespace Kavro {

void BaseConfig::Describe(JsonFields&) {}

std::string BaseConfig::Problem(const GameData&) const {
    return {};
}

void OfferConfig::Describe(JsonFields& fields) {
    BaseConfig::Describe(fields);
    fields.Add("AutoOpenOnActive", AutoOpenOnActive);
    fields.Add("CompleteOnSuccess", CompleteOnSuccess);
    fields.Add("LastChanceMode", LastChanceMode);
}

std::string RewardCellsProblem(const GameData& gameData, const std::vector<std::string>& cells) {
    ReplyBounds bounds(gameData, TimeHelper::NowTotalSeconds());
    for (const std::string& cell : cells) {
        Reward reward;
        // A cell that can't be parsed throws; catching it here turns it into a reason that quotes
        // the cell, so the caller gets text and no exception.
        try {
            reward = Reward::FromCell(cell);
        } catch (const std::exception& error) {
            return fmt::format("the reward \"{}\" can't be read: {}", cell, error.what());
        }
        if (!bounds.GrantedReward(reward)) return fmt::format("the reward \"{}\": {}", cell, bounds.Reason());
    }
    return {};
}

std::string CountsProblem(const GameData& gameData,
                          std::initializer_list<std::pair<std::string_view, std::int64_t>> counts) {
    ReplyBounds bounds(gameData, TimeHelper::NowTotalSeconds());
    for (const auto& [what, count] : counts) {
        // With rubies 5 and tickets -1, the first passes and the reason returned is the one for
        // tickets.
        if (!bounds.Count(what, count)) return bounds.Reason();
    }
    return {};
}

std::vector<Reward> OfferReward::GetRewards() const {
    return GameDataDeserializeHelper::DeserializeToListReward(_rewards);
}

void OfferReward::Describe(JsonFields& fields) {
    fields.Add("_rewards", _rewards);
}

}  // namespace Kavro

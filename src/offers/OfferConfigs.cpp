#include "offers/OfferConfigs.h"

#include "core/json/JsonFields.h"
#include "gamedata/TextCells.h"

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

std::vector<Reward> OfferReward::GetRewards() const {
    return GameDataDeserializeHelper::DeserializeToListReward(_rewards);
}

void OfferReward::Describe(JsonFields& fields) {
    fields.Add("_rewards", _rewards);
}

}  // namespace Kavro

// Grants that the save service keeps for a player ("charges"), such as what support gives: the two requests that fetch
// them and report them given, and how their consumables become rewards.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gamedata/Reward.h"
#include "platform/base/Callback.h"

namespace Kavro {

class GameData;
class JsonFields;

struct ChargeResponceConsumableData {
    void Describe(JsonFields& fields);

    std::string ItemId;
    int Value = 0;
    Kavro::RewardType RewardType = RewardType::Item;
};

// One charge as the service sends it.
struct ChargeResponceData {
    void Describe(JsonFields& fields);

    std::string ChargeId;
    std::string UserId;
    std::vector<ChargeResponceConsumableData> Consumables;
    std::string ChargedDate;
    // Empty while the service has not marked it discharged.
    std::string DischargedDate;
};

namespace ChargeHelper {

// At most one request of each kind is under way: a call while one runs answers false and sends nothing.
bool GetCharges(const std::string& userId, Callback<std::vector<ChargeResponceData>> onSuccess, Callback<> onFail);
// False also for an empty list. The reply is the ids that the service has now marked.
bool DischargeCharges(const std::vector<std::string>& ids, Callback<std::vector<std::string>> onSuccess,
                      Callback<> onFail);

// What the fetch reply holds; "null" and nothing are an empty list, and so is a reply that can't be read.
std::vector<ChargeResponceData> ReadCharges(const std::string& reply);
// The ids of a discharge reply, separated by ",".
std::vector<std::string> ReadDischargedIds(const std::string& reply);

// A consumable naming an item that the design data lacks is dropped.
std::vector<Reward> ConsumablesToRewards(std::span<const ChargeResponceConsumableData> consumables,
                                         const GameData& gameData);
std::optional<Reward> ConsumableToReward(const ChargeResponceConsumableData& consumable, const GameData& gameData);

}  // namespace ChargeHelper
}  // namespace Kavro

// What consumables are worth, for analytics: a fixed price in rubies from the shop's offers, and a running average of
// the dollars that this player has paid for each.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "gamedata/GameEnums.h"
#include "gamedata/Reward.h"

namespace Kavro {

class GameData;
class PlayerProgress;

namespace OrangeHelper {

// The price of one unit of what the offer sells.
float GetPriceInRubies(const GameData& gameData, std::string_view shopOfferId);
float TrickPriceInRubies(const GameData& gameData, TrickId trickId);
float BoosterPriceInRubies(const GameData& gameData, BoosterId boosterId);
// By the first offer of lives.
float LifePriceInRubies(const GameData& gameData);
constexpr float RubyPriceInRubies() {
    return 1;
}

// 0 for an item that has no price.
float GetItemPriceInRubies(const GameData& gameData, std::string_view itemId);
float GetItemPriceInUsd(const GameData& gameData, const PlayerProgress& progress, std::string_view itemId);

// The id under which a reward is valued; empty for the types that are not.
std::string GetRewardId(const Reward& reward);

// Call these two before the rewards are applied. Each reward takes the share of the price that its ruby value has.
void ItemsPurchased(const GameData& gameData, PlayerProgress& progress, float usdPrice,
                    std::span<const Reward> rewards);
void ItemsPurchased(const GameData& gameData, PlayerProgress& progress, std::string_view itemId, int count,
                    std::span<const Reward> rewards);
// And this one after.
void ItemReceivedForFree(const GameData& gameData, PlayerProgress& progress, const Reward& reward);

}  // namespace OrangeHelper
}  // namespace Kavro

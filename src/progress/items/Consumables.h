// The items behind boosters, tricks and mates, and the prices of what can be bought during a level.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/utils/OrderedMap.h"
#include "gamedata/GameEnums.h"
#include "gamedata/Reward.h"

namespace Kavro {

class GameData;
class PlayerProgress;

namespace BoosterHelper {

/// One of each booster's item. A booster without a template costs nothing.
OrderedMap<std::string, int> GetBoostersPrice(const GameData& gameData, std::span<const BoosterId> boosters);

}  // namespace BoosterHelper

namespace TrickHelper {

std::string GetTrickItemId(TrickId trickId);
/// Whether the trick has been unlocked for good, whatever level the player is at.
bool IsTrickUnlock(const PlayerProgress& progress, TrickId trickId);

}  // namespace TrickHelper

namespace MateHelper {

bool IsMate(std::string_view itemId);

}  // namespace MateHelper

/// Each purchase of the same kind within one level costs half as much again.
namespace PriceHelper {

Price GetBuyExtraTurnsPrice(const GameData& gameData, int continuedTimes);
Price GetBuyExtraBombTicksPrice(const GameData& gameData, int continuedTimes);

}  // namespace PriceHelper

}  // namespace Kavro

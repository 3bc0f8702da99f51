/*
 * Ties tricks, boosters and mates to the item ids under which counts and unlock flags are kept,
 * and works out what extra turns and extra bomb ticks cost during a level. Both prices share one
 * growth formula and differ only in the game setting that supplies the base. Nothing here changes
 * the progress.
 */
#include "progress/items/Consumables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/Constants.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"

namespace Kavro {

namespace {

Price GrowingPrice(const GameData& gameData, GameSettingId setting, int continuedTimes) {
    const Price base = CommonUtils::GetPrice(gameData.Templates().GetGameSetting(setting));
    // The growth always starts from the base and is floored once, so that rounding doesn't pile
    // up: a base of 9 costs 9, 13, 20 and then 30 for continuedTimes 0 to 3.
    const double count = std::floor(std::pow(1.5, continuedTimes) * base.Count);
    // Capped while still a double, since converting one beyond the range of int is undefined
    // behaviour.
    return {base.ItemId, static_cast<int>(std::min<double>(count, std::numeric_limits<int>::max()))};
}

}  // namespace

OrderedMap<std::string, int> BoosterHelper::GetBoostersPrice(const GameData& gameData,
                                                             std::span<const BoosterId> boosters) {
    OrderedMap<std::string, int> price;
    for (const BoosterId id : boosters) {
        // Assigned rather than added, so a booster listed twice still costs one item.
        if (const BoosterTemplate* booster = gameData.Templates().GetBoosterTemplate(id)) price[booster->ItemId] = 1;
    }
    return price;
}

std::string TrickHelper::GetTrickItemId(TrickId trickId) {
    switch (trickId) {
        case TrickId::trickHummer: return Constants::TrickHummerItemId;
        case TrickId::trickBomb: return Constants::TrickBombItemId;
        case TrickId::trickColor: return Constants::TrickColorItemId;
        case TrickId::trickGlove: return Constants::TrickGloveItemId;
    }
    throw std::out_of_range("Unknown trick: " + EnumName(trickId));
}

bool TrickHelper::IsTrickUnlock(const PlayerProgress& progress, TrickId trickId) {
    return progress.BonusesState.IsUnlocked(GetTrickItemId(trickId));
}

bool MateHelper::IsMate(std::string_view itemId) {
    return itemId == Constants::MateCatItemId || itemId == Constants::MateDogItemId ||
           itemId == Constants::MateParrotItemId || itemId == Constants::MateMonkeyItemId;
}

Price PriceHelper::GetBuyExtraTurnsPrice(const GameData& gameData, int continuedTimes) {
    return GrowingPrice(gameData, GameSettingId::ExtraTurnsInMatch3Price, continuedTimes);
}

Price PriceHelper::GetBuyExtraBombTicksPrice(const GameData& gameData, int continuedTimes) {
    return GrowingPrice(gameData, GameSettingId::ExtraBombTicksPrice, continuedTimes);
}

}  // namespace Kavro

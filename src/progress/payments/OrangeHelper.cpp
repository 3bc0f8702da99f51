/*
 * Values items in rubies through the shop offers that sell them, and uses those values to split a
 * payment among the rewards it bought. Each split updates the player's average dollar price per
 * item, weighted by the units already held. Spending an item and receiving a gift both end in the
 * same split, with a converted price and with zero.
 */
#include "progress/payments/OrangeHelper.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "core/Constants.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"

namespace Kavro::OrangeHelper {
namespace {

// Nothing for an item that is not valued at all.
std::optional<float> FindPriceInRubies(const GameData& gameData, std::string_view itemId) {
    using namespace Constants;

    // A ruby is the unit itself, so it needs no shop offer; the other items go through their
    // template's offer or, for lives, a search by type.
    if (itemId == RubyItemId) return RubyPriceInRubies();
    if (itemId == PayLifeItemId) return LifePriceInRubies(gameData);
    if (itemId == TrickHummerItemId) return TrickPriceInRubies(gameData, TrickId::trickHummer);
    if (itemId == TrickBombItemId) return TrickPriceInRubies(gameData, TrickId::trickBomb);
    if (itemId == TrickColorItemId) return TrickPriceInRubies(gameData, TrickId::trickColor);
    if (itemId == TrickGloveItemId) return TrickPriceInRubies(gameData, TrickId::trickGlove);
    if (itemId == BoosterBlastItemId) return BoosterPriceInRubies(gameData, BoosterId::BLAST);
    if (itemId == BoosterStarItemId) return BoosterPriceInRubies(gameData, BoosterId::STAR);
    if (itemId == BoosterLightningItemId) return BoosterPriceInRubies(gameData, BoosterId::LIGHTNING);
    return std::nullopt;
}

float RubyPriceInUsd(const PlayerProgress& progress) {
    return progress.OrangesState.GetUsdPrice(Constants::RubyItemId);
}

}  // namespace

// Only the first reward counts, and an offer without rewards throws from at(). The casts keep the
// fraction: 10 rubies for 4 units give 2.5 each, not 2.
float GetPriceInRubies(const GameData& gameData, std::string_view shopOfferId) {
    const ShopOfferTemplate& offer = gameData.Templates().GetShopOfferTemplate(shopOfferId);
    return static_cast<float>(offer.Price.Count) / static_cast<float>(offer.Rewards.at(0).Count);
}

float TrickPriceInRubies(const GameData& gameData, TrickId trickId) {
    return GetPriceInRubies(gameData, gameData.Templates().GetTrickTemplate(trickId).ShopOfferId);
}

float BoosterPriceInRubies(const GameData& gameData, BoosterId boosterId) {
    const BoosterTemplate* booster = gameData.Templates().GetBoosterTemplate(boosterId);
    if (!booster) throw std::out_of_range("No price for the booster " + EnumName(boosterId));
    return GetPriceInRubies(gameData, booster->ShopOffer);
}

float LifePriceInRubies(const GameData& gameData) {
    const auto& offers = gameData.Templates().GetAllShopOffers();
    const auto offer = std::ranges::find(offers, ShopOfferType::Lives, &ShopOfferTemplate::Type);
    if (offer == offers.end()) throw std::out_of_range("No shop offer sells lives");
    return GetPriceInRubies(gameData, offer->Id);
}

float GetItemPriceInRubies(const GameData& gameData, std::string_view itemId) {
    // Merges "not valued" into 0, which suits sums; ItemsPurchased() asks FindPriceInRubies()
    // where it must tell the two apart.
    return FindPriceInRubies(gameData, itemId).value_or(0);
}

float GetItemPriceInUsd(const GameData& gameData, const PlayerProgress& progress, std::string_view itemId) {
    return GetItemPriceInRubies(gameData, itemId) * RubyPriceInUsd(progress);
}

std::string GetRewardId(const Reward& reward) {
    // Lives are not items, so they borrow the id under which FindPriceInRubies() knows them.
    if (reward.Type == RewardType::Item) return reward.Id;
    return reward.Type == RewardType::Life ? Constants::PayLifeItemId : "";
}

// Suppose 10 dollars buy 100 rubies and 2 boosters worth 50 rubies each. The ruby value is 200, so
// a booster's share is 50 * 10 / 200 = 2.5 dollars. With 3 boosters held at an average of 1, the
// new average is (3 + 5) / 5 = 1.6.
void ItemsPurchased(const GameData& gameData, PlayerProgress& progress, float usdPrice,
                    std::span<const Reward> rewards) {
    float rubyValue = 0;
    for (const Reward& reward : rewards)
        rubyValue += GetItemPriceInRubies(gameData, GetRewardId(reward)) * reward.Count;
    // With nothing valued among the rewards there is no way to split the price, and the division
    // below would be by zero.
    if (rubyValue == 0) return;

    for (const Reward& reward : rewards) {
        const std::string id = GetRewardId(reward);
        const std::optional<float> price = FindPriceInRubies(gameData, id);
        // Skipped before ItemPrices is touched, so that unvalued rewards leave no entry there.
        if (!price) continue;

        // This is the weight of the old average. It must not yet include the reward, or the new
        // units would count twice.
        const int held = reward.Type == RewardType::Life ? progress.OrangesState.PayLivesCount
                                                         : progress.Items.GetFiniteItemCount(id);
        const float total = static_cast<float>(held) + static_cast<float>(reward.Count);
        float& average = progress.OrangesState.ItemPrices[id];
        // A server grant may carry any count, and an average that is no number would stay in the save for good.
        if (total > 0) average = (average * held + *price * usdPrice / rubyValue * reward.Count) / total;
    }
}

// Turns the spent items into dollars first: 30 rubies at 0.05 dollars each make a price of 1.5.
// Paying with an item that has no price leaves the averages alone.
void ItemsPurchased(const GameData& gameData, PlayerProgress& progress, std::string_view itemId, int count,
                    std::span<const Reward> rewards) {
    if (const auto price = FindPriceInRubies(gameData, itemId)) {
        ItemsPurchased(gameData, progress, *price * count * RubyPriceInUsd(progress), rewards);
    }
}

void ItemReceivedForFree(const GameData& gameData, PlayerProgress& progress, const Reward& reward) {
    // A zero price adds units but no dollars, which dilutes the average: where 4 units are counted
    // as held at 2 dollars, one more gives 8 / 5 = 1.6.
    ItemsPurchased(gameData, progress, 0.0f, {&reward, 1});
}

}  // namespace Kavro::OrangeHelper

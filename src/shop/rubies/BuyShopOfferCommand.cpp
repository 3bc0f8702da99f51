/*
 * Charges a shop offer's price and grants its rewards, and works out the discount a player may be
 * offered beforehand. The discounted price comes back to the command through its constructor, and
 * the check and the payment both take it from PriceOf, so they agree on the amount.
 */
#include "shop/rubies/BuyShopOfferCommand.h"

#include "core/Constants.h"
#include "core/random/RandomUtils.h"
#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/items/RewardHelper.h"
#include "progress/payments/OrangeHelper.h"

namespace Kavro {

Price BuyShopOfferCommand::PriceOf(const ShopOfferTemplate& offer) const {
    // A discount replaces the count and keeps the currency. With a full price of 90, a discount of
    // 55 charges 55, and NO_DISCOUNT charges 90.
    return {offer.Price.ItemId, _discountPrice != DiscountHelper::NO_DISCOUNT ? _discountPrice : offer.Price.Count};
}

Preconditions BuyShopOfferCommand::GetPreconditionFuncs(const CommandContext& context) const {
    const ShopOfferTemplate& offer = context.GameData.Templates().GetShopOfferTemplate(_offerId);
    return {Expect(RequirementChecks::CheckEnoughItems, context.Progress, PriceOf(offer).ToDictionary())};
}

void BuyShopOfferCommand::Execute(const CommandContext& context) const {
    const ShopOfferTemplate& offer = context.GameData.Templates().GetShopOfferTemplate(_offerId);
    const Price price = PriceOf(offer);
    OrangeHelper::ItemsPurchased(context.GameData, context.Progress, price.ItemId, price.Count, offer.Rewards);

    // One payload ties the payment to what it bought.
    ItemChangeReason reason = ItemChangeReason::WithSource(ItemChangeReasonType::Purchase, _spentFor);
    // Paying is a reward with a negative count: a price of 55 is applied as -55.
    RewardHelper::ApplyReward(context.Progress, context.GameData, {RewardType::Item, price.ItemId, -price.Count},
                              reason);
    reason.Source = _purchaseReason;
    RewardHelper::ApplyRewards(context.Progress, context.GameData, offer.Rewards, reason);
}

int DiscountHelper::DefineDiscountPrice(PurchaseUILocation purchaseUILocation, const Price& basePrice,
                                        const GameData& gameData, const PlayerProgress& playerProgress) {
    using namespace RequirementChecks;
    constexpr auto Ok = RequirementCheckResult::Ok;

    if (!gameData.Templates().IsGameFeatureAvailable(GameFeatures::NotPayerDiscount)) return NO_DISCOUNT;
    const DiscountTemplate& discount = gameData.Templates().GetDiscountTemplate(purchaseUILocation);

    // Only a player who is short of the full price gets past this line.
    if (CheckEnoughItems(playerProgress, basePrice.ToDictionary()) == Ok) return NO_DISCOUNT;
    if (CheckRequirements(playerProgress, discount.Requirements) != Ok) return NO_DISCOUNT;

    HashRandom random(static_cast<std::uint32_t>(TimeHelper::NowTotalSeconds()));
    // The probability is in percent: 25 becomes 0.25.
    if (!RandomUtils::GetBoolRandom(random, static_cast<float>(discount.Probability) * 0.01f)) return NO_DISCOUNT;

    // A price below zero would pay the player, and one above the full price is no discount.
    const int price = playerProgress.Items.GetItemCount(Constants::RubyItemId) + discount.DiscountShift;
    // With 60 rubies and a full price of 90, a shift of -5 offers 55, while a shift of 35 gives 95
    // and so no discount.
    return price > 0 && price < basePrice.Count ? price : NO_DISCOUNT;
}

}  // namespace Kavro

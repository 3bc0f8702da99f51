/*
 * Checks and takes the payment for extra turns or extra bomb ticks. Each command hands the same
 * continue count and discount to its precondition, and Execute then charges through Pay, which
 * does not look at the balance itself.
 */
#include "match3/screens/defeat/ContinueCommands.h"

#include "progress/checks/RequirementChecks.h"
#include "progress/items/Consumables.h"
#include "progress/items/RewardHelper.h"

namespace Kavro {
namespace {

// Paying is a reward with a negative count. The discount replaces the price and is not subtracted
// from it: a price of 10 with a discount price of 7 takes 7, and with 0 it takes 10. The item is
// the regular price's in both cases.
void Pay(const CommandContext& context, const Price& price, int discountPrice, ItemChangeReasonType reason) {
    const Reward payment(RewardType::Item, price.ItemId, -(discountPrice != 0 ? discountPrice : price.Count));
    RewardHelper::ApplyReward(context.Progress, context.GameData, payment, reason);
}

}  // namespace

Preconditions BuyExtraTurnsCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Expect(RequirementChecks::CheckEnoughItemsToBuyExtraTurns, context.GameData, context.Progress,
                   _continuedTimes, _discountPrice)};
}

void BuyExtraTurnsCommand::Execute(const CommandContext& context) const {
    Pay(context, PriceHelper::GetBuyExtraTurnsPrice(context.GameData, _continuedTimes), _discountPrice,
        ItemChangeReasonType::ExtraTurns);
}

Preconditions BuyExtraBombTicksCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Expect(RequirementChecks::CheckEnoughItemsToBuyExtraBombTicks, context.GameData, context.Progress,
                   _continuedTimes, _discountPrice)};
}

void BuyExtraBombTicksCommand::Execute(const CommandContext& context) const {
    Pay(context, PriceHelper::GetBuyExtraBombTicksPrice(context.GameData, _continuedTimes), _discountPrice,
        ItemChangeReasonType::BombTicks);
}

}  // namespace Kavro

/*
 * Carries a purchase through the player's progress in steps that share their state by product id.
 * The click may store a rewards override and a referrer and opens a pay log; completion reads
 * them, gives the rewards and closes the log, while failure clears all three.
 * InitiateInAppPurchaseCommand copies override and referrer into its log, so they have to be
 * stored before it runs. ProcessInAppReferrersCommand removes the referrer, so it has to run after
 * CompleteInAppPurchaseCommand, which still reads it.
 */
#include "shop/purchases/PurchaseCommands.h"

#include <algorithm>

#include "core/analytics/IAnalyticsManager.h"
#include "core/events/GlobalEventManager.h"
#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/items/RewardHelper.h"
#include "progress/payments/OrangeHelper.h"
#include "shop/ShopEvents.h"
#include "shop/ShopHooks.h"

namespace Kavro {
namespace {

// A log of what buying the product now would cost and give.
PayLog MakePayLog(const CommandContext& context, const std::string& inAppId, PayLogStatus status) {
    // The template comes back without a null check, so callers rely on the InAppProductExists
    // precondition.
    const InAppProductTemplate& product = context.GameData.Templates().GetInAppProductTemplate(inAppId);

    PayLog log(product.Id, product.GetCurrentStoreId(), static_cast<float>(product.USDPriceForStat),
               TimeHelper::NowTotalSeconds(), status);
    // An override replaces the template's rewards as a whole and is not added to them: with 100 in
    // the template and 150 in the override, the log says 150.
    log.Rewards = context.Progress.OverridenInAppRewards.GetRewardOverride(inAppId).value_or(product.Rewards);
    log.Referrer = context.Progress.InAppReferrers.GetReferrer(inAppId);
    return log;
}

// Starting from zero, payments of 5 and then 2 leave a sum of 7, a last of 2, a count of 2 and a
// maximum of 5.
void CountPayment(PlayerProgress& progress, float usd) {
    PaymentsState& payments = progress.PaymentsState;
    payments.RealSpentSum += usd;
    payments.RealSpentDate = TimeHelper::NowTotalSeconds();
    payments.RealSpentInGameTime = progress.SessionsState.InGameTime;
    payments.RealSpentLast = usd;
    payments.RealSpentCount += 1;
    payments.RealSpentMax = std::max(payments.RealSpentMax, usd);
}

RequirementCheckResult TransactionIsNew(const PlayerProgress& progress, std::string_view transactionId) {
    return OkIf(!IsTransactionGranted(progress, transactionId), RequirementCheckResult::InAppPurchaseAlreadyExist);
}

}  // namespace

// A log that was opened but not completed does not count, so a delivery that broke off halfway can
// be granted when it comes again. An empty id is never looked up.
bool IsTransactionGranted(const PlayerProgress& progress, std::string_view transactionId) {
    const PayLog* log =
        transactionId.empty() ? nullptr : progress.PaymentsState.GetPayLogByTransactionId(transactionId);
    return log && log->IsCompleted();
}

Preconditions InAppProductCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::InAppProductExists, context.GameData, _inAppId)};
}

void AddInAppProductRewardsOverride::Execute(const CommandContext& context) const {
    // Removed first, so that the product keeps one override, that of the latest click.
    context.Progress.OverridenInAppRewards.RemoveRewardOverride(_inAppId);
    context.Progress.OverridenInAppRewards.AddRewardOverride(_inAppId, _rewards);
}

void RemoveInAppProductRewardsOverride::Execute(const CommandContext& context) const {
    context.Progress.OverridenInAppRewards.RemoveRewardOverride(_inAppId);
}

void AddInAppProductReferrerCommand::Execute(const CommandContext& context) const {
    context.Progress.InAppReferrers.RemoveReferrer(_inAppId);
    context.Progress.InAppReferrers.AddReferrer(_inAppId, _referrer);
}

// Replaces the base check: a stored referrer is what matters here, and the product itself is not
// looked up.
Preconditions RemoveInAppProductReferrerCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::CheckInAppReferrerExists, context.Progress, _inAppId)};
}

void RemoveInAppProductReferrerCommand::Execute(const CommandContext& context) const {
    context.Progress.InAppReferrers.RemoveReferrer(_inAppId);
}

void InitiateInAppPurchaseCommand::Execute(const CommandContext& context) const {
    context.Progress.PaymentsState.AddPayLog(MakePayLog(context, _inAppId, PayLogStatus::Inited));
}

// The last check turns away a transaction that was already granted, which keeps rewards and
// payment from being counted twice. An empty id passes it as new.
Preconditions CompleteInAppPurchaseCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::InAppProductExists, context.GameData, _inAppId),
            Expect(RequirementChecks::NotYetPurchasedIfNonConsumable, context.GameData, context.Progress, _inAppId),
            Expect(TransactionIsNew, context.Progress, _transactionId)};
}

void CompleteInAppPurchaseCommand::Execute(const CommandContext& context) const {
    PaymentsState& payments = context.Progress.PaymentsState;
    // Taken while the override and the referrer are still stored. Its price and rewards are used
    // in any case, its status only if no open log is found below.
    const PayLog sale = MakePayLog(context, _inAppId, PayLogStatus::CompletedWithoutInit);

    // The override goes last: a completion that fails comes again, and must then find the same rewards.
    ApplyRewards(context, sale.Usd, *sale.Rewards);
    context.Progress.OverridenInAppRewards.RemoveRewardOverride(_inAppId);
    CountPayment(context.Progress, sale.Usd);

    PayLog* log = payments.GetPayLogByProductId(_inAppId, false);
    if (log) {
        // The log from the click keeps the price, rewards and referrer recorded then; only its
        // status and transaction id change.
        log->LogStatus = PayLogStatus::Completed;
    } else {
        // Points at the log inside the progress and not at the local copy, so the id set below is
        // kept with it.
        log = &payments.AddPayLog(sale);
    }
    // From here on IsTransactionGranted can find the log by this id.
    log->TransactionId = _transactionId;
}

void CompleteInAppPurchaseCommand::ApplyRewards(const CommandContext& context, float usd,
                                                const std::vector<Reward>& rewards) const {
    ItemChangeReason reason(ItemChangeReasonType::Purchase, context.Progress.InAppReferrers.GetReferrer(_inAppId),
                            Analytics().GetVarString(AnalyticsVar::IapSegmentation));
    reason.InAppId = _inAppId;
    reason.Source = Analytics().GetVarString(AnalyticsVar::IapReferrerType);
    Analytics().SetVar(AnalyticsVar::PurchasePayload, reason.Payload);

    OrangeHelper::ItemsPurchased(context.GameData, context.Progress, usd, rewards);
    RewardHelper::ApplyRewards(context.Progress, context.GameData, rewards, reason);
    // A product without rewards raises no event, so listeners never get an empty list.
    if (!rewards.empty()) GlobalEventManager::Publish(InAppPurchaseRewardAddedEvent{_inAppId, rewards});
}

// Both conditions are built before either is checked, so the second needs a fallback for a missing
// referrer; calling value() here would throw.
Preconditions ProcessInAppReferrersCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::CheckInAppReferrerExists, context.Progress, _inAppId),
            Require(RequirementChecks::CheckOfferIsActive, context.Progress,
                    context.Progress.InAppReferrers.GetReferrer(_inAppId).value_or(""))};
}

// Reading the referrer and the offer without checks is possible only because the preconditions
// require both.
void ProcessInAppReferrersCommand::Execute(const CommandContext& context) const {
    const std::string offerId = context.Progress.InAppReferrers.GetReferrer(_inAppId).value();
    const OffersState::Offer offer = context.Progress.OffersState.FindActiveOffer(offerId);

    // An offer without a handler has nothing to settle, but its referrer is still removed.
    if (const SaleHandler* handler = ShopHooks::Instance().FindSaleHandler(*offer))
        handler->Settle(context, *offer, _inAppId);
    context.Progress.InAppReferrers.RemoveReferrer(_inAppId);
}

void InAppPurchaseFailedCommand::Execute(const CommandContext& context) const {
    PlayerProgress& progress = context.Progress;
    progress.OverridenInAppRewards.RemoveRewardOverride(_inAppId);
    progress.InAppReferrers.RemoveReferrer(_inAppId);

    // There may be no log to remove, as this command has no preconditions and can run without a
    // click before it.
    if (const PayLog* log = progress.PaymentsState.GetPayLogByProductId(_inAppId, false))
        progress.PaymentsState.RemovePayLog(*log);
}

}  // namespace Kavro

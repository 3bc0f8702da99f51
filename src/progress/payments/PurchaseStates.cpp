/*
 * Holds the memory that a purchase or a server grant needs between its steps. Referrers and reward
 * overrides are kept per product: an entry is added once, read as a copy, and must be removed
 * before another can be added for the same product. Charges are likewise unique by id, but stay in
 * the list and change status instead. Paid lives are tracked by a counter and a flag that links a
 * level's start to its win. The Describe methods name the fields under which this state is stored.
 */
#include "progress/payments/PurchaseStates.h"

#include <stdexcept>

#include "core/json/JsonFields.h"
#include "core/utils/CommonUtils.h"
#include "progress/FindById.h"

namespace Kavro {

std::optional<std::string> InAppRefferers::GetReferrer(std::string_view inAppBundleId) const {
    if (!Referrers.contains(inAppBundleId)) return std::nullopt;
    return Referrers.at(inAppBundleId);
}

void InAppRefferers::AddReferrer(const std::string& inAppBundleId, std::string referrer) {
    // A taken key makes emplace report false and leaves the earlier referrer in place, so the
    // throw loses nothing already stored.
    if (!Referrers.emplace(inAppBundleId, std::move(referrer)).second) {
        throw std::logic_error("In app referrers already contains referrer for : " + inAppBundleId +
                               ". Remove it first");
    }
}

void InAppRefferers::Describe(JsonFields& fields) {
    fields.Add("Referrers", Referrers);
}

void OverridenInAppReward::Describe(JsonFields& fields) {
    fields.Add("Rewards", Rewards);
}

std::optional<std::vector<Reward>> OverridenInAppRewards::GetRewardOverride(std::string_view inAppBundleId) const {
    // An absent value means that no override exists, which differs from an override with an empty
    // reward list.
    if (!OverridenRewards.contains(inAppBundleId)) return std::nullopt;
    return OverridenRewards.at(inAppBundleId).Rewards;
}

void OverridenInAppRewards::AddRewardOverride(const std::string& inAppBundleId, std::vector<Reward> rewards) {
    if (!OverridenRewards.emplace(inAppBundleId, {std::move(rewards)}).second) {
        throw std::logic_error("Overriden rewards already contains reward for: " + inAppBundleId + ". Remove it first");
    }
}

void OverridenInAppRewards::Describe(JsonFields& fields) {
    fields.Add("OverridenRewards", OverridenRewards);
}

float OrangesState::GetUsdPrice(std::string_view itemId) const {
    return CommonUtils::GetValueSafe(ItemPrices, std::string(itemId));
}

void OrangesState::RemoveOnePaidLife() {
    // The flag is rewritten at each start, before the count changes. With one life left, the first
    // call gives true and a count of 0; the next gives false and the count stays 0, never below.
    _pendingOneLifeForGame = PayLivesCount > 0;
    if (_pendingOneLifeForGame) --PayLivesCount;
}

void OrangesState::ReturnOnePaidLife() {
    if (_pendingOneLifeForGame) ++PayLivesCount;
}

void OrangesState::Describe(JsonFields& fields) {
    fields.Add("ItemPrices", ItemPrices);
    fields.Add("PayLivesCount", PayLivesCount);
    // Stored with the count, so that a win after a restart still knows whether the level took a
    // life.
    fields.Add("_pendingOneLifeForGame", _pendingOneLifeForGame);
}

void Charge::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("Status", Status);
    fields.Add("Rewards", Rewards);
}

const Charge* ChargesState::GetCharge(std::string_view chargeId) const {
    return FindById(Charges, chargeId);
}

std::vector<const Charge*> ChargesState::GetCharges(ChargeStatus chargeStatus) const {
    std::vector<const Charge*> charges;
    for (const Charge& charge : Charges) {
        // The pointers lead into Charges itself, so a later status change shows through them.
        if (charge.Status == chargeStatus) charges.push_back(&charge);
    }
    return charges;
}

void ChargesState::SetChargeStatus(std::string_view chargeId, ChargeStatus chargeStatus) {
    // Looks the charge up directly because GetCharge gives only a const pointer.
    Charge* charge = FindById(Charges, chargeId);
    if (!charge) throw std::logic_error(fmt::format("Can't fing charge with id: {}", chargeId));
    charge->Status = chargeStatus;
}

void ChargesState::AddCharge(Charge chargeToAdd) {
    // The check comes before the push because a deque accepts duplicates, and lookups by id rely
    // on there being one match.
    if (GetCharge(chargeToAdd.Id)) {
        throw std::logic_error("Charge already exists! Id: " + chargeToAdd.Id +
                               " Use SetChargeStatus to modify existing charges");
    }
    Charges.push_back(std::move(chargeToAdd));
}

void ChargesState::Describe(JsonFields& fields) {
    fields.Add("Charges", Charges);
}

}  // namespace Kavro

/*
 * Makes the bank's slots out of hidden templates and decides the order in which a panel lists
 * them. CreateSlot files each finished slot in one list of all slots and, if its requirements
 * hold, in a second list for the short view. Both views are built from those lists on request
 * through Sorted, whose price direction comes from the player's payments. Initialize must come
 * first, since it stores the session and callbacks that CreateSlot uses and works out that
 * direction.
 */
#include "shop/bank/BankSlotFactory.h"

#include <algorithm>

#include "core/time/TimeHelper.h"
#include "platform/templates/Template.h"
#include "progress/checks/RequirementChecks.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

using enum BankSlotType;

template <class T>
T& Copy(const Node& slotTemplate, Node& parent) {
    // The templates are hidden and a clone starts out the same, so it has to be switched on.
    Node& copy = slotTemplate.Clone(&parent);
    copy.SetActive(true);
    return copy.Require<T>();
}

std::vector<BankSlotBase*> Joined(std::vector<BankSlotBase*> first, const std::vector<BankSlotBase*>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

KAVRO_COMPONENT(BankSlotFactory);

PaymentStateBankHelper::PaymentStateBankHelper(const GameData& gameData, const PaymentsState& paymentState) {
    const std::int64_t seconds = paymentState.GetSecondsSinceLastPayment();
    // -1 stands for no payment at all: the type stays null and the cheapest slots come first.
    if (seconds == -1) return;

    // The shortest period that reaches back to the last payment.
    for (const auto& type : gameData.Templates().GetAllPayerTypeTemplates()) {
        const bool isShorter =
            !PayerTypeTemplate || type.ValidationPeriodDays < PayerTypeTemplate->ValidationPeriodDays;
        // With periods of 3, 7 and 30 days and a payment 5 days ago, 3 is too short, 7 is taken,
        // and 30 is then no longer shorter. The order of the templates does not matter.
        if (isShorter && type.ValidationPeriodDays >= seconds / TimeHelper::DAY_IN_S) PayerTypeTemplate = &type;
    }
    if (!PayerTypeTemplate) return;

    // The period that chose the type and the one searched for the largest payment are separate
    // fields and may differ.
    MaxPaymentInLastPeriod =
        paymentState.GetPaymentMax(PayerTypeTemplate->CalculationPeriodDays * TimeHelper::DAY_IN_S);
    IsBankOrderingDescending = MaxPaymentInLastPeriod >= PayerTypeTemplate->BankOrderDescendingThreshold;
}

void BankSlotFactory::Initialize(GameSession& gameSession, SlotAction onBuyClickedAction,
                                 SlotAction onSlotExpiredAction) {
    _gameSession = &gameSession;
    _onBuyButtonClicked = std::move(onBuyClickedAction);
    _onSlotExpiredAction = std::move(onSlotExpiredAction);
    // Worked out once here, so a payment made later does not turn the order round until the next
    // Initialize.
    _paymentStateHelper = {gameSession.GameData, gameSession.PlayerProgress().PaymentsState};
}

BankSlotType BankSlotFactory::GetSlotTypeFor(const BankSlotData& slotData) const {
    const auto& product = _gameSession->GameData.Templates().GetInAppProductTemplate(slotData.InAppProductId);
    // The number of rewards is asked first, so an offer pack with one reward is a Single and has
    // no timer.
    if (product.Rewards.size() == 1) return Single;
    return slotData.IsOfferPack() ? BundleTimer : Bundle;
}

Node& BankSlotFactory::TemplateFor(BankSlotType type) const {
    if (type == Single) return *_singleSlotTemplate;
    return type == Bundle ? *_bundleSlotTemplate : *_bundleTimerSlotTemplate;
}

BankSlotPurchaseBase& BankSlotFactory::CreateSlot(const BankSlotData& slotData, Node& slotParent) {
    const BankSlotType type = GetSlotTypeFor(slotData);
    auto& slot = Copy<BankSlotPurchaseBase>(TemplateFor(type), slotParent);
    slot.Initialize(*_gameSession, slotData, type, _onBuyButtonClicked);
    if (auto* timerSlot = dynamic_cast<BankBundleTimerSlot*>(&slot))
        timerSlot->SetExpirationHandler(_onSlotExpiredAction);

    // Listed only after Initialize, which throws when the store lacks the product; a slot that
    // failed is thus never sorted or shown.
    _allPurchaseSlots.push_back(&slot);
    if (RequirementChecks::CheckRequirements(_gameSession->PlayerProgress(), slotData.ShowInShortViewRequirements) ==
        RequirementCheckResult::Ok)
        _slotsForShortView.push_back(&slot);
    return slot;
}

void BankSlotFactory::DestroySlot(BankSlotPurchaseBase& slot) {
    // Both lists hold plain pointers, so the slot must leave them before its node goes.
    std::erase(_allPurchaseSlots, &slot);
    std::erase(_slotsForShortView, &slot);
    slot.GetNode().Destroy();
}

void BankSlotFactory::ActivateAllSlots() const {
    for (BankSlotPurchaseBase* slot : _allPurchaseSlots) slot->Activate();
}

std::vector<BankSlotBase*> BankSlotFactory::GetSortedSlotsForShortView(bool groupSingleSlots, Node& slotParent) {
    // Timed bundles come first, so they take the two places before others: one timed and three
    // plain bundles leave the timed one and the first plain one by price.
    Items bundles = Sorted(_slotsForShortView, {BundleTimer, Bundle});
    bundles.resize(std::min(bundles.size(), MAX_SLOTS_IN_SHORT_VIEW));

    _unfoldButton = Copy<BankUnfoldSlot>(*_unfoldTemplate, slotParent);
    _unfoldButton->Initialize();

    // The unfold button goes last and is paired like a slot: three singles and the button fill two
    // holders, while after four singles it stands alone.
    const Items rest = Joined(Sorted(_slotsForShortView, {Single}), {_unfoldButton.Get()});
    return Joined(bundles, groupSingleSlots ? GroupSlots(rest, slotParent) : rest);
}

std::vector<BankSlotBase*> BankSlotFactory::GetSortedSlotsForFullView(bool groupSingleSlots, Node& slotParent) const {
    const Items singles = Sorted(_allPurchaseSlots, {Single});
    return Joined(Sorted(_allPurchaseSlots, {BundleTimer, Bundle}),
                  groupSingleSlots ? GroupSlots(singles, slotParent) : singles);
}

int BankSlotFactory::GetSlotIndex(const BankSlotPurchaseBase& slot) const {
    const Items all = Sorted(_allPurchaseSlots, {BundleTimer, Bundle, Single});
    const auto found = std::find(all.begin(), all.end(), &slot);
    return found == all.end() ? -1 : static_cast<int>(found - all.begin());
}

BankSlotFactory::Slots BankSlotFactory::FindSlots(
    const std::function<bool(const BankSlotPurchaseBase&)>& predicate) const {
    Slots found = _allPurchaseSlots;
    std::erase_if(found, [&](const BankSlotPurchaseBase* slot) { return !predicate(*slot); });
    return found;
}

BankSlotFactory::Slots BankSlotFactory::GetSlotsByType(BankSlotType type) const {
    return FindSlots([type](const BankSlotPurchaseBase& slot) { return slot.SlotType() == type; });
}

BankSlotFactory::Items BankSlotFactory::Sorted(const Slots& slots, std::initializer_list<BankSlotType> types) const {
    Slots byPrice = slots;
    // Slots of equal price keep their order of creation when ascending, and the reversal turns
    // that round too. Made as A 5, B 2, C 5, they stand B, A, C, or C, A, B when descending.
    std::ranges::stable_sort(byPrice, {}, &BankSlotPurchaseBase::UsdPrice);
    if (_paymentStateHelper.IsBankOrderingDescending) std::ranges::reverse(byPrice);

    Items sorted;
    for (BankSlotType type : types) {
        for (BankSlotPurchaseBase* slot : byPrice) {
            if (slot->SlotType() == type) sorted.push_back(slot);
        }
    }
    return sorted;
}

BankSlotFactory::Items BankSlotFactory::GroupSlots(const Items& slots, Node& slotParent) const {
    Items grouped;
    // Written as i + 1 < size because size - 1 would wrap round for an empty list. Five slots give
    // two holders, and the fifth is added below as it is.
    for (size_t i = 0; i + 1 < slots.size(); i += 2) {
        auto& holder = Copy<BankTwoSlotsHolder>(*_twoSlotsHolderTemplate, slotParent);
        holder.Initialize(*slots[i], *slots[i + 1]);
        grouped.push_back(&holder);
    }

    if (slots.size() % 2 != 0) grouped.push_back(slots.back());
    return grouped;
}

}  // namespace Kavro

// Which slots a panel of the bank has, and in which order they stand.
#pragma once

#include <functional>
#include <vector>

#include "shop/bank/BankSlots.h"

namespace Kavro {

class PaymentsState;

// A player who has lately made a large payment sees the dearest slots first.
struct PaymentStateBankHelper {
    PaymentStateBankHelper() = default;
    PaymentStateBankHelper(const GameData& gameData, const PaymentsState& paymentState);

    // Null for a player who has not paid within any type's period.
    const Kavro::PayerTypeTemplate* PayerTypeTemplate = nullptr;
    float MaxPaymentInLastPeriod = 0;
    bool IsBankOrderingDescending = false;
};

// It copies the hidden slots below its node. Only a panel that groups single slots needs the holder.
class BankSlotFactory : public Component {
public:
    using Slots = std::vector<BankSlotPurchaseBase*>;
    using SlotAction = BankSlotPurchaseBase::SlotAction;

    // Of bundles.
    static constexpr size_t MAX_SLOTS_IN_SHORT_VIEW = 2;

    void Initialize(GameSession& gameSession, SlotAction onBuyClickedAction, SlotAction onSlotExpiredAction);

    BankSlotType GetSlotTypeFor(const BankSlotData& slotData) const;
    BankSlotPurchaseBase& CreateSlot(const BankSlotData& slotData, Node& slotParent);
    void DestroySlot(BankSlotPurchaseBase& slot);
    void ActivateAllSlots() const;

    // Each call makes its holders, and its unfold button, anew.
    std::vector<BankSlotBase*> GetSortedSlotsForShortView(bool groupSingleSlots, Node& slotParent);
    std::vector<BankSlotBase*> GetSortedSlotsForFullView(bool groupSingleSlots, Node& slotParent) const;
    // The one made last, or null.
    BankUnfoldSlot* UnfoldButton() const { return _unfoldButton.Get(); }

    // The place in the full view without holders, or -1.
    int GetSlotIndex(const BankSlotPurchaseBase& slot) const;
    // In the order of creation.
    Slots FindSlots(const std::function<bool(const BankSlotPurchaseBase&)>& predicate) const;
    Slots GetSlotsByType(BankSlotType type) const;

    // The slots of the first type that is shown by class T.
    template <class T>
    std::vector<T*> GetSlotsByType() const {
        for (BankSlotType type : {BankSlotType::Bundle, BankSlotType::Single, BankSlotType::BundleTimer}) {
            std::vector<T*> slots;
            for (BankSlotPurchaseBase* slot : GetSlotsByType(type)) slots.push_back(dynamic_cast<T*>(slot));
            if (!slots.empty() && slots.front()) return slots;
        }
        return {};
    }

private:
    using Items = std::vector<BankSlotBase*>;

    // The slots of those types, a type at a time, each sorted by price.
    Items Sorted(const Slots& slots, std::initializer_list<BankSlotType> types) const;
    Items GroupSlots(const Items& slots, Node& slotParent) const;
    Node& TemplateFor(BankSlotType type) const;

    Ref<Node> _bundleTimerSlotTemplate{this, "bundleTimerSlot"};
    Ref<Node> _bundleSlotTemplate{this, "bundleSlot"};
    Ref<Node> _singleSlotTemplate{this, "singleSlot"};
    Ref<Node> _twoSlotsHolderTemplate{this, "twoSlotsHolder", RefNeed::Optional};
    Ref<Node> _unfoldTemplate{this, "unfoldSlot"};

    GameSession* _gameSession = nullptr;
    SlotAction _onBuyButtonClicked, _onSlotExpiredAction;
    PaymentStateBankHelper _paymentStateHelper;
    // They live until DestroySlot, or as long as the panel does.
    Slots _allPurchaseSlots, _slotsForShortView;
    Handle<BankUnfoldSlot> _unfoldButton;
};

}  // namespace Kavro

// The bank as one orientation shows it: the ruby counter and the list of slots.
#pragma once

#include <span>
#include <string_view>

#include "platform/controls/ScrollView.h"
#include "platform/motion/Animator.h"
#include "shop/bank/BankSlotFactory.h"

namespace Kavro {

// A panel whose list runs across puts single slots two by two, and fits four columns on the screen.
class BankSlotsPanel : public UIElement {
public:
    // For the list to fade out, and again for it to fade in.
    static constexpr float UnfoldFadeSeconds = 0.4f;

    void Initialize(GameSession& gameSession, std::span<const BankSlotData> slots,
                    BankSlotFactory::SlotAction buyClicked, Callback<> closeClicked);
    void ActivateAllSlots() const { _slotsFactory->ActivateAllSlots(); }
    void HandleOrientation();
    void Unfold();

    void UpdateRubyCount();
    void AddRubies(int amount);

    int GetSlotIndex(const BankSlotPurchaseBase& slot) const { return _slotsFactory->GetSlotIndex(slot); }
    // The product's slot, if the list shows one.
    BankSlotPurchaseBase* GetSlotByProductId(std::string_view productId) const;
    // Flies the product's rewards away and hides the list. Returns whether `onRubiesComplete` will be called.
    bool StartPurchaseAnimation(std::string_view productId, Callback<> onRubiesComplete);

private:
    void OnEnable() override;

    bool IsHorizontal() const { return _scrollRect->IsHorizontal(); }
    bool IsListed(const BankSlotBase& slot) const { return slot.GetNode().IsDescendantOf(*_slotsContainer); }
    void ScrollToTop();
    void ShowShortView();
    void StartFullViewShowAnimation();
    void AddSlotsToContainer(const std::vector<BankSlotBase*>& slots);
    void HideAllSlotsAnimated(const BankSlotBase& exceptSlot);
    void HandleExpiredSlot(BankSlotPurchaseBase& slot);

    Ref<UniversalButton> _closeButton{this, "closeButton"};
    Ref<Label> _moneyAmount{this, "moneyAmount"};
    Ref<Label> _moneyAddedAmount{this, "moneyAddedAmount"};
    Ref<Animator> _moneyAnimator{this, "money"};
    Ref<Node> _moneyIcon{this, "moneyIcon"};
    Ref<BankSlotFactory> _slotsFactory{this, "slotTemplates"};
    Ref<ScrollView> _scrollRect{this, "scroll"};
    Ref<Node> _slotsContainer{this, "slots"};
    Ref<Node> _slotsCache{this, "slotsCache"};
    Ref<Node> _flyingIconsContainer{this, "flyingIcons"};

    GameSession* _gameSession = nullptr;
};

}  // namespace Kavro

/*
 * Shows the bank's slots as a scrolling list, short at first and full once unfolded, and runs the
 * list's part of a purchase. Initialize makes all slots once in a hidden cache; changing the view
 * only moves nodes between that cache and the visible container, in the order the factory gives.
 * When a timed slot expires, the factory destroys it and the list is built again. On a purchase
 * the bought slot plays its own animation while the others hide one after another.
 */
#include "shop/bank/BankSlotsPanel.h"

#include <algorithm>

#include "core/Constants.h"
#include "platform/controls/Layout.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Routine.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "session/GameSession.h"
#include "ui/windows/ScreenFitting.h"

namespace Kavro {

KAVRO_COMPONENT(BankSlotsPanel);

void BankSlotsPanel::Initialize(GameSession& gameSession, std::span<const BankSlotData> slots,
                                BankSlotFactory::SlotAction buyClicked, Callback<> closeClicked) {
    _gameSession = &gameSession;
    _closeButton->SetCallback(this, closeClicked);

    _slotsFactory->Initialize(gameSession, std::move(buyClicked),
                              {this, [this](BankSlotPurchaseBase& slot) { HandleExpiredSlot(slot); }});
    // A slot whose product has no template fails as it is made, and the failure is logged with the id; it costs that
    // slot only, so that the rest of the bank still opens. What was made of it stays in the hidden cache.
    for (const BankSlotData& slot : slots) Guarded([&] { _slotsFactory->CreateSlot(slot, *_slotsCache); });

    ShowShortView();
    UpdateRubyCount();
}

void BankSlotsPanel::OnEnable() {
    RunNextFrame(this, [this] { ScrollToTop(); });
}

void BankSlotsPanel::ScrollToTop() {
    _scrollRect->StopMovement();
    _scrollRect->SetOffset(0);
}

void BankSlotsPanel::HandleOrientation() {
    constexpr float MaxSlotWidth = 550, Columns = 4, Padding = 20, NotchPadding = 300;
    if (!IsHorizontal() || !IsShown()) return;

    const bool hasNotch = Screen::SafeArea().Size() != Screen::Size();
    const float padding = hasNotch ? NotchPadding : Padding;

    // A node 1920 wide with padding 20 gives (1920 - 40 - 1) / 4 = 469.75 a slot; at 2400 it would
    // be 589.75, so 550 holds.
    const float width = std::min(MaxSlotWidth, (GetNode().Size().x - 2 * padding - 1) / Columns);
    for (const BankSlotBase* slot : _slotsContainer->GetAllInChildren<BankSlotBase>()) slot->GetNode().SetWidth(width);

    // On a very wide screen the short list is narrower than the view: it stands in the middle, not at the left.
    const auto& listed = _slotsContainer->Children();
    // Only direct children count, so a holder of two slots is one column.
    const auto columns =
        std::count_if(listed.begin(), listed.end(), [](const Node* slot) { return slot->IsActiveSelf(); });
    // Three columns of 550 in 2400 leave 375 on each side. With more columns than fit, the
    // difference is negative and the plain padding is used.
    const float side = std::max(padding, (GetNode().Size().x - static_cast<float>(columns) * width) / 2);
    _slotsContainer->Require<Layout>().SetPadding({.left = side, .right = side});
}

void BankSlotsPanel::ShowShortView() {
    AddSlotsToContainer(_slotsFactory->GetSortedSlotsForShortView(IsHorizontal(), *_slotsCache));
}

void BankSlotsPanel::Unfold() {
    // The lists are exchanged only when the old one has faded out, so the change is not seen.
    Tweens::Fade(this, *_slotsContainer, 0, UnfoldFadeSeconds).OnComplete([this] { StartFullViewShowAnimation(); });
}

void BankSlotsPanel::StartFullViewShowAnimation() {
    AddSlotsToContainer(_slotsFactory->GetSortedSlotsForFullView(IsHorizontal(), *_slotsCache));
    GetNode().GetInParents<SafeAreaRect>()->UseSafeAreaOn(SafeAreaRect::SafeAreaSide::Bottom, false);
    ScrollToTop();
    Tweens::Fade(this, *_slotsContainer, 1, UnfoldFadeSeconds);
}

void BankSlotsPanel::AddSlotsToContainer(const std::vector<BankSlotBase*>& slots) {
    // Emptied first, so that the order in which the new slots are added is the order of the
    // children.
    for (Node* listed : _slotsContainer->Children()) listed->SetParent(_slotsCache.Get());
    for (const BankSlotBase* slot : slots) slot->GetNode().SetParent(_slotsContainer.Get());
    // Comes last, since the widths and the side padding depend on what is now listed.
    HandleOrientation();
}

void BankSlotsPanel::HandleExpiredSlot(BankSlotPurchaseBase& slot) {
    // Destroyed first, as the view is built from the factory's lists and would otherwise show the
    // slot again.
    _slotsFactory->DestroySlot(slot);
    ShowShortView();
}

void BankSlotsPanel::UpdateRubyCount() {
    _moneyAmount->SetText(std::to_string(_gameSession->PlayerProgress().Items.GetItemCount(Constants::RubyItemId)));
}

void BankSlotsPanel::AddRubies(int amount) {
    // Shows only what was added; the total changes with UpdateRubyCount.
    _moneyAddedAmount->SetText(fmt::format("+{}", amount));
    _moneyAnimator->SetTrigger("start");
}

BankSlotPurchaseBase* BankSlotsPanel::GetSlotByProductId(std::string_view productId) const {
    const auto slots = _slotsFactory->FindSlots(
        [&](const BankSlotPurchaseBase& slot) { return slot.ProductId() == productId && IsListed(slot); });
    return slots.empty() ? nullptr : slots.front();
}

bool BankSlotsPanel::StartPurchaseAnimation(std::string_view productId, Callback<> onRubiesComplete) {
    BankSlotPurchaseBase* slot = GetSlotByProductId(productId);
    // Nothing is hidden or flown in this case, and the callback is not called.
    if (!slot) return false;

    HideAllSlotsAnimated(*slot);
    return slot->StartPurchaseAnimation(
        {_moneyIcon->WorldPosition(), *_flyingIconsContainer, std::move(onRubiesComplete)});
}

void BankSlotsPanel::HideAllSlotsAnimated(const BankSlotBase& exceptSlot) {
    constexpr float FirstDelay = 0.2f, DelayStep = 0.06f;

    float delay = FirstDelay;
    for (BankSlotBase* slot : _slotsFactory->FindSlots([this](const BankSlotBase& slot) { return IsListed(slot); })) {
        // Skipped before the delay grows, so the bought slot leaves no gap in the rhythm: three
        // others start at 0.2, 0.26 and 0.32 seconds, and the unfold button at 0.38.
        if (slot == &exceptSlot) continue;
        slot->Hide(delay, false);
        delay += DelayStep;
    }
    if (BankUnfoldSlot* unfoldButton = _slotsFactory->UnfoldButton()) unfoldButton->Hide(delay, false);
}

}  // namespace Kavro

/*
 * Keeps the shared main screen in step with progress and offers: the ruby count is read afresh
 * from the player's progress, and the offers panel is told to set up its slots again. Opening the
 * bank and giving way to overlays go through published events.
 */
#include "town/screen/MainUIBase.h"

#include "core/Constants.h"
#include "core/analytics/AnalyticsVar.h"
#include "core/analytics/IAnalyticsManager.h"
#include "platform/motion/Tweens.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "shop/ShopEvents.h"

namespace Kavro {

void MainUIBase::InitializeInternal() {
    _addMoneyButton->SetCallback(this, [this] { OpenBankPopup(); });
    UpdateRubyCount();
    _livesPanel->Initialize(Session());
    InitializeOffersPanel();
}

void MainUIBase::InstantShow() {
    for (OverlayPanel* panel : {&_topPanel, &_leftPanel, &_rightPanel}) panel->InstantShow();
}

void MainUIBase::OpenBankPopup() {
    // Set before the event goes out, so that whoever opens the bank finds the source already
    // there.
    Analytics().SetVar(AnalyticsVar::BankPopupSource, AnalyticsVar::BankPopupSourceBank);
    GlobalEventManager::Publish(OpenBankClickedEvent{});
}

void MainUIBase::UpdateRubyCount() {
    _moneyAmount->SetText(std::to_string(Session().PlayerProgress().Items.GetItemCount(Constants::RubyItemId)));
}

void MainUIBase::ShowAddRubyFx(int amount) {
    _addRubyAmountText->SetText(fmt::format("+{}", amount));
    _addRubyAnimator->SetTrigger("start");
}

// The slot goes first, as OnOffersChanged is virtual and an override should find the icon already
// gone.
void MainUIBase::OnOfferGone(const std::string& offerId) {
    _offersPanel->RemoveIconSlot(offerId);
    OnOffersChanged();
}

void MainUIBase::OnEvent(const ItemCountChangedEvent& e) {
    if (e.Id == Constants::RubyItemId) UpdateRubyCount();
}

void MainUIBase::OnEvent(const UIOverlayHideEvent& e) {
    const UIOverlayConfig& overlay = e.UiOverlayConfig;
    if (overlay.HideTopPanelWhenOpen) _topPanel.Hide(overlay.Duration);
    if (overlay.HideLeftPanelWhenOpen) _leftPanel.Hide(overlay.Duration);
    if (overlay.HideRightPanelWhenOpen) _rightPanel.Hide(overlay.Duration);
}

void MainUIBase::OnEvent(const UIOverlayShowEvent& e) {
    const UIOverlayConfig& overlay = e.UiOverlayConfig;
    // The same flags as on hiding, so an overlay has to send both events with matching flags or a
    // panel stays hidden.
    if (overlay.HideTopPanelWhenOpen) _topPanel.Show();
    if (overlay.HideLeftPanelWhenOpen) _leftPanel.Show();
    if (overlay.HideRightPanelWhenOpen) _rightPanel.Show();
}

}  // namespace Kavro

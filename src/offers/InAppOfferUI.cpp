#include "offers/InAppOfferUI.h"

#include "shop/purchases/InAppPurchaseGameManager.h"
#include "ui/messages/MessageWindows.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

void InAppOfferUI::Buy(const BuyInAppClickedEvent& request) {
    _pendingProductId = request.InappId;
    SetInteractable(false);
    GlobalEventManager::Publish(request);
}

void InAppOfferUI::TweenOutAndHideWhileAway() {
    if (IsShown()) TweenOut([this] { HideAndListen(false); });
}

void InAppOfferUI::ShowBack() {
    _whileHidden.Unsubscribe();
    Show();
    TweenIn();
}

void InAppOfferUI::HideAndListen(bool waitsForPurchase) {
    Hide();
    _whileHidden.Unsubscribe();
    _whileHidden.WaitsForPurchase = waitsForPurchase;
    _whileHidden.Subscribe();
}

void InAppOfferUI::OnEvent(const InAppPurchaseFinishedEvent& e) {
    // A purchase that another window started, and that the store finished late, leaves this one as it is.
    if (!e.Result.Product || e.Result.Product->GetID() != _pendingProductId) return;
    _pendingProductId.clear();
    if (e.Result.IsSuccess) {
        TweenOut([this] { HideAndListen(true); });
        OnPurchased();
        return;
    }
    SetInteractable(true);
    if (!e.Result.IsUserCancelled) UiManager::GetOrCreateUi<NoConnectionUI>(Session()).Initialize();
}

// A click that never reached the store gives the window back.
void InAppOfferUI::OnEvent(const InAppPurchaseRefusedEvent& e) {
    if (e.ProductId != _pendingProductId) return;
    _pendingProductId.clear();
    SetInteractable(true);
}

void InAppOfferUI::OnEvent(const PurchaseCompletePopupClosedEvent& e) {
    if (!SellsProduct(e.ProductId)) return;
    _whileHidden.Unsubscribe();
    CloseUI();
}

// A sale finishes the offer while the purchase's complete window is still to come; a hidden window waits for that.
void InAppOfferUI::OnEvent(const OfferFinishedEvent& e) {
    if (e.Offer && e.Offer->Id == ShownOfferId() && GetNode().IsActiveSelf()) TweenOutAndClose();
}

}  // namespace Kavro

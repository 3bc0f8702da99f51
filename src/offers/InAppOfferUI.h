// The window that sells an offer's packs through the store. A click on a pack holds the window until the store answers
// for that product; a purchase hides it until the purchase's complete window closes, and then closes it; a refusal or
// a failure gives it back; the end of the offer closes it while it is shown.
#pragma once

#include <string>

#include "core/events/GlobalEventManager.h"
#include "progress/offers/OfferStateBase.h"
#include "shop/ShopEvents.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class InAppOfferUI : public UIPopupBase,
                     public ISubscriber<InAppPurchaseFinishedEvent>,
                     public ISubscriber<InAppPurchaseRefusedEvent>,
                     public ISubscriber<OfferFinishedEvent>,
                     public ISubscriber<PurchaseCompletePopupClosedEvent> {
public:
    void OnEvent(const InAppPurchaseFinishedEvent& e) override;
    void OnEvent(const InAppPurchaseRefusedEvent& e) override;
    void OnEvent(const OfferFinishedEvent& e) override;
    void OnEvent(const PurchaseCompletePopupClosedEvent& e) override;

protected:
    void HandleDeviceExitButton() override { OnCancelClicked(); }

    virtual void OnCancelClicked() = 0;
    /// The offer whose end closes the window.
    virtual const std::string& ShownOfferId() const = 0;
    /// Whether the complete window of this product's purchase is the one that the hidden window waits for.
    virtual bool SellsProduct(const std::string& productId) const = 0;
    /// After the purchase that this window asked for went through.
    virtual void OnPurchased() = 0;

    /// Asks the store for `request`'s product and holds the window until the store answers for it.
    void Buy(const BuyInAppClickedEvent& request);
    /// Hides the window while the player is elsewhere, until ShowBack; the end of its offer closes it meanwhile.
    void TweenOutAndHideWhileAway();
    void ShowBack();

private:
    // A window hears its events only while it is shown. A purchase hides it until its complete window closes; a window
    // hidden while the player is elsewhere closes when its offer ends.
    struct WhileHidden : ISubscriber<PurchaseCompletePopupClosedEvent>, ISubscriber<OfferFinishedEvent> {
        explicit WhileHidden(InAppOfferUI& window) : Window(window) {}
        void OnEvent(const PurchaseCompletePopupClosedEvent& e) override {
            if (WaitsForPurchase) Window.OnEvent(e);
        }
        void OnEvent(const OfferFinishedEvent& e) override {
            if (!WaitsForPurchase && !Window.GetNode().IsActiveSelf() && e.Offer &&
                e.Offer->Id == Window.ShownOfferId())
                Window.CloseUI();
        }
        InAppOfferUI& Window;
        bool WaitsForPurchase = false;
    };

    void HideAndListen(bool waitsForPurchase);

    WhileHidden _whileHidden{*this};
    // The product of the purchase that this window started and waits for.
    std::string _pendingProductId;
};

}  // namespace Kavro

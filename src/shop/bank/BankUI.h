// The bank: the window in which rubies and bundles are bought for money. OpenBankClickedEvent opens it.
#pragma once

#include <array>

#include "core/analytics/AnalyticEventData.h"
#include "shop/ShopEvents.h"
#include "shop/bank/BankSlotsPanel.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

// It has a panel for each orientation. Both are built and both follow a purchase, so the device may turn at any time.
class BankUI : public UIPopupBase,
               public ISubscriber<InAppManagerInitializedEvent>,
               public ISubscriber<InAppPurchaseRefusedEvent>,
               public ISubscriber<InAppPurchaseFinishedEvent>,
               public ISubscriber<PurchaseCompletePopupClosedEvent>,
               public ISubscriber<UIClosedEvent> {
public:
    // On a bank that is open already, this only replaces the callback.
    void Initialize(Callback<bool> completed);
    void OnUnfoldButtonClickedHandler();
    bool IsLeaving() const { return _isLeaving; }

    void OnEvent(const InAppManagerInitializedEvent& e) override;
    void OnEvent(const InAppPurchaseRefusedEvent&) override { SetInteractable(true); }
    void OnEvent(const InAppPurchaseFinishedEvent& e) override;
    void OnEvent(const PurchaseCompletePopupClosedEvent& e) override;
    void OnEvent(const UIClosedEvent& e) override;

private:
    std::array<BankSlotsPanel*, 2> Panels() const { return {_verticalPanel.Get(), _horizontalPanel.Get()}; }
    BankSlotsPanel& CurrentPanel() const;
    void OnOrientationChange(MobileOrientation) override { HandleOrientation(); }
    void HandleOrientation();

    void OnBuyButtonClicked(BankSlotPurchaseBase& slot);
    void OnRubiesAnimationCompleteHandler(int rubiesAmount);
    void OnCloseClicked();
    void CloseWithResult(bool result);
    void CloseWithSuccess() { CloseWithResult(true); }

    void SendAnalyticsEvent(const char* type, const AnalyticParams& parameters = {}) const;

    Ref<BankSlotsPanel> _verticalPanel{this, "portrait"};
    Ref<BankSlotsPanel> _horizontalPanel{this, "landscape"};

    Callback<bool> _completed;
    bool _isOpened = false, _isLeaving = false, _expanded = false, _isBuyButtonClicked = false,
         _isShowingFailure = false;
};

}  // namespace Kavro

// The segmented offer's window, with its two packs and what each gives beside the product's usual amount, and its
// icon in the town's side panel.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/events/GlobalEventManager.h"
#include "offers/segmented/SOOffer.h"
#include "shop/ShopEvents.h"
#include "town/icons/IconSlots.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class InAppPurchaseGameManager;

struct ShowSOClickedEvent {
    std::string OfferId;
};

class SOOfferRewardSlot : public UIElement {
public:
    void Initialize(int oldReward, int newReward);
    void InitializeBuyButton(std::function<void(const std::string&, const SOOfferInApp&)> buyCallback,
                             SOOfferInApp offerInApp, const std::string& priceString);

private:
    Ref<LocalizedText> _oldCountText{this, "oldCount"};
    Ref<LocalizedText> _newCountText{this, "newCount"};
    Ref<LocalizedText> _priceText{this, "price"};
    Ref<UniversalButton> _buyBtn{this, "buyButton"};
    SOOfferInApp _offerInApp;
};

class SOOfferUI : public UIPopupBase,
                  public ISubscriber<InAppPurchaseFinishedEvent>,
                  public ISubscriber<InAppPurchaseRefusedEvent>,
                  public ISubscriber<OfferFinishedEvent>,
                  public ISubscriber<PurchaseCompletePopupClosedEvent> {
public:
    void Initialize(std::string offerId, SOOfferVariant offerVariant);

    void OnEvent(const InAppPurchaseFinishedEvent& e) override;
    // A click that never reached the store gives the window back.
    void OnEvent(const InAppPurchaseRefusedEvent& e) override {
        if (e.ProductId != _pendingProductId) return;
        _pendingProductId.clear();
        SetInteractable(true);
    }
    void OnEvent(const OfferFinishedEvent& e) override;
    void OnEvent(const PurchaseCompletePopupClosedEvent& e) override;

protected:
    void HandleDeviceExitButton() override { OnCancelClicked(); }

private:
    void InitTitle();
    void InitTimeText();
    void InitTimer();
    void InitMultiplier();
    void InitializeRewardSlots();
    void InitializeRewardSlot(const SOOfferInApp& offerInApp, SOOfferRewardSlot& rewardSlot);
    void UpdateTimer();
    void OnBuyClicked(const std::string& productId, const SOOfferInApp& offerInApp);
    void OnCancelClicked() { TweenOutAndClose(); }
    std::string Cohort() const;

    Ref<LocalizedText> _timeText{this, "timeText"};
    Ref<LocalizedText> _timeTextDescription{this, "timeDescription", RefNeed::Optional};
    Ref<LocalizedText> _miltiplierText{this, "multiplier"};
    Ref<SOOfferRewardSlot> _lowRewardSlot{this, "lowSlot"};
    Ref<SOOfferRewardSlot> _highRewardSlot{this, "highSlot"};

    // A window hears its events only while it is shown; a purchase hides it until its complete window closes.
    struct WhileHidden : ISubscriber<PurchaseCompletePopupClosedEvent> {
        explicit WhileHidden(SOOfferUI& window) : Window(window) {}
        void OnEvent(const PurchaseCompletePopupClosedEvent& e) override { Window.OnEvent(e); }
        SOOfferUI& Window;
    };

    WhileHidden _whileHidden{*this};
    std::shared_ptr<SOStateData> _soState;
    InAppPurchaseGameManager* _inappManager = nullptr;
    std::optional<SOOfferVariant> _offerVariant;
    float _rewardMultiplier = 1;
    Owner _timer;
    // The product of the purchase that this window started and waits for.
    std::string _pendingProductId;
};

class IconSlotSO : public IconSlotOfferWithTimerBase {
public:
    int Order() const override { return 30; }

protected:
    void OnBtnClicked() override { GlobalEventManager::Publish(ShowSOClickedEvent{OfferState->Id}); }
};

}  // namespace Kavro

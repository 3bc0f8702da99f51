// The regular offer's window, which sells one product beside the crossed-out price of another, and its icon in the
// town's side panel.
#pragma once

#include <optional>
#include <string>

#include "core/events/GlobalEventManager.h"
#include "offers/regular/ROOffer.h"
#include "shop/ShopEvents.h"
#include "town/icons/IconSlots.h"
#include "ui/texts/OfferKindTextIds.h"
#include "ui/widgets/StateViews.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class InAppPurchaseGameManager;

struct ShowROClickedEvent : ShowOfferUIClickedEvent {};

class ROOfferUI : public UIPopupBase,
                  public ISubscriber<InAppPurchaseFinishedEvent>,
                  public ISubscriber<OfferFinishedEvent> {
public:
    void Initialize(std::string offerId, ROOfferVariant offer);

    void OnEvent(const InAppPurchaseFinishedEvent& e) override;
    void OnEvent(const OfferFinishedEvent& e) override;

protected:
    void HandleDeviceExitButton() override { OnCancelClicked(); }
    virtual void InitBase();

    const ROOfferVariant& Offer() const { return *_offer; }

private:
    void TryInitLastChance();
    void StartTimer();
    void UpdateTimer();
    void OnBuyClicked();
    void OnCancelClicked();
    void TrySetLastChanceAsUsed();
    bool IsUsingLastChance() const;
    std::string Cohort() const;

    Ref<UniversalButton> _buyBtn{this, "buyButton"};
    Ref<Node> _lastChanceRoot{this, "lastChance"};
    Ref<LocalizedText> _lbl_LastChance{this, "lastChanceLabel"};
    Ref<LocalizedText> _lbl_LastChanceTimer{this, "lastChanceTimer"};
    Ref<LocalizedText> _lbl_RubyAmount{this, "rubyAmount"};
    Ref<LocalizedText> _lbl_PriceOld{this, "priceOld"};
    Ref<LocalizedText> _lbl_PriceNew{this, "priceNew"};
    Ref<LocalizedText> _lbl_Discount{this, "discount"};

    std::shared_ptr<ROStateData> _offerState;
    InAppPurchaseGameManager* _inAppManager = nullptr;
    std::optional<ROOfferVariant> _offer;
    Owner _timer;
    bool _lastChanceAsked = false;
};

/// A regular offer whose variant gives more than rubies: the layout has a named state for each number of other
/// rewards it shows, and a slot for each.
class ROConvertingOfferUI : public ROOfferUI {
protected:
    void InitBase() override;

private:
    Ref<StateViewContainer> _stateView{this, "stateView"};
    Ref<Node> _rewardSlotsRoot{this, "rewardSlots"};
};

class IconSlotRO : public IconSlotOfferWithTimerBase {
public:
    int Order() const override { return 30; }

protected:
    void OnBtnClicked() override { GlobalEventManager::Publish(ShowROClickedEvent{OfferState->Id}); }
};

}  // namespace Kavro

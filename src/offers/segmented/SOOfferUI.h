// The segmented offer's window, with its two packs and what each gives beside the product's usual amount, and its
// icon in the town's side panel.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/events/GlobalEventManager.h"
#include "offers/InAppOfferUI.h"
#include "offers/segmented/SOOffer.h"
#include "shop/ShopEvents.h"
#include "town/icons/IconSlots.h"

namespace Kavro {

class InAppPurchaseGameManager;

struct ShowSOClickedEvent : ShowOfferUIClickedEvent {};

// One pack's row in the window: two counts, a price and a buy button, kept with its own copy of
// the pack.
class SOOfferRewardSlot : public UIElement {
public:
    void Initialize(int oldReward, int newReward);
    // The callback takes the same arguments as SOOfferUI::OnBuyClicked, so the slot can report a
    // purchase without knowing the window that holds it.
    void InitializeBuyButton(std::function<void(const std::string&, const SOOfferInApp&)> buyCallback,
                             SOOfferInApp offerInApp, const std::string& priceString);

private:
    Ref<LocalizedText> _oldCountText{this, "oldCount"};
    Ref<LocalizedText> _newCountText{this, "newCount"};
    Ref<LocalizedText> _priceText{this, "price"};
    Ref<UniversalButton> _buyBtn{this, "buyButton"};
    SOOfferInApp _offerInApp;
};

class SOOfferUI : public InAppOfferUI {
public:
    void Initialize(std::string offerId, SOOfferVariant offerVariant);

private:
    // Returns a reference into the shared state with no null test, so _soState must be set before
    // the id is asked for.
    const std::string& ShownOfferId() const override { return _soState->Id; }
    bool SellsProduct(const std::string& productId) const override;
    void OnPurchased() override;
    void InitTitle();
    void InitTimeText();
    void InitTimer();
    void InitMultiplier();
    void InitializeRewardSlots();
    void InitializeRewardSlot(const SOOfferInApp& offerInApp, SOOfferRewardSlot& rewardSlot);
    void UpdateTimer();
    void OnBuyClicked(const std::string& productId, const SOOfferInApp& offerInApp);
    void OnCancelClicked() override { TweenOutAndClose(); }
    std::string Cohort() const;

    Ref<LocalizedText> _timeText{this, "timeText"};
    // Marked optional, unlike the window's other references, so code that uses this text has to
    // allow for a layout without it.
    Ref<LocalizedText> _timeTextDescription{this, "timeDescription", RefNeed::Optional};
    Ref<LocalizedText> _miltiplierText{this, "multiplier"};
    Ref<SOOfferRewardSlot> _lowRewardSlot{this, "lowSlot"};
    Ref<SOOfferRewardSlot> _highRewardSlot{this, "highSlot"};

    std::shared_ptr<SOStateData> _soState;
    // Not owned by the window, and null until it is assigned.
    InAppPurchaseGameManager* _inappManager = nullptr;
    // Empty until a variant is given, which keeps "not initialized" apart from any real variant.
    std::optional<SOOfferVariant> _offerVariant;
    // Starts at 1, the factor that leaves an amount unchanged.
    float _rewardMultiplier = 1;
    Owner _timer;
};

class IconSlotSO : public IconSlotOfferWithTimerBase {
public:
    int Order() const override { return 30; }

protected:
    // The icon opens nothing itself: it publishes the offer's id, and whoever subscribes decides
    // what to show. OfferState must be set before a click.
    void OnBtnClicked() override { GlobalEventManager::Publish(ShowSOClickedEvent{OfferState->Id}); }
};

}  // namespace Kavro

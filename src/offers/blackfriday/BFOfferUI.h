// The black-friday offer's window: the packs of the player's cohort, each bought once and then shown sold, the final
// reward for buying them all with its tooltip, and the offer's icon in the town's side panel.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "offers/blackfriday/BFOffer.h"
#include "shop/ShopEvents.h"
#include "town/icons/IconSlots.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class Animator;

// Declared only, since BFManager.h includes this header and including it back would form a cycle.
class BFModel;
class Image;
class InAppPurchaseGameManager;
struct InAppProductTemplate;

// A type of its own lets BFModel subscribe to this offer's icon clicks alone. The base carries the
// offer id.
struct ShowBFClickedEvent : ShowOfferUIClickedEvent {};

// One reward as an icon with a short count, used both in the final reward row and in the tooltip.
class BFRewardItem : public UIElement {
public:
    void Initialize(const GameData& gameData, const Reward& reward);

private:
    Ref<Image> _icon{this, "icon"};
    Ref<LocalizedText> _text{this, "count"};
};

// A bubble listing rewards that a press opens or closes and a timer hides. Initialize must run
// first, as it fills the items and connects the trigger.
class BFTooltip : public UIElement {
public:
    void Initialize(const GameData& gameData, const std::vector<Reward>& rewards);
    void TriggerTooltip();

private:
    // Optional: a layout without it still works, and the bubble can then be opened only by calling
    // TriggerTooltip.
    Ref<UniversalButton> _triggerButton{this, "trigger", RefNeed::Optional};
    Ref<Node> _bubble{this, "bubble"};
    // Holds the scheduled hide and is replaced on each press.
    Owner _pendingHide;
};

// One pack for sale. Initialize sets its contents and sold look, InitializeBuyButton adds price
// and click, and AnimatePurchase plays the change to sold and ends by calling
// OnPurchaseAnimationComplete.
class BFOfferRewardSlot : public UIElement {
public:
    void Initialize(const GameData& gameData, const InAppProductTemplate& inAppTemplate, const std::string& offerId,
                    int discountPercent, bool isSold);
    // The callback gets the product id, the pack and the zero-based slot index.
    void InitializeBuyButton(std::function<void(const std::string&, const BFOfferReward&, int)> buyCallback,
                             BFOfferReward offerReward, const std::string& price, int index);
    void AnimatePurchase();

    const std::string& InAppProductId() const { return _inAppProductId; }
    /// Called once the sold look has played; cleared after each call.
    std::vector<std::function<void()>> OnPurchaseAnimationComplete;

protected:
    void Awake() override;

private:
    // Raised by the sold animation's last moment.
    void PurchaseAnimationCompleteHandler();

    Ref<LocalizedText> _priceText{this, "price"};
    Ref<UniversalButton> _buyBtn{this, "buyButton"};
    Ref<LocalizedText> _rubiesCountText{this, "rubiesCount"};
    Ref<Image> _itemIcon{this, "itemIcon"};
    Ref<LocalizedText> _itemCountText{this, "itemCount"};
    Ref<LocalizedText> _discountText{this, "discount"};
    Ref<LocalizedText> _ribbon1Text{this, "ribbon1"};
    Ref<LocalizedText> _ribbon2Text{this, "ribbon2"};
    Ref<Animator> _animator{this, "soldAnimator"};

    std::string _inAppProductId;
    std::string _offerId;
    // Empty until InitializeBuyButton runs, which also sets the only callback that reads it.
    std::optional<BFOfferReward> _offerReward;
    int _index = 0;
};

// Purchases are asynchronous, so the window follows them through four events: finished, refused,
// complete popup closed and offer finished. The first two are matched by product id against
// _pendingProductId, the third against the slots, and the last by offer id.
class BFOfferUI : public UIPopupBase,
                  public ISubscriber<InAppPurchaseFinishedEvent>,
                  public ISubscriber<InAppPurchaseRefusedEvent>,
                  public ISubscriber<PurchaseCompletePopupClosedEvent>,
                  public ISubscriber<OfferFinishedEvent> {
public:
    void Initialize(std::string offerId);

    void OnEvent(const InAppPurchaseFinishedEvent& e) override;
    // A click that never reached the store gives the window back.
    void OnEvent(const InAppPurchaseRefusedEvent& e) override {
        // A refusal for a product requested elsewhere must not unlock this window while its own
        // purchase is still under way.
        if (e.ProductId != _pendingProductId) return;
        _pendingProductId.clear();
        SetInteractable(true);
    }
    void OnEvent(const PurchaseCompletePopupClosedEvent& e) override;
    void OnEvent(const OfferFinishedEvent& e) override;

protected:
    void HandleDeviceExitButton() override { OnCancelClicked(); }

private:
    void InitializeOfferData();
    bool TryInitLastChance();
    void InitTitle();
    void InitTimeText();
    void InitTimer();
    void InitializeRewardSlots();
    void InitializeRewardSlot(const BFOfferReward& offerReward, BFOfferRewardSlot& rewardSlot, int index);
    void InitializeFinalReward();
    void InitMateCount(const std::vector<Reward>& finalRewards);
    void InitializeTooltip();
    void UpdateTimer();
    void OnBuyClicked(const std::string& productId, const BFOfferReward& offerInApp, int slotIndex);
    BFOfferRewardSlot* GetRewardSlotByProductId(const std::string& productId);
    void OnSlotPurchasedAnimationComplete();
    void OnCancelClicked();
    void TrySetLastChanceAsUsed();
    bool IsUsingLastChance() const;
    std::string Cohort() const;

    Ref<LocalizedText> _timeText{this, "timeText"};
    Ref<LocalizedText> _timeDescriptionText{this, "timeDescription"};
    Ref<LocalizedText> _lastChanceTimeText{this, "lastChanceTimeText"};
    Ref<Node> _offerRewardSlotsRoot{this, "slots"};
    Ref<Node> _finalRewardSlotsRoot{this, "finalRewards"};
    Ref<BFTooltip> _tooltip{this, "tooltip", RefNeed::Optional};
    Ref<LocalizedText> _mateCountLabel{this, "mateCount", RefNeed::Optional};

    // Not owned; taken from the session's managers in Initialize and null before that.
    InAppPurchaseGameManager* _inappManager = nullptr;
    std::string _offerId;
    std::shared_ptr<BFModel> _offerModel;
    std::shared_ptr<BFStateData> _offerState;
    std::shared_ptr<BFConfig> _config;
    // Points into _config, so the two have to be replaced together.
    const BFOfferVariant* _offerVariant = nullptr;
    // Set by OfferFinishedEvent and read when a sold animation ends, where it decides between
    // closing and unlocking.
    bool _offerSuccessfullyFinished = false;
    std::optional<BFOfferReward> _purchasedOffer;
    // Owns the one-second tick; assigning a new Owner stops the old one.
    Owner _timer;
    // The product of the purchase that this window started and waits for.
    std::string _pendingProductId;
    // Limits UpdateTimer to one request for the last chance; otherwise a refused request would be
    // repeated every second.
    bool _lastChanceAsked = false;
};

class IconSlotBF : public IconSlotOfferWithTimerBase {
public:
    int Order() const override { return 30; }

protected:
    // Only announces the click; BFModel subscribes to this event. OfferState must be set by then,
    // as its id is read here.
    void OnBtnClicked() override { GlobalEventManager::Publish(ShowBFClickedEvent{OfferState->Id}); }
};

}  // namespace Kavro

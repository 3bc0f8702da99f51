// The unique pack offer's window, the slot of one reward in it, and its icon in the town's side panel.
#pragma once

#include <optional>
#include <string>

#include "core/events/GlobalEventManager.h"
#include "offers/InAppOfferUI.h"
#include "offers/uniquepack/UPOffer.h"
#include "platform/draw/Image.h"
#include "shop/ShopEvents.h"
#include "town/icons/IconSlots.h"

namespace Kavro {

class InAppPurchaseGameManager;

/// The side-panel icon asks the offer's model for its window.
struct ShowUPClickedEvent : ShowOfferUIClickedEvent {};

class UPOffeRewardSlot : public UIElement {
public:
    void Initialize(const GameData& gameData, const Reward& reward);

private:
    Ref<Image> _icon{this, "icon"};
    Ref<LocalizedText> _count{this, "count"};
};

// The four overrides are private, so other code can reach them only through InAppOfferUI. Buying
// has two paths here, one for rubies and one for a store product, each with its own handler.
class UPOfferUI : public InAppOfferUI {
public:
    static constexpr char ReplacePriceSubstring[] = "{price}";

    void Initialize(std::string offerId, std::string bundleId, InAppOfferVariant offerVariant);

private:
    const std::string& ShownOfferId() const override { return _offerId; }
    bool SellsProduct(const std::string& productId) const override {
        // False while no variant is set. The test has to come first, because reading an empty
        // optional is undefined.
        return _offerVariant && productId == _offerVariant->GetRealProductID();
    }
    void OnPurchased() override;
    // Can run more than once on the same window, and each run starts the countdown anew.
    void InitBase(const std::string& offerId);
    void UpdateTimer();
    void OnCancelClicked() override;
    void TrySetLastChanceAsUsed();
    void OnRubyBuyClicked();
    void BuyUPForRuby(const BuyUPForRubiesCommand& command);
    void OnInappBuyClicked(const std::string& productId, const InAppOfferVariant& variant);
    bool IsUsingLastChance() const;

    // This text, the sale label and the price are the three optional parts, so code that touches
    // them must allow for a layout without them.
    Ref<LocalizedText> _descriptionText{this, "description", RefNeed::Optional};
    Ref<LocalizedText> _timeText{this, "timeText"};
    Ref<LocalizedText> _lastChanceTimeText{this, "lastChanceTimeText"};
    Ref<LocalizedText> _lastChanceLabelText{this, "lastChanceLabel"};
    Ref<Node> _lastChanceRoot{this, "lastChance"};
    Ref<Node> _timerRoot{this, "timer"};
    Ref<UniversalButton> _buyBtn{this, "buyButton"};
    Ref<LocalizedText> _saleLabelText{this, "saleLabel", RefNeed::Optional};
    Ref<LocalizedText> _priceText{this, "price", RefNeed::Optional};
    Ref<Node> _rewards{this, "rewards"};
    Ref<Node> _slotTemplate{this, "slotTemplate"};

    // Not owned, and null until it is set.
    InAppPurchaseGameManager* _inappManager = nullptr;
    std::shared_ptr<UPStateData> _upState;
    // Empty until an offer is shown, and SellsProduct claims no product till then.
    std::optional<InAppOfferVariant> _offerVariant;
    std::string _offerId, _bundleId;
    /// Owns the countdown, which each InitBase restarts.
    Owner _timer;
    bool _lastChanceAsked = false;
};

class IconSlotUP : public IconSlotOfferWithTimerBase {
public:
    int Order() const override { return 30; }

protected:
    // Needs OfferState to be set. The event adds no field of its own, so the id goes into its
    // base, and the window is left to whoever handles the event.
    void OnBtnClicked() override { GlobalEventManager::Publish(ShowUPClickedEvent{OfferState->Id}); }
};

}  // namespace Kavro

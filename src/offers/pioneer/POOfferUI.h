// The pioneer offer's window: one pack at a discount, its old price crossed out, in a portrait and a landscape
// panel of which the one that fits the screen is shown.
#pragma once

#include <optional>
#include <string>

#include "core/events/GlobalEventManager.h"
#include "offers/InAppOfferUI.h"
#include "offers/pioneer/POOffer.h"
#include "shop/ShopEvents.h"
#include "ui/texts/OfferKindTextIds.h"

namespace Kavro {

class GameSession;
class Image;
class InAppPurchaseGameManager;

class POOfferPanel : public UIElement {
public:
    void Initialize(GameSession& gameSession, const std::string& offerId, const POOfferVariant& variant);

    std::function<void()> OnBuyClicked;
    std::function<void()> OnCancelClicked;

private:
    Ref<LocalizedText> _title{this, "title", RefNeed::Optional};
    Ref<LocalizedText> _newPriceText{this, "newPrice"};
    Ref<LocalizedText> _oldPriceText{this, "oldPrice"};
    Ref<LocalizedText> _discountText{this, "discount"};
    Ref<LocalizedText> _mateDurationText{this, "mateDuration"};
    Ref<LocalizedText> _rubiesCountText{this, "rubiesCount"};
    Ref<LocalizedText> _boostersDurationText{this, "boostersDuration"};
    Ref<Node> _boosterIcons{this, "boosterIcons"};
    Ref<UniversalButton> _buyButton{this, "buyButton"};
    // Its own name, since the window's cross is "closeButton"; a bundle made before it has none, and the cross serves.
    Ref<UniversalButton> _closeBtn{this, "noButton", RefNeed::Optional};

    GameSession* _gameSession = nullptr;
    std::string _offerId;
    std::optional<POOfferVariant> _offerVariant;
    std::shared_ptr<POStateData> _poState;
    InAppPurchaseGameManager* _inappManager = nullptr;
};

class POOfferUI : public InAppOfferUI {
public:
    void Initialize(std::string offerId, const POOfferVariant& variant);
    void InitPanel(POOfferPanel& panel, const std::string& offerId, const POOfferVariant& variant);
    void HandleOrientation();

    void OnCloseConfirmClicked() { TweenOutAndClose(); }
    void OnCloseCancelClicked() {}

protected:
    void OnOrientationChange(MobileOrientation) override { HandleOrientation(); }

private:
    const std::string& ShownOfferId() const override { return _offerId; }
    bool SellsProduct(const std::string& productId) const override { return productId == _productId; }
    void OnPurchased() override;
    void OnBuyClicked();
    void OnCancelClicked() override;

    Ref<POOfferPanel> _verticalPanel{this, "verticalPanel"};
    Ref<POOfferPanel> _horizontalPanel{this, "horizontalPanel"};

    std::string _offerId;
    std::string _productId;
    std::string _groupId;
    bool _hasTriedToRefuse = false;
};

}  // namespace Kavro

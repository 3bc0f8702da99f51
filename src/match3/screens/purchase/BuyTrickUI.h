// The popup that sells a pack of one trick or one booster for rubies, and the one that announces a booster.
#pragma once

#include <string>

#include "gamedata/templates/EconomyTemplates.h"
#include "platform/draw/Image.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class BaseCommand;
class PriceButton;

class BuyTrickUI : public UIPopupBase {
public:
    BuyTrickUI();

    void Initialize(const BoosterTemplate& booster);
    void Initialize(const TrickTemplate& trick);

private:
    void Initialize(const std::string& itemId, const std::string& offerId, const std::string& descriptionKey);
    void TryBuyItem(const ShopOfferTemplate& offer);
    void BuyItem(const BaseCommand& command);

    Ref<Image> _icon{this, "itemIcon"};
    Ref<LocalizedText> _description{this, "description"};
    Ref<PriceButton> _buyBtn;

    PurchaseUILocation _purchaseLocation = PurchaseUILocation::BuyTrick;
    std::string _purchaseReason, _spentFor;
};

class NewBoosterUI : public UIPopupBase {
public:
    void Initialize(BoosterId boosterId);

private:
    Ref<Node> _boosterIcon{this, "boosterIcon"};
    Ref<LocalizedText> _itemText{this, "description"};
    Ref<UniversalButton> _okBtn{this, "okButton"};
};

}  // namespace Kavro

// How the popups around a level ask for rubies and take them.
#pragma once

#include <memory>
#include <string_view>

#include "gamedata/templates/EconomyTemplates.h"
#include "shop/rubies/RubiesDiscountLabel.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class BaseCommand;

// On a button's node: writes the price on it, with a discount over it if the player is granted one.
class PriceButton : public Component {
public:
    // The text has a "{price}" in it.
    void Initialize(GameSession& session, std::string_view textId, const Price& basePrice, PurchaseUILocation location);

    UniversalButton& Button() const { return *_button; }
    // 0 for none.
    int DiscountPrice() const { return _discountPrice; }
    int PriceToPay() const { return _discountPrice != 0 ? _discountPrice : _basePrice.Count; }

private:
    Ref<UniversalButton> _button{this, ""};
    Ref<RubiesDiscountLabel> _discountLabel{this, "discountLabel"};

    Price _basePrice;
    int _discountPrice = 0;
};

// Calls `buy` at once unless the player is short of the price. Then the popup hides behind the bank, and afterwards
// either `buy` or `comeBack` is called. Both belong to the popup.
void BuyOrVisitBank(UIPopupBase& popup, std::shared_ptr<const BaseCommand> command, std::string_view bankSource,
                    Action buy, Action comeBack);

// Tells analytics of rubies spent in the running level.
void ReportLevelPurchase(GameSession& session, int rubies, bool isPreDefeat);

}  // namespace Kavro

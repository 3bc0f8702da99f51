// A tag that crosses out a price and shows a lower one above it.
#pragma once

#include "gamedata/Reward.h"
#include "platform/draw/Label.h"
#include "ui/windows/UIElement.h"

namespace Kavro {

// The theme's <DiscountLabel>, as a child of the button or row that holds the price. It starts hidden.
class RubiesDiscountLabel : public UIElement {
public:
    // Shows it over the place where `basePriceText` has the base price's number.
    void Initialize(const Label& basePriceText, const Price& basePrice, int discountPrice);

private:
    Ref<Label> _priceText{this, "discountPrice"};
};

}  // namespace Kavro

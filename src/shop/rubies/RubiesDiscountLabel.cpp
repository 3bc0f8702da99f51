/*
 * Shows the tag with the lower price and centres it on the base price's digits by moving it along
 * x only, so its height stays as the layout has it.
 */
#include "shop/rubies/RubiesDiscountLabel.h"

#include "platform/templates/Template.h"
#include "ui/windows/UIUtils.h"

namespace Kavro {

KAVRO_COMPONENT(RubiesDiscountLabel);

void RubiesDiscountLabel::Initialize(const Label& basePriceText, const Price& basePrice, int discountPrice) {
    Show();
    _priceText->SetText(std::to_string(discountPrice));

    const Rect number = UIUtils::GetSubstringWorldRect(basePriceText, std::to_string(basePrice.Count));
    Vec3 position = GetNode().WorldPosition();
    position.x = number.Center().x;
    GetNode().SetWorldPosition(position);
}

}  // namespace Kavro

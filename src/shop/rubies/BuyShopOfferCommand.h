// Buying lives, tricks and boosters for rubies, at the full price or at a discount.
#pragma once

#include <string>

#include "gamedata/templates/EconomyTemplates.h"
#include "progress/commands/BaseCommand.h"

namespace Kavro {

class BuyShopOfferCommand : public BaseCommand {
public:
    // The two texts are the analytics sources of the payment and of what it buys.
    BuyShopOfferCommand(std::string offerId, int discountPrice, std::string spentFor, std::string purchaseReason)
        : _offerId(std::move(offerId)),
          _discountPrice(discountPrice),
          _spentFor(std::move(spentFor)),
          _purchaseReason(std::move(purchaseReason)) {}

    // The only failure is NotEnoughItems. Throws for an unknown offer.
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override {
        return CommandInfo(", OfferId: {}, DiscountPrice: {}")
            .Tracked("OfferId", _offerId)
            .Tracked("DiscountPrice", _discountPrice);
    }
    Price PriceOf(const ShopOfferTemplate& offer) const;

    std::string _offerId;
    int _discountPrice;
    std::string _spentFor;
    std::string _purchaseReason;
};

namespace DiscountHelper {

inline constexpr int NO_DISCOUNT = 0;

// The price that is offered to a player who cannot pay the full one. The chance is drawn anew each second.
int DefineDiscountPrice(PurchaseUILocation purchaseUILocation, const Price& basePrice, const GameData& gameData,
                        const PlayerProgress& playerProgress);

}  // namespace DiscountHelper
}  // namespace Kavro

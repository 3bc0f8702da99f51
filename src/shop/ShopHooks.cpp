#include "shop/ShopHooks.h"

#include "core/json/JsonTypes.h"
#include "progress/offers/OfferStateBase.h"

#include "platform/base/Reset.h"

namespace Kavro {
namespace {

const ResetRegistration reset(ResetPhase::Game, [] { ShopHooks::Instance() = {}; });

}  // namespace

ShopHooks& ShopHooks::Instance() {
    static ShopHooks hooks;
    return hooks;
}

const SaleHandler* ShopHooks::FindSaleHandler(const OfferStateBase& offer) const {
    // Every kind that can be saved has a name; one that has none has no row either.
    const std::type_info& type = typeid(offer);
    for (const SaleHandler& handler : SaleHandlers) {
        if (JsonTypes::IsNamed(type, handler.OfferClass)) return &handler;
    }
    return nullptr;
}

}  // namespace Kavro

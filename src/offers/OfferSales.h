// The sale rows that kinds of offer share. A kind's registration lists its row among its Sales:
//
//     feature.Sales = {OfferSales::FinishOnSuccess<ROManager>("ROStateData")};
#pragma once

#include <string>

#include "core/managers/ManagersHub.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/BaseCommand.h"
#include "progress/offers/OfferStateBase.h"
#include "shop/ShopHooks.h"

namespace Kavro::OfferSales {

/// A completed sale that the offer referred ends the offer when its live model's configuration says so.
template <class Manager>
SaleHandler FinishOnSuccess(std::string offerClass) {
    return {std::move(offerClass), [](const CommandContext& context, OfferStateBase& offer, const std::string&) {
                const Manager* manager = context.Managers.TryGet<Manager>();
                const auto model = manager ? manager->GetModel(offer.Id) : nullptr;
                if (model && model->Config->CompleteOnSuccess)
                    offer.Finish(OfferFinishReason::Success, context.Progress.SessionsState.InGameTime);
            }};
}

}  // namespace Kavro::OfferSales

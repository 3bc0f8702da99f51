// Where the offers, which lie in a higher tier, plug into the shop. Both are emptied by a game reset.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Kavro {

class OfferStateBase;
class PlayerProgress;
struct CommandContext;

// How one kind of offer settles a completed sale that it referred, inside the command that reports the sale.
struct SaleHandler {
    // The class of the kind's saved state, by its "$type".
    std::string OfferClass;
    std::function<void(const CommandContext&, OfferStateBase& offer, const std::string& productId)> Settle;
};

struct ShopHooks {
    static ShopHooks& Instance();

    // Null for an offer whose kind is not told of its sales.
    const SaleHandler* FindSaleHandler(const OfferStateBase& offer) const;

    // One row for each kind of offer that wants to hear of its sales; the first row of the offer's class is used.
    std::vector<SaleHandler> SaleHandlers;

    // The ids of the offer packs that are active and have started. The bank has a slot for each.
    std::function<std::vector<std::string>(const PlayerProgress&)> RunningOfferPacks;
};

}  // namespace Kavro

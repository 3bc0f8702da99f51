// Where the offers, which lie in a higher tier, plug into the shop. Both are emptied by a game reset.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Kavro {

class OfferStateBase;
class PlayerProgress;
struct CommandContext;

struct ShopHooks {
    static ShopHooks& Instance();

    // One for each kind of offer that wants to hear of its completed sales. They are asked in order, inside a command,
    // until one answers that the offer is of its kind.
    std::vector<std::function<bool(const CommandContext&, OfferStateBase& offer, const std::string& productId)>>
        SaleHandlers;

    // The ids of the offer packs that are active and have started. The bank has a slot for each.
    std::function<std::vector<std::string>(const PlayerProgress&)> RunningOfferPacks;
};

}  // namespace Kavro

// Offer packs: products of the design data that the bank sells for a while once their requirements hold. Each
// opening of the bank spawns and starts the packs that the player may have; buying a pack's product ends it.
#pragma once

#include <string>
#include <vector>

#include "offers/BaseOfferManager.h"
#include "progress/offers/OfferPackState.h"
#include "shop/ShopEvents.h"

namespace Kavro {

/// Its offers come from the design data, never from the manifest, so it has no repositories and no models.
class OfferPackManager
    : public BaseOfferManager<BaseOfferRepository<OfferConfig>, OfferConfig, BaseOfferModel, OPStateData>,
      public ISubscriber<BankUIShownEvent>,
      public ISubscriber<InAppPurchaseFinishedEvent> {
public:
    explicit OfferPackManager(GameSession& gameSession);

    void OnEvent(const BankUIShownEvent& e) override;
    void OnEvent(const InAppPurchaseFinishedEvent& e) override;

    /// Every pack, in the design data's order, that may start now.
    void TrySpawnNewOfferPacks();

    /// The ids of the packs that run, for the bank's slots.
    static std::vector<std::string> RunningOfferPacks(const PlayerProgress& progress);

protected:
    void UpdateOffers() override;
};

}  // namespace Kavro

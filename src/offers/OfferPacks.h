// Offer packs: products of the design data that the bank sells for a while once their requirements hold. Each
// opening of the bank spawns and starts the packs that the player may have; buying a pack's product ends it.
#pragma once

#include <string>
#include <vector>

#include "offers/BaseOfferManager.h"
#include "platform/draw/Image.h"
#include "progress/offers/OfferPackState.h"
#include "shop/ShopEvents.h"
#include "shop/bank/BankRewardsPanel.h"
#include "ui/queues/BaseQueueAction.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

/// Opens an offer pack's window.
struct ShowOPClickedEvent : ShowOfferUIClickedEvent {};

/// Its offers come from the design data, never from the manifest, so it has no repositories and no models.
class OfferPackManager
    : public BaseOfferManager<BaseOfferRepository<OfferConfig>, OfferConfig, BaseOfferModel, OPStateData>,
      public ISubscriber<BankUIShownEvent>,
      public ISubscriber<InAppPurchaseFinishedEvent>,
      public ISubscriber<ShowOPClickedEvent> {
public:
    explicit OfferPackManager(GameSession& gameSession);

    void OnEvent(const BankUIShownEvent& e) override;
    void OnEvent(const InAppPurchaseFinishedEvent& e) override;
    /// Opens the pack's window.
    void OnEvent(const ShowOPClickedEvent& e) override;

    /// Every pack, in the design data's order, that may start now.
    void TrySpawnNewOfferPacks();

    /// The ids of the packs that run, for the bank's slots.
    static std::vector<std::string> RunningOfferPacks(const PlayerProgress& progress);

protected:
    void UpdateOffers() override;
};

/// One pack, its contents and its buy button. The bank sells the packs in its own slots; this window serves a screen
/// that shows a single pack. It closes on the store's answer, whatever it is.
class OfferPackUI : public UIPopupBase, public ISubscriber<InAppPurchaseFinishedEvent> {
public:
    void Initialize(const std::string& offerPackId);

    void OnEvent(const InAppPurchaseFinishedEvent& e) override;

private:
    Ref<Image> _itemIcon{this, "_itemIcon"};
    Ref<BankRewardsPanel> _rewards{this, "rewards"};
    Ref<UniversalButton> _buyBtn{this, "_buyBtn"};

    const OfferPackTemplate* _offerTemplate = nullptr;
    const InAppProductTemplate* _inappTemplate = nullptr;
};

/// Asks for an offer pack's window, and waits until it is closed. No feature queues it.
class OPSpawnedPopupAction : public WindowQueueAction<OfferPackUI> {
public:
    OPSpawnedPopupAction(GameSession& session, std::string offerPackId)
        : WindowQueueAction(session), _offerPackId(std::move(offerPackId)) {}

    int GetPriority() const override { return 75; }

private:
    void DoExecute() override;

    std::string _offerPackId;
};

}  // namespace Kavro

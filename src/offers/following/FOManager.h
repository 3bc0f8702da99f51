// The following offers of the manifest: their manager, the live model of each running one, which watches the
// player's purchases, and the town-queue step that opens the pack's window after one.
#pragma once

#include <optional>

#include "offers/BaseOfferManager.h"
#include "offers/OfferQueueSteps.h"
#include "offers/following/FOOfferUI.h"
#include "ui/windows/UIEvents.h"

namespace Kavro {

class FOModel : public BaseOfferModel,
                public ISubscriber<UIClosedEvent>,
                public ISubscriber<BuyInAppClickedEvent>,
                public ISubscriber<InAppPurchaseFinishedEvent> {
public:
    FOModel(GameSession& gameSession, std::shared_ptr<FOConfig> config, std::shared_ptr<FOStateData> state,
            OfferResourcesConfig resourcesConfig);

    std::shared_ptr<FOConfig> TypedConfig() const { return std::static_pointer_cast<FOConfig>(BaseOfferModel::Config); }

    void OnEvent(const UIClosedEvent& e) override;
    void OnEvent(const BuyInAppClickedEvent& e) override;
    void OnEvent(const InAppPurchaseFinishedEvent& e) override;

    /// The pack to offer once this product is bought, or nothing; may draw from the shared random source.
    std::optional<FOOfferVariantGroup> GetInAppDataByProductId(const std::string& productId) const;
    /// The followed product's own rewards and the pack's added ones.
    std::vector<Reward> GetOfferRewards(const FOOfferVariantGroup& pack) const;
    FOOfferUI& GetFOPopup();

    bool CanOpenWindow() const;
    bool TryAutoOpenWindow() override;
    void ShowPopup();
    void AutoOpenWindowIfNeeded();
    bool IsOpenWindowActionScheduled() const;

    const std::optional<FOOfferVariantGroup>& InAppData() const { return _inAppData; }

private:
    InAppPurchaseGameManager* _inAppManager;
    std::optional<FOOfferVariantGroup> _inAppData;
    bool _autoOpenPending = false;
};

class FOManager : public BaseOfferManager<FORepository, FOConfig, FOModel, FOStateData> {
public:
    explicit FOManager(GameSession& gameSession);

    void TrySpawnFOOffers();

protected:
    void OnTownEnter() override;
    void UpdateOffers() override;
    void OnOfferStarted(const std::string& /*id*/) override {}
};

class FOAutoOpenPopupAction : public OfferAutoOpenPopupAction<FOManager, FOOfferUI, 75> {
    using OfferAutoOpenPopupAction::OfferAutoOpenPopupAction;
};

}  // namespace Kavro

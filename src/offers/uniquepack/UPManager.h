// The unique pack offers of the manifest: their manager, the live model of each running one, and the town-queue step
// that opens a window by itself.
#pragma once

#include "offers/BaseOfferManager.h"
#include "offers/InAppOfferWindow.h"
#include "offers/OfferQueueSteps.h"
#include "offers/uniquepack/UPOfferUI.h"

namespace Kavro {

class InAppPurchaseGameManager;

class UPModel : public BaseOfferModel, public ISubscriber<ShowUPClickedEvent> {
public:
    UPModel(GameSession& gameSession, std::shared_ptr<UPConfig> config, std::shared_ptr<UPStateData> state,
            OfferResourcesConfig resourcesConfig);

    std::shared_ptr<UPStateData> TypedState() const {
        return std::static_pointer_cast<UPStateData>(BaseOfferModel::State);
    }
    std::shared_ptr<UPConfig> TypedConfig() const { return std::static_pointer_cast<UPConfig>(BaseOfferModel::Config); }

    /// The variant that the player would get gives the item.
    bool SellsReward(std::string_view itemId, const GameData& gameData,
                     const PlayerProgress& playerProgress) const override;

    void OnEvent(const ShowUPClickedEvent& e) override;

    void OnOfferStarted();
    void AutoOpenWindowIfNeeded();
    void EnqueueAutoOpenAction();
    bool IsOpenWindowActionScheduled() const;
    CantOpenWindowReason CheckIfCanOpenWindow() const;
    bool CanOpenWindow() const { return CheckIfCanOpenWindow() == CantOpenWindowReason::None; }
    bool TryAutoOpenWindow() override;
    // Whether the window opened.
    bool StartOfferAndShowPopup();
    void TryShowOfferByClick();
    std::optional<InAppOfferVariant> GetOfferVariantByInAppId(const std::string& baseInAppId) const;
    UPOfferUI& GetUPPopup();
    IconSlotUP& GetUPOfferSlotIcon();

private:
    InAppPurchaseGameManager* _inAppPurchaseGameManager;
};

class UPManager : public BaseOfferManager<UPRepository, UPConfig, UPModel, UPStateData> {
public:
    explicit UPManager(GameSession& gameSession);

    void TrySpawnUPOffers();

protected:
    void OnTownEnter() override;
    void UpdateOffers() override;
    void OnOfferStarted(const std::string& id) override;
};

class UPAutoOpenPopupAction : public OfferAutoOpenPopupAction<UPManager, UPOfferUI, 75> {
    using OfferAutoOpenPopupAction::OfferAutoOpenPopupAction;
};

/// The purchase flow's row for a unique pack that sold its product: the offer ends when its configuration says so.
void SettleUPSale(const CommandContext& context, OfferStateBase& offer, const std::string& productId);

}  // namespace Kavro

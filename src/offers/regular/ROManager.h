// The regular offers of the manifest: their manager, the live model of each running one, and the town-queue step
// that opens a window by itself.
#pragma once

#include "offers/BaseOfferManager.h"
#include "offers/InAppOfferWindow.h"
#include "offers/OfferQueueSteps.h"
#include "offers/regular/ROOfferUI.h"

namespace Kavro {

class ROModel : public BaseOfferModel, public ISubscriber<ShowROClickedEvent> {
public:
    ROModel(GameSession& gameSession, std::shared_ptr<ROConfig> config, std::shared_ptr<ROStateData> state,
            OfferResourcesConfig resourcesConfig);

    std::shared_ptr<ROStateData> TypedState() const {
        return std::static_pointer_cast<ROStateData>(BaseOfferModel::State);
    }
    std::shared_ptr<ROConfig> TypedConfig() const { return std::static_pointer_cast<ROConfig>(BaseOfferModel::Config); }
    /// The variant of the state, once looked up.
    const ROOfferVariant* Offer();

    void Dispose() override;
    void OnEvent(const ShowROClickedEvent& e) override;

    void OnOfferStarted();
    void OnTownEnter() { _isInAppInvalid = false; }
    void AutoOpenWindowIfNeeded();
    void EnqueueAutoOpenAction();
    bool IsOpenWindowActionScheduled() const;
    CantOpenWindowReason CheckIfCanOpenWindow();
    bool CanOpenWindow() { return CheckIfCanOpenWindow() == CantOpenWindowReason::None; }
    bool TryAutoOpenWindow() override;
    void TryShowOfferByClick();
    ROOfferUI& GetROPopup();
    IconSlotRO& GetROSlotIcon();

private:
    // Whether the window opened.
    bool StartOfferAndShowPopup();

    InAppPurchaseGameManager* _inAppPurchaseGameManager;
    std::optional<ROOfferVariant> _offer;
    bool _isInAppInvalid = false;
};

class ROManager : public BaseOfferManager<RORepository, ROConfig, ROModel, ROStateData> {
public:
    explicit ROManager(GameSession& gameSession);

protected:
    void OnTownEnter() override;
    void UpdateOffers() override;
    void OnOfferStarted(const std::string& id) override;
};

class ROAutoOpenPopupAction : public OfferAutoOpenPopupAction<ROManager, ROOfferUI, 75> {
    using OfferAutoOpenPopupAction::OfferAutoOpenPopupAction;
};

}  // namespace Kavro

// The segmented offers of the manifest: their manager, the live model of each running one, and the town-queue step
// that opens a window by itself.
#pragma once

#include "offers/BaseOfferManager.h"
#include "offers/InAppOfferWindow.h"
#include "offers/OfferQueueSteps.h"
#include "offers/segmented/SOOfferUI.h"

namespace Kavro {

class SOModel : public BaseOfferModel, public ISubscriber<ShowSOClickedEvent> {
public:
    SOModel(GameSession& gameSession, std::shared_ptr<SOConfig> config, std::shared_ptr<SOStateData> state,
            OfferResourcesConfig resourcesConfig);

    std::shared_ptr<SOStateData> TypedState() const {
        return std::static_pointer_cast<SOStateData>(BaseOfferModel::State);
    }
    std::shared_ptr<SOConfig> TypedConfig() const { return std::static_pointer_cast<SOConfig>(BaseOfferModel::Config); }

    void OnEvent(const ShowSOClickedEvent& e) override;

    void OnOfferStarted();
    void EnqueueAutoOpenAction();
    bool IsOpenWindowActionScheduled() const;
    void AutoOpenWindowIfNeeded();
    bool TryAutoOpenWindow() override;
    CantOpenWindowReason CheckIfCanOpenWindow() const;
    bool CanOpenWindow() const { return CheckIfCanOpenWindow() == CantOpenWindowReason::None; }
    void StartOfferAndShowPopup();
    void TryShowOfferByClick();
    SOOfferUI& GetSOPopup();
    IconSlotSO& GetSOSlotIcon();

private:
    InAppPurchaseGameManager* _inappManager;
};

class SOManager : public BaseOfferManager<SORepository, SOConfig, SOModel, SOStateData> {
public:
    explicit SOManager(GameSession& gameSession);

    void TrySpawnSOOffers();

protected:
    void OnTownEnter() override;
    void UpdateOffers() override;
    void OnOfferStarted(const std::string& id) override;
};

class SOAutoOpenPopupAction : public OfferAutoOpenPopupAction<SOManager, SOOfferUI, 75> {
    using OfferAutoOpenPopupAction::OfferAutoOpenPopupAction;
};

}  // namespace Kavro

// The pioneer offers of the manifest: their manager, the live model of each running one, which notes a lost level,
// and the town-queue step that opens the window on the way back to the town.
#pragma once

#include "match3/screens/level/LevelFlowEvents.h"
#include "offers/BaseOfferManager.h"
#include "offers/OfferQueueSteps.h"
#include "offers/pioneer/POOfferUI.h"

namespace Kavro {

class POModel : public BaseOfferModel,
                public ISubscriber<Match3StateEnteredEvent>,
                public ISubscriber<Match3FinishEvent> {
public:
    POModel(GameSession& gameSession, std::shared_ptr<POConfig> config, std::shared_ptr<POStateData> state,
            OfferResourcesConfig resourcesConfig);

    std::shared_ptr<POConfig> TypedConfig() const { return std::static_pointer_cast<POConfig>(BaseOfferModel::Config); }

    void OnEvent(const Match3StateEnteredEvent& e) override;
    void OnEvent(const Match3FinishEvent& e) override;

    POOfferUI& GetPOPopup();
    void AutoOpenWindowIfNeeded();
    bool IsOpenWindowActionScheduled() const;
    bool TryAutoOpenWindow() override;
    /// Spends the arming of a lost level, whatever the answer.
    bool CanOpenWindow();
    // Whether the window opened.
    bool ShowPopup();
    // Runs the purchased command through the session's processor, so that it is logged and announced like any other.
    void OnPurchaseComplete();

    bool IsLevelFailed() const { return _isLevelFailed; }

private:
    InAppPurchaseGameManager* _inAppManager;
    bool _isLevelFailed = false;
    Match3::Match3GameReason _runningLevelReason = Match3::Match3GameReason::Saga;
};

class POManager : public BaseOfferManager<PORepository, POConfig, POModel, POStateData> {
public:
    explicit POManager(GameSession& gameSession);

    void TrySpawnPOOffers();
    void TryAutoOpenOffers();

protected:
    void OnTownEnter() override;
    void UpdateOffers() override;
    void OnOfferStarted(const std::string& /*id*/) override {}
};

class POAutoOpenPopupAction : public OfferAutoOpenPopupAction<POManager, POOfferUI, 75> {
    using OfferAutoOpenPopupAction::OfferAutoOpenPopupAction;
};

/// The purchase flow's row for a pack that a pioneer offer sold.
void SettlePOSale(const CommandContext& context, OfferStateBase& offer, const std::string& productId);

}  // namespace Kavro

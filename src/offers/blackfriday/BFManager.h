// The black-friday offers of the manifest: their manager, the live model of each running one, the town-queue step
// that opens the window, and the one that shows the final reward.
#pragma once

#include <vector>

#include "offers/BaseOfferManager.h"
#include "offers/InAppOfferWindow.h"
#include "offers/OfferQueueSteps.h"
#include "offers/blackfriday/BFOfferUI.h"
#include "town/quests/DisenchantRewardPopupUI.h"

namespace Kavro {

class BFModel : public BaseOfferModel, public ISubscriber<ShowBFClickedEvent> {
public:
    BFModel(GameSession& gameSession, std::shared_ptr<BFConfig> config, std::shared_ptr<BFStateData> state,
            OfferResourcesConfig resourcesConfig);

    std::shared_ptr<BFStateData> TypedState() const {
        return std::static_pointer_cast<BFStateData>(BaseOfferModel::State);
    }
    std::shared_ptr<BFConfig> TypedConfig() const { return std::static_pointer_cast<BFConfig>(BaseOfferModel::Config); }

    void OnEvent(const ShowBFClickedEvent& e) override;
    void Dispose() override;
    /// The final reward gives the item.
    bool SellsReward(std::string_view itemId, const GameData& gameData,
                     const PlayerProgress& playerProgress) const override;

    CantOpenWindowReason CheckIfCanOpenWindow() const;
    bool CanOpenWindow() const { return CheckIfCanOpenWindow() == CantOpenWindowReason::None; }
    void EnqueueAutoOpenAction();
    void AutoOpenWindowIfNeeded();
    bool TryAutoOpenWindow() override;
    BFOfferUI& GetBFPopup();
    IconSlotBF& GetBFSlotIcon();
    void ApplyBFFinalReward();
    void ShowFinalRewardPopup();

private:
    InAppPurchaseGameManager* _inAppManager;
};

class BFManager : public BaseOfferManager<BFRepository, BFConfig, BFModel, BFStateData> {
public:
    explicit BFManager(GameSession& gameSession);

    void TrySpawnBFOffers();

protected:
    void OnTownEnter() override;
    void UpdateOffers() override;
    void OnOfferStarted(const std::string& id) override;
    void OnOfferFinished(const std::string& id) override;
    bool ValidateOfferDataCompatibility(const BFStateData& state, const BFRepository& repository) override;
};

class BFAutoOpenPopupAction : public OfferAutoOpenPopupAction<BFManager, BFOfferUI, 75> {
    using OfferAutoOpenPopupAction::OfferAutoOpenPopupAction;
};

class BFOfferGetFinalRewardQueueAction : public WindowQueueAction<DisenchantRewardPopupUI> {
public:
    BFOfferGetFinalRewardQueueAction(GameSession& gameSession, std::vector<Reward> rewards,
                                     std::shared_ptr<BFStateData> state)
        : WindowQueueAction(gameSession), _rewards(std::move(rewards)), _state(std::move(state)) {}

    int GetPriority() const override { return 78; }

private:
    void DoExecute() override;

    std::vector<Reward> _rewards;
    std::shared_ptr<BFStateData> _state;
};

/// The purchase flow's row for a pack that a black-friday offer sold: the pack is marked, and the last one ends the
/// offer with success.
void SettleBFSale(const CommandContext& context, OfferStateBase& offer, const std::string& productId);

}  // namespace Kavro

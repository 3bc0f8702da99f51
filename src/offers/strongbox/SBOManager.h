// The strongbox offer's live side: the model of a running box (its windows, and the rubies of each won level), the
// manager that spawns, validates and expires the boxes, and the queue steps of its popups.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gamedata/levels/LevelOutcome.h"
#include "offers/BaseOfferManager.h"
#include "offers/InAppOfferWindow.h"
#include "offers/OfferQueueSteps.h"
#include "offers/strongbox/SBOOffer.h"
#include "offers/strongbox/SBOWindows.h"
#include "ui/queues/BaseQueueAction.h"

namespace Kavro {

class InAppPurchaseGameManager;

// Built on a state and config shared with the rest of the game, so changes made by commands are
// visible here at once. Click handlers compare the event's offer id; the won-level handler acts
// for all boxes from the first model.
class SBOModel : public BaseOfferModel,
                 public ISubscriber<ShowSBOClickedEvent>,
                 public ISubscriber<ShowSBOInfoClickedEvent>,
                 public ISubscriber<Match3WonEvent> {
public:
    SBOModel(GameSession& gameSession, std::shared_ptr<SBOConfig> config, std::shared_ptr<SBOStateData> state,
             OfferResourcesConfig resourcesConfig);

    // The cast shares ownership and gives null for another type. Callers dereference it untested,
    // relying on the constructor taking only SBOStateData.
    std::shared_ptr<SBOStateData> TypedState() const {
        return std::dynamic_pointer_cast<SBOStateData>(BaseOfferModel::State);
    }
    std::shared_ptr<SBOConfig> TypedConfig() const {
        return std::dynamic_pointer_cast<SBOConfig>(BaseOfferModel::Config);
    }

    void OnEvent(const ShowSBOClickedEvent& e) override;
    void OnEvent(const ShowSBOInfoClickedEvent& e) override;
    void OnEvent(const Match3WonEvent& e) override;

    void OnOfferStarted();
    void EnqueueAutoOpenAction();
    CantOpenWindowReason CheckIfCanOpenWindow() const;
    bool CanOpenWindow() const { return CheckIfCanOpenWindow() == CantOpenWindowReason::None; }
    // True means a window was requested and its closing can be waited for; false means nothing was
    // started.
    bool TryAutoOpenWindow() override;
    void StartOfferAndShowPopup();
    void TryShowOfferByClick();
    void ShowSBOInfo();
    IconSlotSBO& GetSBOSlotIcon();
    SBOMatch3WinUI& GetSBOMatch3WinUI();
    void AutoOpenWindowIfNeeded();
    // The windows and icon come from this bundle, so it has to be loaded before they are created.
    bool HasBundle() const;

private:
    // Not owned; looked up once in the constructor and null if the manager was not found then.
    InAppPurchaseGameManager* _inAppManager = nullptr;
};

class SBOManager : public BaseOfferManager<SBORepository, SBOConfig, SBOModel, SBOStateData> {
public:
    explicit SBOManager(GameSession& gameSession);

protected:
    bool ValidateOfferDataCompatibility(const SBOStateData& state, const SBORepository& repository) override;
    // Nothing happens on load: spawning is left to OnTownEnter.
    void OnManifestLoaded(bool /*result*/) override {}
    void OnTownEnter() override;
    void UpdateOffers() override;
    void OnOfferStarted(const std::string& id) override;

private:
    void TrySpawnSBOOffers();
};

// Keeps only the offer's id and finds the model when it runs, because the box may be gone by the
// time its turn comes.
class SBOAutoOpenPopupAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    SBOAutoOpenPopupAction(GameSession& session, std::string offerId)
        : BaseQueueAction(session), _offerId(std::move(offerId)) {}
    int GetPriority() const override { return QueueActionPriority::SBOAutoOpen; }
    void OnEvent(const UIClosedEvent& e) override;

private:
    // Must either open a window or call Complete, or the queue stays on this action.
    void DoExecute() override;

    std::string _offerId;
};

/// After a won level: the rubies that it put into the box.
class Match3WinSBOAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    // The four counts are all int, so swapped arguments still compile; keep the order at the call.
    Match3WinSBOAction(GameSession& session, std::string offerId, int currentCount, int delta, int minRubiesToBuy,
                       int maxRubiesToBuy)
        : BaseQueueAction(session),
          _offerId(std::move(offerId)),
          _currentCount(currentCount),
          _delta(delta),
          _minRubiesToBuy(minRubiesToBuy),
          _maxRubiesToBuy(maxRubiesToBuy) {}
    int GetPriority() const override { return QueueActionPriority::Match3WinSBO; }
    void OnEvent(const UIClosedEvent& e) override;

private:
    void DoExecute() override;

    std::string _offerId;
    // Captured right after the win, so later changes to the box don't alter what is shown.
    // _currentCount is the amount before the win and _delta what was added after capping, such as
    // 95 and 5 for a box that ends at 100.
    int _currentCount, _delta, _minRubiesToBuy, _maxRubiesToBuy;
};

/// After a bought box: the rubies fly to the purse.
class SBOShowRewardQueueAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    // Takes its own copies of the bundle id and resources, so it can open the window without the
    // offer's model.
    SBOShowRewardQueueAction(GameSession& session, std::string offerId, std::string bundleId,
                             OfferResourcesConfig resourcesConfig, int addedAmount)
        : BaseQueueAction(session),
          _offerId(std::move(offerId)),
          _bundleId(std::move(bundleId)),
          _resourcesConfig(std::move(resourcesConfig)),
          _addedAmount(addedAmount) {}
    int GetPriority() const override { return QueueActionPriority::OfferGetFinalReward; }
    void OnEvent(const UIClosedEvent& e) override;

private:
    void DoExecute() override;

    std::string _offerId, _bundleId;
    OfferResourcesConfig _resourcesConfig;
    // The amount handed to the reward window; the action itself gives the player nothing.
    int _addedAmount;
};

}  // namespace Kavro

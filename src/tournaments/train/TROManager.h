// The train races of the manifest: their manager, the live model of each running race, and the town-queue steps that
// show a race's windows.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "offers/BaseOfferManager.h"
#include "tournaments/TOEvents.h"
#include "tournaments/TOModelBase.h"
#include "tournaments/train/TROConfig.h"
#include "ui/queues/BaseQueueAction.h"
#include "ui/windows/UIDecorator.h"

namespace Kavro {

class IconSlotTRO;
class TROConsolationRewardUI;
class TROCountLevelUI;
class TROFinalStationRewardUI;
class TROInfoUI;
class TROLeaderboardUI;
class TROMainUI;
class TROMapController;
class TRONextIterationUI;
class TROPreDefeatSlot;
class TROStationRewardUI;
class TutorialTROMapFinalStationUI;
class TutorialTROMapLeaderboardUI;
class TutorialTROMatch3UI;

// Opens the race: from its town icon, the new-lap popup, or by itself. `OpenedFromSeId` is empty from the town.
struct ShowTROClickedEvent : ShowOfferUIClickedEvent {
    std::string OpenedFromSeId;
};

// The town icon shows the tickets that the last levels brought.
struct ShowTROTicketsCollectedEvent {
    std::string OfferId;
    int TicketsCollected = 0;
};

class TROModel : public TOModelBase, public ISubscriber<ShowTROClickedEvent> {
public:
    TROModel(GameSession& gameSession, std::shared_ptr<TROConfig> config, std::shared_ptr<TROStateData> state,
             OfferResourcesConfig resourcesConfig);

    std::shared_ptr<TROStateData> TypedState() const { return std::static_pointer_cast<TROStateData>(State); }
    TROStateData& Race() const { return *TypedState(); }
    const TROConfig& TypedConfig() const { return static_cast<const TROConfig&>(*Config); }

    bool CanGiveReward(std::string_view itemId, const GameData& gameData,
                       const PlayerProgress& playerProgress) const override;
    void OnEvent(const ShowTROClickedEvent& e) override;
    using TOModelBase::OnEvent;

    // The flow: not joined, racing, or in the results period.
    TOProgressState FlowState() const { return GetTOFlowState(); }

    // Opening
    void StartOfferAndTryShowPopup(const std::string& openedFromSEId);
    void TrySendInitialScoreLeaderboard();
    void TryShowWelcomeRepeatCutscene(std::function<void()> completed);
    void TryShowWelcomeCutscene(std::function<void()> completed);
    // The welcome stories wait their turn in the town's queue; the stations' stories play on the map, where that queue
    // waits, at once.
    void TryShowCutscene(const BaseCommand& seenCommand, std::function<void()> executeSeen, const std::string& cutscene,
                         std::function<void()> completed, bool atOnce = false);

    // Called by the manager
    void OnOfferStarted();
    void OnOfferUpdate();

    // Tickets
    void AddTicketsOnMatch3Win(int ticketsAdded, const Match3::Match3GameStatistics* gameStatistics);
    void TrySendProgressScoreLeaderboard();
    int TicketsCollectedOnLastMatch3() const { return _ticketsCollectedOnLastMatch3; }
    void SetTicketsCollectedOnLastMatch3(int tickets) { _ticketsCollectedOnLastMatch3 = tickets; }

    // Stations and laps
    void ShowStationRewardPopup(int stationNum);
    void ShowRegularStationRewardPopup(int stationNum);
    void ShowFinalStationRewardPopup(int stationNum);
    void TryShowFirstStationCutscene(int stationNum, std::function<void()> completed);
    void TryShowFinalStationCutscene(int stationNum, std::function<void()> completed);
    void ApplyPendingStationReward(const StationRewardVariant& rewardVariant);
    void ShowNextIterationPopup();
    void SetNextIterationPopupSeen();

    // End
    void ShowConsolationRewardPopup();
    void ApplyConsolationReward();

    // Leaderboard
    void ShowLeaderboard();
    void OpenLeaderboard(std::shared_ptr<LeaderBoardData> data) { ShowLeaderboardUI(std::move(data)); }
    void ShowLeaderboardUI(std::shared_ptr<LeaderBoardData> data);

    // The bundle's windows and objects
    IconSlotTRO& GetTROSlotIcon();
    void ShowTROInfoPopup();
    TROPreDefeatSlot& GetTROPreDefeatSlot();
    TROCountLevelUI& GetTROCountLevelPopup();
    TROMainUI& GetTROMainUI();
    TROMapController& GetTROMapController();
    TutorialTROMapFinalStationUI& GetTutorialTROMapFinalStationUI();
    TutorialTROMapLeaderboardUI& GetTutorialTROMapLeaderboardUI();
    TutorialTROMatch3UI& GetTutorialTROMatch3UI();
    TROLeaderboardUI& GetLeaderboardPopup();
    std::string Resource(std::string_view key) const { return ResourcesConfig.GetResourceName(key); }

    GameSession& Session() const { return _gameSession; }

private:
    bool _autoOpenPending = false;
    int _ticketsCollectedOnLastMatch3 = 0;
};

class TROManager : public BaseOfferManager<TRORepository, TROConfig, TROModel, TROStateData>,
                   public IDecoratorProvider {
public:
    explicit TROManager(GameSession& gameSession);

    std::vector<std::shared_ptr<BaseUIDecorator>> Decorators() const override { return _decorators; }
    void InitDecorators();
    void TrySpawnTROOffers();
    // The first live race, or null.
    std::shared_ptr<TROModel> FirstModel() const { return _models.empty() ? nullptr : _models.front(); }

    void Dispose() override;

protected:
    bool ValidateOfferDataCompatibility(const TROStateData& offer, const TRORepository& repository) override;
    void OnTownEnter() override;
    void UpdateOffers() override;
    void OnOfferStarted(const std::string& id) override;
    void OnOfferFinished(const std::string& id) override;

private:
    // Asked once per race: a map that lacks a station of the configuration keeps the race from starting.
    bool MapHoldsStations(const TRORepository& repository);

    std::vector<std::shared_ptr<BaseUIDecorator>> _decorators;
    std::map<std::string, bool> _mapChecks;
};

// The configuration of a live race, for the commands that need it; null without one.
const TROConfig* TROConfigOf(const ManagersHub& managers, const std::string& offerId);

class TRONextIterationPopupAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    TRONextIterationPopupAction(std::string id, GameSession& gameSession);
    // Ahead of every other popup of the town.
    int GetPriority() const override { return 130; }
    void OnEvent(const UIClosedEvent& e) override;

private:
    void DoExecute() override;
    std::shared_ptr<TROModel> _model;
};

class TROAutoOpenAction : public BaseQueueAction {
public:
    TROAutoOpenAction(std::string id, GameSession& gameSession) : BaseQueueAction(gameSession), _id(std::move(id)) {}
    int GetPriority() const override { return QueueActionPriority::TROAutoOpen; }

private:
    void DoExecute() override;
    std::string _id;
};

class TROShowLastCollectedTicketsAction : public BaseQueueAction {
public:
    TROShowLastCollectedTicketsAction(std::string id, GameSession& gameSession, int tickets)
        : BaseQueueAction(gameSession), _id(std::move(id)), _tickets(tickets) {}
    int GetPriority() const override { return QueueActionPriority::TROShowTicketsCollected; }

private:
    void DoExecute() override;
    std::string _id;
    int _tickets;
};

class TROConsolationRewardPopupAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    TROConsolationRewardPopupAction(std::string id, GameSession& gameSession);
    int GetPriority() const override { return QueueActionPriority::TROConsolationReward; }
    void OnEvent(const UIClosedEvent& e) override;

private:
    void DoExecute() override;
    std::shared_ptr<TROModel> _model;
};

}  // namespace Kavro

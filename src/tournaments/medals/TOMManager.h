// The medal tournament: its manager, the live model of each running one, and the town and level queue steps that
// bring its windows up one at a time. Every won level earns a medal by how often it was started, and the medal is
// worth points on a leaderboard; personal score steps pay as the score passes them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "offers/BaseOfferManager.h"
#include "offers/BaseOfferRepository.h"
#include "tournaments/TOConfig.h"
#include "tournaments/TOManager.h"
#include "tournaments/TOManagerBase.h"
#include "tournaments/TOModelBase.h"
#include "tournaments/TOQueueSteps.h"
#include "tournaments/medals/TOMStateData.h"
#include "ui/queues/BaseQueueAction.h"
#include "ui/windows/UIDecorator.h"

namespace Kavro {

struct Match3StateEnteredEvent;
struct LevelInfo;
struct OnGameStateExitEvent;
class IconSlotTOM;
class TOMBriefReward;
class TOMCountLevelPopup;
class TOMHelpUI;
class TOMInfoPopup;
class TOMLeaderboardPopup;
class TOMLeagueChampionPopup;
class TOMLeagueChangePopup;
class TOMMatch3InfoPopup;
class TOMPreDefeatSlot;
class TOMRewardUI;
class TOMScoreRewardUI;

class TOMRepository : public BaseOfferRepository<TOMConfig> {
public:
    using BaseOfferRepository<TOMConfig>::BaseOfferRepository;
};

class TOMModel : public TOModelBase,
                 public ISubscriber<TOLeaderWinAnimationEvent>,
                 public ISubscriber<ShowTOMClickedEvent>,
                 public ISubscriber<Match3StateEnteredEvent>,
                 public ISubscriber<OnGameStateExitEvent> {
public:
    /// Whether a level was won before in a special event that rolled back; filled by the game, none by default.
    static inline std::function<bool(const GameSession&, const LevelInfo&)> LevelCompletedBefore;

    TOMModel(GameSession& gameSession, std::shared_ptr<TOMConfig> config, std::shared_ptr<TOMStateData> state,
             OfferResourcesConfig resourcesConfig);

    TOMStateData& TypedState() const { return static_cast<TOMStateData&>(*State); }
    const TOMConfig& TypedConfig() const { return static_cast<const TOMConfig&>(*Config); }
    std::shared_ptr<const TOMConfig> TypedConfigPtr() const {
        return std::static_pointer_cast<const TOMConfig>(Config);
    }

    void OnEvent(const TOLeaderWinAnimationEvent& e) override;
    void OnEvent(const ShowTOMClickedEvent& e) override;
    void OnEvent(const Match3StateEnteredEvent& e) override;
    void OnEvent(const OnGameStateExitEvent& e) override;

    bool CanGiveReward(std::string_view itemId, const GameData& gameData,
                       const PlayerProgress& playerProgress) const override;
    std::pair<int, int> GetLastGameScore(const Match3::Match3GameStatistics& statistics) const override;

    /// The medal of the running level; none until the tournament's window was opened once.
    TournamentMedalTypes CurrentTOMedalType() const;
    int ScoreCollectedOnLastMatch3() const { return _scoreCollectedOnLastMatch3; }
    void AddScoreCollectedOnLastMatch3(int score) { _scoreCollectedOnLastMatch3 += score; }
    void ResetScoreCollectedOnLastMatch3() { _scoreCollectedOnLastMatch3 = 0; }

    TournamentMedalTypes GetMedalType(const LevelInfo& levelInfo) const;
    bool IsLevelCompleteBefore(const LevelInfo& levelInfo) const;

    void OnOfferStarted();
    void OnUpdateOffers();
    void OnTownEnter();
    void OnOffersIconClicked();
    void OnClickInitialState();
    void OnClickProgressState();
    void OnClickResultsState();
    void JoinTO();
    void CompleteTO(int place);
    void CollectTOProgressReward(int rewardId);
    std::vector<const TournamentScoreReward*> GetAvailablePersonalScoreRewards() const;
    void QueuePersonalScoreRewardsUI(std::function<void()> onDone);
    std::vector<Reward> GetPersonalRewards(int index) const;
    void CreatePersonalScoreRewardUi(int rewardId, std::function<void()> onClose);
    void CreateTounamentInitialRewardUi();
    void CreateTounamentResultRewardUi();
    void OnResultRewardClosed(int place);
    void OnLeaderboardAnimationCompleted();
    void OnResultLeaderBoardAnimationComplete();
    void OpenLeaderboard(std::shared_ptr<LeaderBoardData> data);
    void ShowLeaderboardUI(std::shared_ptr<LeaderBoardData> data);
    void CloseLeaderboardUI();
    void ShowMedalsHelpPopup();
    void ShowInfoPopupAsNotJoinedToTournament();
    void OpenBriefingPopup();
    void TryShowWelcomeCutscene(std::function<void()> completed);
    void ShowM3InfoPopup();
    void CreatePromoteUI(int oldLeague);
    void CreateDemoteUI(int oldLeague);
    void CreateLeagueChampionUI();
    bool CanAddSpawnedAction() const;
    bool CanAddResultPopupAction() const;
    Sprite GetIconSprite() const;

    TOMInfoPopup& GetTounamentInfoPopup();
    TOMRewardUI& GetTounamentRewardUi();
    TOMScoreRewardUI& GetScoreRewardUi();
    TOMLeaderboardPopup& GetLeaderboardPopup();
    TOMLeagueChangePopup& GetTOLeagueChangePopup();
    TOMLeagueChampionPopup& GetTOLeagueChampionPopup();
    TOMCountLevelPopup& GetTOCountLevelPopup();
    TOMHelpUI& GetHelpPopup();
    TOMMatch3InfoPopup& GetTOMMatch3InfoPopup();
    IconSlotTOM& GetToOfferSlotIcon();
    TOMPreDefeatSlot& GetTOPreDefeatSlot();
    TOMBriefReward& GetTOBriefReward();

protected:
private:
    // Whether the manager still holds this model: a model that has left it keeps its windows shut.
    bool IsInItsManager() const;

    std::shared_ptr<TOMModel> Self() { return std::static_pointer_cast<TOMModel>(shared_from_this()); }

    TournamentMedalTypes _currentTOMedalType = TournamentMedalTypes::None;
    int _scoreCollectedOnLastMatch3 = 0;
};

class TOMManager : public TOManagerBase<TOMRepository, TOMConfig, TOMModel, TOMStateData> {
public:
    explicit TOMManager(GameSession& gameSession);

protected:
    /// The medal at stake on the windows of a lost level and on the level's briefing.
    std::vector<std::shared_ptr<BaseUIDecorator>> MakeDecorators() const override;
    int PlayerProgress::*PlayerLeague() const override;
    void UpdateOffers() override;
};

namespace TOHelper {

/// The medal reward of the level in play; null outside a level or before the window was opened.
const TournamentMedalRewards* GetLastGameTOMReward(const TOMModel& model);

}  // namespace TOHelper

/// A town-queue step of one medal tournament; it runs only while a main screen is in front.
class TOMQueueAction : public TOQueueSteps::TournamentStep {
public:
    using TournamentStep::TournamentStep;

protected:
    std::shared_ptr<TOMModel> Model() const;
};

class TOMSpawnedPopupAction final : public TOQueueSteps::SpawnedStep<TOMQueueAction, TOMRewardUI, TOMInfoPopup> {
public:
    TOMSpawnedPopupAction(GameSession& session, std::string toId);

    // The medal tournament's first window leads the tournament's other steps that wait with it.
    std::string GetGroupId() const override { return _toId; }
};

/// Shows on the icon what the last levels brought.
class TOMShowLastCollectedScoreAction : public BaseQueueAction {
public:
    TOMShowLastCollectedScoreAction(GameSession& session, std::string toId, int score);
    int GetPriority() const override;
    const std::string& ToId() const { return _toId; }

protected:
    void DoExecute() override;

private:
    std::string _toId;
    int _score;
};

class TOMLeaderboardPopupAction final : public TOQueueSteps::BoardStep<TOMQueueAction, TOMLeaderboardPopup> {
public:
    TOMLeaderboardPopupAction(GameSession& session, std::string toId, std::shared_ptr<LeaderBoardData> data);
};

class TOMPersonalScoreRewardPopupAction : public TOMQueueAction {
public:
    TOMPersonalScoreRewardPopupAction(GameSession& session, std::string toId, int rewardId,
                                      std::function<void()> onDone, int internalPriority);

protected:
    void DoExecute() override;
    bool IsMyWindow(const UIClosedEvent& e) const override;

private:
    int _rewardId;
    std::function<void()> _onDone;
};

class TOMResultRewardPopupAction : public TOMQueueAction {
public:
    TOMResultRewardPopupAction(GameSession& session, std::string toId);

protected:
    void DoExecute() override;
    bool IsMyWindow(const UIClosedEvent& e) const override;
};

class TOMLeagueResultPopupAction final
    : public TOQueueSteps::LeagueResultStep<TOMQueueAction, TOMLeagueChangePopup, TOMLeagueChampionPopup> {
public:
    TOMLeagueResultPopupAction(GameSession& session, std::string toId, int oldLeague, TOResultLeagueAction action);
};

class TOMHelpPopupAction : public TOMQueueAction {
public:
    TOMHelpPopupAction(GameSession& session, std::string toId);

protected:
    void DoExecute() override;
    bool IsMyWindow(const UIClosedEvent& e) const override;
};

class TOMPlayerProfileSettingsPopupAction final : public TOQueueSteps::ProfileSettingsStep<TOMQueueAction> {
public:
    TOMPlayerProfileSettingsPopupAction(GameSession& session, std::string toId, std::shared_ptr<LeaderBoardData> data);
};

/// The medal a level plays for, as the level starts.
class TOMMatch3ShowInfoPopupAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    TOMMatch3ShowInfoPopupAction(std::shared_ptr<TOMModel> model, GameSession& session)
        : BaseQueueAction(session), _model(std::move(model)) {}

    int GetPriority() const override;
    void OnEvent(const UIClosedEvent& e) override;

protected:
    void DoExecute() override;

private:
    std::shared_ptr<TOMModel> _model;
};

/// The medal's points after a won level.
class Match3TOMWinPopupAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    Match3TOMWinPopupAction(GameSession& session, std::string toId, TournamentMedalRewards reward)
        : BaseQueueAction(session), _toId(std::move(toId)), _reward(std::move(reward)) {}

    int GetPriority() const override;
    void OnEvent(const UIClosedEvent& e) override;

protected:
    void DoExecute() override;

private:
    std::string _toId;
    TournamentMedalRewards _reward;
};

}  // namespace Kavro

// The colour or bonus tournament: its manager, the live model of each running one, and the town-queue steps that
// bring its windows up one at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "offers/BaseOfferManager.h"
#include "offers/BaseOfferRepository.h"
#include "tournaments/TOConfig.h"
#include "tournaments/TOManagerBase.h"
#include "tournaments/TOModelBase.h"
#include "tournaments/TOQueueSteps.h"
#include "tournaments/TOStateDataBase.h"
#include "ui/queues/BaseQueueAction.h"
#include "ui/windows/UIDecorator.h"

namespace Kavro {

class IconSlotTO;
class TOInfoPopup;
class TOLeaderboardPopup;
class TOLeagueChampionPopup;
class TOLeagueChangePopup;
class TOLeaguePanelUI;
class TORewardUI;
class TOCountLevelPopup;
class TOPreDefeatSlot;
class BaseUIDecorator;

using TORepository = BaseOfferRepository<TOConfig>;

class TOModel : public TOModelBase,
                public ISubscriber<TOLeaderWinAnimationEvent>,
                public ISubscriber<ShowTOClickedEvent>,
                public ISubscriber<TOLeagueChangedEvent> {
public:
    TOModel(GameSession& gameSession, std::shared_ptr<TOConfig> config, std::shared_ptr<TOStateData> state,
            OfferResourcesConfig resourcesConfig);

    TOStateData& TypedState() const { return static_cast<TOStateData&>(*State); }
    const TOConfig& TypedConfig() const { return static_cast<const TOConfig&>(*Config); }
    std::shared_ptr<const TOConfig> TypedConfigPtr() const { return std::static_pointer_cast<const TOConfig>(Config); }

    void OnEvent(const TOLeaderWinAnimationEvent& e) override;
    void OnEvent(const ShowTOClickedEvent& e) override;
    void OnEvent(const TOLeagueChangedEvent& e) override;

    bool CanGiveReward(std::string_view itemId, const GameData& gameData,
                       const PlayerProgress& playerProgress) const override;
    std::pair<int, int> GetLastGameScore(const Match3::Match3GameStatistics& statistics) const override;
    void EnqueueM3WinPopups(int score) override;
    /// The sprite key of the tournament's target: "to_" and the colour or bonus in lower case.
    std::string GetIconSpriteName() const;
    Sprite GetIconSprite() const;

    void OnOfferStarted();
    void OnUpdateOffers();
    void OnTownEnter();
    void OnOffersIconClicked();
    void OnClickInitialState();
    void OnClickProgressState() { ShowLeaderboard(); }
    void OnClickResultsState();
    void JoinTO();
    void CompleteTO();
    void ShowLeaderboard();
    void OpenLeaderboard(std::shared_ptr<LeaderBoardData> data);
    void ShowLeaderboardUI(std::shared_ptr<LeaderBoardData> data);
    void ShowLeagueInfoPopup();
    void ShowInfoPopupLeagueInfo();
    void ShowInfoPopupAsNotJoinedToTournament();
    void ShowInfoPopupAsJoinedToTournament();
    void ShowTournamentInitialRewardUi();
    void ShowTournamentResultRewardUi();
    void OnResultRewardClosed(int place);
    void OnResultLeaderBoardAnimationComplete();
    void CreatePromoteUI(int oldLeague);
    void CreateDemoteUI(int oldLeague);
    void CreateLeagueChampionUI();
    bool CanAddTOSpawnedAction() const;
    bool CanAddResultPopupAction() const;

    TOInfoPopup& GetTournamentInfoPopup();
    TORewardUI& GetTournamentRewardUi();
    TOLeagueChangePopup& GetTOLeagueChangePopup();
    TOLeagueChampionPopup& GetTOLeagueChampionPopup();
    TOLeaderboardPopup& GetLeaderboardPopup();
    TOCountLevelPopup& GetTOCountLevelPopup();
    TOLeaguePanelUI& GetToLeagueInfoPanelUi();
    IconSlotTO& GetToOfferSlotIcon();
    TOPreDefeatSlot& GetTOPreDefeatSlot();

protected:
private:
    std::shared_ptr<TOModel> Self() { return std::static_pointer_cast<TOModel>(shared_from_this()); }
};

class TOManager : public TOManagerBase<TORepository, TOConfig, TOModel, TOStateData> {
public:
    explicit TOManager(GameSession& gameSession);

protected:
    /// The points at stake on the windows of a lost level, while a tournament of the kind runs.
    std::vector<std::shared_ptr<BaseUIDecorator>> MakeDecorators() const override;
    int PlayerProgress::*PlayerLeague() const override;
    void UpdateOffers() override;
};

namespace TOHelper {

/// The points of the level just played; with `afterPreDefeat` only those made after the offer of more moves.
int GetLastGameTOScore(const TOModel& model, const Match3::Match3GameStatistics& statistics, bool afterPreDefeat);

/// Adds a won level's points to every active tournament that counts them, and sends "tournamentTrackScore". Runs
/// inside the command that finishes the level.
void UpdateToScoreOnMatch3Finished(ManagersHub& managers, PlayerProgress& playerProgress,
                                   const Match3::Match3GameStatistics& gameStatistics);

}  // namespace TOHelper

/// A town-queue step of one tournament; it runs only while a main screen is in front, and is skipped otherwise.
class TOQueueAction : public TOQueueSteps::TournamentStep {
public:
    TOQueueAction(GameSession& session, std::string toId, int priority)
        : TournamentStep(session, std::move(toId), priority) {}

protected:
    std::shared_ptr<TOModel> Model() const;
};

class TOSpawnedPopupAction final : public TOQueueSteps::SpawnedStep<TOQueueAction, TORewardUI, TOInfoPopup> {
public:
    TOSpawnedPopupAction(GameSession& session, std::string toId);
};

class TOLeaderboardPopupAction final : public TOQueueSteps::BoardStep<TOQueueAction, TOLeaderboardPopup> {
public:
    TOLeaderboardPopupAction(GameSession& session, std::string toId, std::shared_ptr<LeaderBoardData> data);
};

class TOResultRewardPopupAction : public TOQueueAction {
public:
    TOResultRewardPopupAction(GameSession& session, std::string toId) : TOQueueAction(session, std::move(toId), 25) {}

protected:
    void DoExecute() override;
    bool IsMyWindow(const UIClosedEvent& e) const override;
};

class TOLeagueResultPopupAction final
    : public TOQueueSteps::LeagueResultStep<TOQueueAction, TOLeagueChangePopup, TOLeagueChampionPopup> {
public:
    TOLeagueResultPopupAction(GameSession& session, std::string toId, int oldLeague, TOResultLeagueAction action);
};

class TOLeagueInfoPopupAction : public TOQueueAction {
public:
    TOLeagueInfoPopupAction(GameSession& session, std::string toId) : TOQueueAction(session, std::move(toId), 26) {}

protected:
    void DoExecute() override;
    bool IsMyWindow(const UIClosedEvent& e) const override;
};

/// Asks for a name and a picture before the first leaderboard of a tournament.
class TOPlayerProfileSettingsPopupAction final : public TOQueueSteps::ProfileSettingsStep<TOQueueAction> {
public:
    TOPlayerProfileSettingsPopupAction(GameSession& session, std::string toId, std::shared_ptr<LeaderBoardData> data);
};

/// The level's "+N" after a win.
class Match3TOWinPopupAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    Match3TOWinPopupAction(GameSession& session, std::string toId, int score)
        : BaseQueueAction(session), _toId(std::move(toId)), _score(score) {}

    int GetPriority() const override { return 1070; }
    void OnEvent(const UIClosedEvent& e) override;

protected:
    void DoExecute() override;

private:
    std::string _toId;
    int _score;
};

}  // namespace Kavro

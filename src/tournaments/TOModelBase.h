// What every competition's live model shares: its flow from collecting the entry score through the race to the
// results, the board it downloads every twenty minutes and re-ranks on the device between downloads, the score it
// reports after won levels, and the rewards of the player's place.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "core/scheduling/MonoGameHelper.h"
#include "offers/BaseOfferModel.h"
#include "platform/base/Owner.h"
#include "tournaments/LeaderBoardData.h"
#include "tournaments/TOConfig.h"
#include "tournaments/TOEvents.h"

namespace Kavro {

class GameSession;
class IFacebookManager;
namespace Match3 {
class Match3GameStatistics;
}
class TOStateDataBase;

class TOModelBase : public BaseOfferModel, public ISubscriber<TOLeadeboardDownloaded> {
public:
    /// Seconds between two downloads of the board while the race runs.
    static constexpr float UpdateLeaderboardInterval = 1200;

    TOModelBase(GameSession& gameSession, std::shared_ptr<OfferConfig> config, std::shared_ptr<TOStateDataBase> state,
                OfferResourcesConfig resourcesConfig);
    ~TOModelBase() override;

    TOStateDataBase& TOBaseState() const;
    const TOConfigBase& TOBaseConfig() const;
    const std::shared_ptr<LeaderBoardData>& LeaderBoard() const { return _leaderboard; }

    /// Stops the refresh and forgets the board.
    void Dispose() override;
    void OnEvent(const TOLeadeboardDownloaded& e) override;
    /// A leaderboard reply of the server for this tournament.
    void OnLeaderboardDownloaded(const TournamentData& data);

    TOProgressState GetTOFlowState() const;
    bool IsResultsPeriod() const;
    virtual std::int64_t ResultStateStartTimestamp() const;
    bool IsLeaderboardDownloaded() const { return _leaderboard != nullptr; }

    /// Nothing in INIT, where `onComplete` is never called.
    void UpdateLeaderBoard(std::function<void()> onComplete = {});
    /// Registers while the server has not given the player's ids yet, else downloads.
    void FetchLeaderBoardData(std::function<void()> onComplete = {});
    void UpdateMyScoreOnServer();
    /// After a won level, inside its command.
    virtual void OnMatch3Win();

    /// -1 without a board, or when the player is not on it.
    int GetPlayerLeaderboardPlace() const;
    virtual TournamentRewardTypes GetRewardType() const;
    std::vector<Reward> GetRewardByType(TournamentRewardTypes type) const;

    /// The points of the level just played and the part of them made after the pre-defeat offer; none by default.
    virtual std::pair<int, int> GetLastGameScore(const Match3::Match3GameStatistics& statistics) const;
    /// Queues the kind's popup of the points won in a level.
    virtual void EnqueueM3WinPopups(int /*score*/) {}

    // The local ranking of the held board.
    std::shared_ptr<LeaderBoardItemData> GetGlobalPlayerLeaderBoardItemData(const LeaderBoardData& data) const;
    virtual void UpdatePlayerScoreLocally();
    void AddPlayerToFriendsLeaderboard();
    void MakeSecondLeaderboard();
    // Standard competition ranking: 900, 700, 700, 500 are placed 1, 2, 2, 4. Among equals the player comes first,
    // the others in their earlier order.
    static LeaderBoardRows SortLeaderboardByScore(const LeaderBoardRows& rows);
    // `updateInCommand` is false when the caller already runs inside a command, which then takes the friends place.
    virtual void UpdatePlacesLocally(bool updateInCommand);
    // Marks the player, stores the player's place and hands the board to the windows.
    void BuildVisualLeaderboard();

    bool IsFinalLeaderboardRecieved = false;

protected:
    /// The first board of the results period has come: it is yet to be shown in this visit to the town.
    virtual void OnFinalLeaderboardReceived() { _isFinalLeaderboardShownThisTownEnter = false; }
    /// Hands the downloaded board to the windows, or downloads it first when there is none yet.
    void RefreshVisualLeaderboard();
    /// Downloads the board, then hands it to the windows.
    void FetchAndBuildVisualLeaderboard();

    bool _isInitialLeaderboardShownThisTownEnter = false;
    bool _isFinalLeaderboardShownThisTownEnter = false;
    /// The board to keep of a download; the kinds may trim it.
    virtual LeaderBoardData ProcessDownloadedLeaderboard(LeaderBoardData data) { return data; }
    GameSession& Session() const { return _gameSession; }

public:
    /// Owns the callbacks of this tournament's windows and steps; dropped with the model.
    const Owner* LifetimeOwner() const { return &_owner; }

protected:
    Owner _owner;

private:
    const IFacebookManager* LoggedInAccount() const;
    void StartUpdateTimer();

    std::shared_ptr<LeaderBoardData> _leaderboard;
    TimerHandle _updateLeaderboardTimer;
    bool _timerPending = true;
};

}  // namespace Kavro

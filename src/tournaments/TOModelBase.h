// What every tournament's live model does with its board: it takes each download, and between downloads keeps the
// boards ranked on the device, so a won level moves the player at once.
#pragma once

#include <memory>
#include <string>

#include "tournaments/LeaderBoardData.h"

namespace Kavro {

class GameSession;
class IFacebookManager;
class TOStateDataBase;
struct TOLeadeboardDownloaded;

class TOModelBase {
public:
    TOModelBase(GameSession& session, std::shared_ptr<TOStateDataBase> state);
    virtual ~TOModelBase() = default;

    TOStateDataBase& State() const { return *_state; }
    const std::shared_ptr<LeaderBoardData>& Board() const { return _leaderboard; }

    // A download of this tournament's board. A text that is no board keeps the last one.
    void TakeDownloadedBoard(const TOLeadeboardDownloaded& e);

    // The player's row of `data`, or null.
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

protected:
    GameSession& _session;

private:
    const IFacebookManager* LoggedInAccount() const;

    std::shared_ptr<TOStateDataBase> _state;
    std::shared_ptr<LeaderBoardData> _leaderboard;
};

}  // namespace Kavro

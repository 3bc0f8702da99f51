// The three requests of the tournaments' leaderboard server. Each returns at once; a board that comes back is published
// as TOLeadeboardDownloaded for the tournament that asked, never handed to the caller. None is retried: the next
// trigger sends a fresh one, and every report carries the whole score.
#pragma once

#include <functional>
#include <string>

#include "server/client/GameServerUtils.h"

namespace Kavro {

class GameSession;
class TOStateDataBase;

namespace TOHelper {

// Joins the player to the tournament's board with the current score; the server answers the ids and the board.
void InsertProgress(GameSession& gameSession, const TOStateDataBase* toState, std::function<void()> onSuccess = {});
void GetLeaderboard(GameSession& gameSession, const std::string& toId, int internalUserId, int leaderboardId,
                    std::function<void()> onSuccess = {});
void UpdateMyScoreOnServer(GameSession& gameSession, int internalUserID, int leaderboardID, int myScore);

/// The word of a final place in reward reasons: gold, silver, bronze, wood for 4 to 6, else booby.
std::string GetPlaceString(int place);

// The parameters of each request, in the order in which they are sent.
RequestParameters InsertScoreParameters(GameSession& gameSession, const TOStateDataBase* toState);
RequestParameters GetLeaderboardParameters(GameSession& gameSession, int internalUserId, int leaderboardId);
RequestParameters UpdateScoreParameters(GameSession& gameSession, int internalUserID, int leaderboardID, int myScore);

}  // namespace TOHelper
}  // namespace Kavro

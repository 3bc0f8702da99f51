// The bus events of the tournaments' boards.
#pragma once

#include <memory>
#include <string>

#include "tournaments/LeaderBoardData.h"

namespace Kavro {

// A board came from the leaderboard server; the tournament of that id takes it.
struct TOLeadeboardDownloaded {
    std::string ToStateId;
    Kavro::TournamentData TournamentData;
};

// A tournament's board is ready to be shown.
struct TOLeaderboardChangedEvent {
    std::shared_ptr<LeaderBoardData> Data;
};

// A tournament was completed at the player's final place.
struct TOCompletedEvent {
    std::string ToId;
    int Place = -1;
};

// A colour or bonus tournament moved the player's league; those not yet joined follow it.
struct TOLeagueChangedEvent {
    int NewLeague = 0;
};

struct TOLeagueStartedWithChangedEvent {
    std::string TOId;
    int NewLeague = 0;
};

// The leaderboard window's final animation has ended.
struct TOLeaderWinAnimationEvent {
    std::string ToStateId;
};

// The player tapped a tournament's icon.
struct ShowTOClickedEvent {
    std::string Id;
};

// A personal score step of a tournament was paid; `RewardIndex` is its place among the steps.
struct TOPersonalProgressRewardTakenEvent {
    std::string ToId;
    int RewardIndex = 0;
};

// The player tapped a medal tournament's icon.
struct ShowTOMClickedEvent {
    std::string Id;
};

// A medal tournament's icon shows the points that the last levels brought.
struct ShowTOMScoreCollectedEvent {
    std::string OfferId;
    int Score = 0;
};

}  // namespace Kavro

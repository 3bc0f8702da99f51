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

}  // namespace Kavro

// The tournaments' part in a running level: after a won level it queues, in a fixed order, the "+N" of each
// tournament that the level brought points.
#pragma once

#include "core/events/GlobalEventManager.h"
#include "gamedata/levels/LevelOutcome.h"
#include "match3/engine/level/LevelExtension.h"

namespace Kavro {

class GameSession;

namespace Match3 {
class Match3GameStatistics;
}

class TOM3Manager : public Match3::LevelExtension, public ISubscriber<Match3WonEvent> {
public:
    TOM3Manager(Match3::Match3GameStatistics* gameStatistics, GameSession& gameSession);

    /// Makes one for every level whose context counts the tournaments.
    static void PlugIn();

    void OnEvent(const Match3WonEvent& e) override;
    void EnqueueWinPopups();
    void Dispose() override;

private:
    Match3::Match3GameStatistics* _gameStatistics;
    GameSession& _gameSession;
};

}  // namespace Kavro

// The game state in which the town is shown.
#pragma once

#include "core/states/FSM.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

class TownState : public GameStateBase, public ITownQueueState {
public:
    // A loader state has started the music already; the start-up has not.
    TownState(GameSession& gameSession, bool playMainTheme)
        : GameStateBase(gameSession), _playMainTheme(playMainTheme) {}

private:
    void OnEnter() override;
    void OnExitTo(GameStateBase* to) override;

    bool _playMainTheme;
};

// A loader state derives from this when the town's music is to play on through it.
struct IKeepsTownTheme {};

}  // namespace Kavro

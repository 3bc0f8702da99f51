// Opens the blocker, the no-connection window and the notice of a save that can't be written for tiers that cannot
// reach them. Every game state has one of these
// among its shared handlers.
#pragma once

#include "core/events/CoreEvents.h"
#include "core/events/GlobalEventManager.h"

namespace Kavro {

class GameSession;

class CommonStateHandlers : public ISubscriber<ShowBlockUIEvent>,
                            public ISubscriber<NoInternetEvent>,
                            public ISubscriber<PlayerProgressNotSavedEvent> {
public:
    explicit CommonStateHandlers(GameSession& gameSession) : _gameSession(gameSession) {}

    void OnEvent(const ShowBlockUIEvent& e) override;
    void OnEvent(const NoInternetEvent& e) override;
    void OnEvent(const PlayerProgressNotSavedEvent& e) override;

private:
    GameSession& _gameSession;
};

}  // namespace Kavro

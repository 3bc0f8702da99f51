// The way onto an event's map behind the curtains, and the game state while the map is shown.
#pragma once

#include <memory>
#include <string>

#include "events/map/SECore.h"
#include "town/screen/TownLoaderStates.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

/// The town queue runs here too.
class SEGameState : public GameStateBase, public ITownQueueState, public IPlaysTownTheme, public IEventMapScreen {
public:
    SEGameState(GameSession& gameSession, std::shared_ptr<SECore> core)
        : GameStateBase(gameSession), _core(std::move(core)) {}

    SECore& Core() const { return *_core; }

private:
    void OnExitTo(GameStateBase* to) override;

    std::shared_ptr<SECore> _core;
};

/// Level ids of SENoLevel mean none.
class ToSELoaderState : public CurtainLoaderState, public IKeepsTownTheme, public IEventMapScreen {
public:
    ToSELoaderState(GameSession& gameSession, const std::string& seId, int justCompletedLevelId, int justFailedLevelId,
                    SECoreInitialAction initialAction);

private:
    void OnEnterFrom(GameStateBase* from) override;
    void OnExitTo(GameStateBase* to) override;
    std::shared_ptr<GameStateBase> CreatePlayState() override;

    std::shared_ptr<SECore> _core;
};

}  // namespace Kavro

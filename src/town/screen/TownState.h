// The game state in which the town is shown.
#pragma once

#include <memory>
#include <vector>

#include "core/states/FSM.h"
#include "platform/draw/SpriteAtlas.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

class TownCore;

class TownState : public GameStateBase, public ITownQueueState {
public:
    // The core is initialised. A loader state has started the music already; the start-up has not.
    TownState(GameSession& gameSession, std::shared_ptr<TownCore> townCore, bool playMainTheme)
        : GameStateBase(gameSession), _townCore(std::move(townCore)), _playMainTheme(playMainTheme) {}

    TownCore& GetTownCore() const { return *_townCore; }

private:
    void OnEnter() override;
    void OnPaused(bool paused) override;
    void OnExitTo(GameStateBase* to) override;
    // On entry all of them; on resuming, those that ask for it, unless they ran lately.
    void RunVisitSteps(bool entered);
    // The icons that the town's windows show stay loaded while the town is shown.
    void CacheAtlases();

    std::shared_ptr<TownCore> _townCore;
    bool _playMainTheme;
    // The unscaled time before which a resume does not ask for gifts again.
    double _endLoadInboxTime = 0;
    std::vector<SpriteAtlas> _cachedAtlases;
};

// A loader state derives from this when the town's music is to play on through it.
struct IKeepsTownTheme {};

}  // namespace Kavro

// Everything that lives as long as one game runs. States, managers, windows and queued steps reach the game through it.
#pragma once

#include <functional>
#include <memory>

#include "core/managers/ManagersHub.h"
#include "core/states/FSM.h"
#include "core/time/DateTime.h"
#include "gamedata/GameData.h"
#include "platform/base/Owner.h"
#include "progress/IProgressSession.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"

namespace Kavro {

/// What the tiers above do at the turning points of a session. Each may be empty.
struct GameSessionHooks {
    /// Sets up what must exist before the progress does: the window manager and the social network.
    std::function<void(GameSession&)> Created;
    /// Adds the managers, in their fixed order.
    std::function<void(GameSession&)> CreateManagers;
    /// Closes the windows, while all that they use still exists.
    std::function<void(GameSession&)> Disposing;
};

/// It also owns the completions that must outlive a window, such as a payout.
class GameSession final : public Owner, public IProgressSession {
public:
    explicit GameSession(GameSessionHooks hooks = {});
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    ~GameSession();

    // The start-up calls these three once, in this order.
    void SetPlayerProgress(std::unique_ptr<Kavro::PlayerProgress> playerProgress);
    void SetCommandProcessor();
    void InitializeManagers();

    // Both throw until the start-up has set them.
    Kavro::PlayerProgress& PlayerProgress() const override;
    Kavro::CommandProcessor& CommandProcessor() const override;
    bool HasPlayerProgress() const { return _playerProgress != nullptr; }

    /// Ends the game. The progress stays readable until the session is freed.
    void Dispose();

    const DateTime CreationTime;
    /// Empty until the loading states have filled it.
    Kavro::GameData GameData;

private:
    // Ahead of the managers and states, which may use them to their last moment.
    GameSessionHooks _hooks;
    std::unique_ptr<Kavro::PlayerProgress> _playerProgress;
    std::unique_ptr<Kavro::CommandProcessor> _commandProcessor;

public:
    ManagersHub Managers;
    Kavro::FSM FSM;
};

}  // namespace Kavro

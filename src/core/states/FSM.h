// The game runs as a sequence of states, one at a time: start-up steps, the town, a level and the loaders between them.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "platform/base/Callback.h"
#include "platform/base/Clock.h"

namespace Kavro {

class GameSession;
class GameStateBase;

struct OnGameStateEnterEvent {
    GameStateBase* GameState = nullptr;
    // Null for the first state.
    GameStateBase* FromState = nullptr;
};

struct OnGameStateExitEvent {
    GameStateBase* GameState = nullptr;
};

// What higher tiers add to every state.
struct GameStateHooks {
    // Each makes handlers that are subscribed exactly while their state is current, as those of the purchase flow are.
    std::vector<std::function<std::unique_ptr<SubscriberBase>(GameSession&)>> SharedHandlers;
    // After a state's exit, with the time that was spent in it.
    Signal<const GameStateBase&, std::chrono::milliseconds> Exited;
};

// A state hears the events it implements ISubscriber for only while it is current.
class GameStateBase : public SharedSubscriber<GameStateBase> {
public:
    explicit GameStateBase(GameSession& gameSession) : _gameSession(gameSession) {}

    static GameStateHooks& Hooks();

    GameSession& Session() const { return _gameSession; }
    // The class name without its namespace.
    const std::string& Name() const;
    // Entered and not left since: a callback of this state's own may have left it for another.
    bool IsCurrent() const { return _isCurrent; }

protected:
    // On entry and exit the plain form is called first, then the one that names the other state.
    virtual void OnEnter() {}
    virtual void OnEnterFrom(GameStateBase* /*from*/) {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    // May be told the same thing twice, since losing focus and pausing both count.
    virtual void OnPaused(bool /*paused*/) {}
    virtual void OnExit() {}
    virtual void OnExitTo(GameStateBase* /*to*/) {}

    GameSession& _gameSession;

private:
    friend class FSM;

    void Enter(GameStateBase* from);
    void Exit(GameStateBase* to);

    std::vector<std::unique_ptr<SubscriberBase>> _sharedHandlers;
    double _enteredAt = 0;
    bool _created = false;
    bool _isCurrent = false;
};

class FSM {
public:
    // Ignores null. A state may call this from anywhere, its own entry included.
    void SetState(std::shared_ptr<GameStateBase> state);

    void Update();
    void FixedUpdate();
    void Pause(bool paused);

    GameStateBase* CheatGetCurrentState() const { return _state.get(); }

    // Forgets the current state without its exit steps.
    void Dispose();

private:
    std::shared_ptr<GameStateBase> _state;
    // A state may be left from one of its own callbacks, so it is freed no sooner than the next update.
    std::vector<std::shared_ptr<GameStateBase>> _exited;
};

// One step of the loading that goes on behind the curtain.
class BaseLoadWithCurtainState : public virtual Owner {
public:
    virtual ~BaseLoadWithCurtainState() = default;

    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual bool IsComplete() = 0;
};

}  // namespace Kavro

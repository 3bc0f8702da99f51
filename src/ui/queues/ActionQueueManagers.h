// The queues that show popups, tutorials and screen steps one at a time: one for the town, one for a level and one for
// the battle pass.
//
//     TownActionQueueManager::Instance().AddAction(std::make_shared<SomeAction>(session));
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/scene/SingletonMonobeh.h"
#include "core/states/FSM.h"
#include "ui/queues/BaseQueueAction.h"

namespace Kavro {

// A game state of the town or a level derives from one of these to say which queue runs in it.
struct ITownQueueState {};
struct IMatch3QueueState {};

// A state of a live feature names the queue that runs in it with a row, keyed by its exact class. Rows last until the
// game is reset.
void AddQueueState(const std::type_info& queue, const std::type_info& state);
bool IsQueueState(const std::type_info& queue, const GameStateBase* state);

class BaseActionQueueManager : public Component, public ISubscriber<OnGameStateEnterEvent> {
public:
    void AddAction(std::shared_ptr<BaseQueueAction> action);
    // Makes the queue look for work at the next fixed step.
    void Initialize() { IsUpdateNeeded = true; }
    // The running step goes on and completes as usual.
    void ClearActions();
    void Dispose();

    // These three take the exact class T, not its subclasses, and count the running step.
    template <class T>
    std::vector<std::shared_ptr<T>> GetAllActions() const {
        std::vector<std::shared_ptr<T>> all;
        for (const auto& action : _awaitingActions) {
            if (typeid(*action) == typeid(T)) all.push_back(std::static_pointer_cast<T>(action));
        }
        return all;
    }

    template <class T>
    bool HasAction() const {
        return !GetAllActions<T>().empty();
    }

    template <class T>
    void RemoveAction() {
        RemoveActions(typeid(T));
    }

    // Null between steps.
    BaseQueueAction* CurrentAction() const { return _currentAction.get(); }
    // The step that would run if the queue chose now; null when there is none.
    std::shared_ptr<BaseQueueAction> GetNextQueueAction() const;
    bool IsIdle() const { return !_currentAction && _awaitingActions.empty(); }

protected:
    virtual bool CanExecuteNextAction() const = 0;

    void Awake() override;
    void OnDestroy() override;

    bool IsUpdateNeeded = false;

private:
    void FixedUpdate() override;
    void RemoveActions(const std::type_info& type);
    void ExecuteNextQueueAction();
    void CompleteCurrentAction();

    std::vector<std::shared_ptr<BaseQueueAction>> _awaitingActions;
    std::shared_ptr<BaseQueueAction> _currentAction;
    // A step completes from inside its own methods and callbacks, so it is freed no sooner than the next fixed step.
    std::vector<std::shared_ptr<BaseQueueAction>> _completedActions;
    std::string _lastActionGroupId;
};

// A queue that runs in the game states that derive from State and in those of its rows. It may run before it has seen
// any state.
template <class Queue, class State = void>
class StateBoundQueueManager : public SingletonMonobeh<Queue, BaseActionQueueManager>,
                               public ISubscriber<OnGameStateExitEvent> {
public:
    void OnEvent(const OnGameStateEnterEvent& e) override {
        if (RunsIn(e.GameState)) {
            OnStateEntered();
        } else if (RunsIn(e.FromState)) {
            OnStateExited();
        }
    }
    // A step that ends as its state is left (its window closed with the screen) starts no next one there: that one
    // would begin on a screen that is going and wait for it for good.
    void OnEvent(const OnGameStateExitEvent& e) override {
        if (RunsIn(e.GameState)) OnStateExited();
    }

protected:
    void OnStateEntered() { _isInState = this->IsUpdateNeeded = true; }
    virtual void OnStateExited() { _isInState = false; }

private:
    static bool RunsIn(const GameStateBase* state) {
        if constexpr (!std::is_void_v<State>) {
            if (dynamic_cast<const State*>(state)) return true;
        }
        return IsQueueState(typeid(Queue), state);
    }

    bool CanExecuteNextAction() const final { return _isInState; }

    bool _isInState = true;
};

// Keeps its steps while the player is away in a level.
class TownActionQueueManager final : public StateBoundQueueManager<TownActionQueueManager, ITownQueueState> {
public:
    void OnTownStateEntered() { OnStateEntered(); }
    void OnTownStateExited() { OnStateExited(); }
};

template <class Step, class... Args>
void QueueInTown(Args&&... args) {
    TownActionQueueManager::Instance().AddAction(std::make_shared<Step>(std::forward<Args>(args)...));
}

// No step of one level survives into the next.
class Match3ActionQueueManager final : public StateBoundQueueManager<Match3ActionQueueManager, IMatch3QueueState> {
public:
    void OnMatch3StateEntered() { OnStateEntered(); }
    void OnMatch3StateExited() { OnStateExited(); }

private:
    void OnStateExited() override {
        StateBoundQueueManager::OnStateExited();
        ClearActions();
    }
};

// Only the battle pass's own states, by their rows.
class BPActionQueueManager final : public StateBoundQueueManager<BPActionQueueManager> {
public:
    void OnBPStateEntered() { OnStateEntered(); }
    void OnBPStateExited() { OnStateExited(); }
};

// For a game reset: each queue that exists is made afresh on its next use.
void DisposeActionQueues();

}  // namespace Kavro

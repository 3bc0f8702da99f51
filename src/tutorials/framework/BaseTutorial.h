// A tutorial waits for its trigger and then runs steps, each of which names the next.
#pragma once

#include <memory>

#include "core/states/FSM.h"
#include "core/states/FSMBase.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "tutorials/overlay/BaseTutorialUI.h"
#include "ui/windows/UIEvents.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

// A step has locked the board of a running level.
struct TutorialStepEvent {};
// A tutorial has given the board back.
struct TutorialCompletedEvent {};

class BaseTutorial : public virtual SubscriberBase {
public:
    // Null while the tutorial is inactive.
    FSMBase* Machine() const { return _fsm.get(); }

    // Leaves the current step through its exit. Merely destroying a tutorial runs no exit.
    void Dispose();

protected:
    explicit BaseTutorial(GameSession& gameSession) : _gameSession(gameSession) {}

    // For the constructor: a tutorial that is done already never subscribes.
    void ActivateUnless(bool isDone);

    const TutorialsState& Flags() const { return _gameSession.PlayerProgress().TutorialsState; }

    template <class Step, class... Args>
    void MoveTo(Args&&... args) {
        if (_fsm) _fsm->SetState(std::make_shared<Step>(_gameSession, *_fsm, std::forward<Args>(args)...));
    }

    GameSession& _gameSession;
    std::unique_ptr<FSMBase> _fsm;
};

// Gives the board back, if a level is still being played.
class TutorialCompletedState final : public IState {
public:
    TutorialCompletedState(GameSession&, FSMBase& fsm) : IState(fsm) {}

    void OnEnter() override;
};

// A step's lifetime ends with its exit, so from then on it hears nothing, its delays and callbacks are dropped, and it
// cannot move the machine. An override of OnEnter or OnExit calls its base first.
class BaseSubscriberState : public IState {
public:
    BaseSubscriberState(GameSession& gameSession, FSMBase& fsm) : IState(fsm), _gameSession(gameSession) {}

    void OnEnter() override { Subscribe(); }
    void OnExit() override;

protected:
    template <class Step, class... Args>
    void MoveTo(Args&&... args) {
        if (IsAlive()) _fsm.SetState(std::make_shared<Step>(_gameSession, _fsm, std::forward<Args>(args)...));
    }

    void Finish() { MoveTo<TutorialCompletedState>(); }
    void TryExecute(const BaseCommand& command) const { _gameSession.CommandProcessor().TryExecute(command); }

    GameSession& _gameSession;
};

// Locks the board while a level runs, and closes its window when it is left.
class BaseTutorialState : public BaseSubscriberState {
public:
    using BaseSubscriberState::BaseSubscriberState;

    void OnEnter() override;
    void OnExit() override;

protected:
    template <class Window>
    Window& Open(const TutorialCue& cue) {
        Window& window = UiManager::GetOrCreateUi<Window>(_gameSession);
        _tutorialUI = window;
        window.Initialize(cue);
        return window;
    }

    static void LockBoard();

    Handle<BaseTutorialUI> _tutorialUI;
};

// The usual step: it is over when the player has closed a window of that class.
template <class Window, class Base = BaseTutorialState>
class WindowTutorialState : public Base, public ISubscriber<UIClosedEvent> {
public:
    using Base::Base;

    void OnEvent(const UIClosedEvent& e) final {
        if (e.As<Window>()) OnWindowClosed();
    }

protected:
    virtual void OnWindowClosed() = 0;
};

// For tables whose rows each name a flag command.
template <class Command>
void SetTutorialFlag(GameSession& session) {
    session.CommandProcessor().TryExecute(Command());
}

// The open window of that class, which a step cannot do without.
template <class Window>
Window& RequireUi() {
    Window* window = UiManager::GetUI<Window>();
    if (!window) throw std::logic_error("A tutorial needs the window " + FullTypeName<Window>());
    return *window;
}

}  // namespace Kavro

/*
 * Runs the game's states one at a time and tells the rest of the game about each change. SetState
 * exits the old state, makes the new one current and enters it; the frame calls go to whichever
 * state is current. Enter and Exit wrap the state's own callbacks with subscription, events,
 * logging and the time spent. States that were left wait in _exited until the next Update, because
 * their callbacks may still be running.
 */
#include "core/states/FSM.h"

#include <fmt/format.h>
#include <utility>

#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "platform/base/Reset.h"
#include "platform/base/TypeName.h"

namespace Kavro {
namespace {

const ResetRegistration reset(ResetPhase::Services, [] { GameStateBase::Hooks() = {}; });

}  // namespace

GameStateHooks& GameStateBase::Hooks() {
    // Made on first use, so hooks can be added during static initialisation whatever the order of
    // the files.
    static GameStateHooks hooks;
    return hooks;
}

const std::string& GameStateBase::Name() const {
    return TypeName(typeid(*this));
}

void GameStateBase::Enter(GameStateBase* from) {
    const std::string& fullName = FullTypeName(typeid(*this));

    // A constructor cannot know the class being made, so the first entry does what is left of creation.
    if (!std::exchange(_created, true)) {
        GameLogger::Log("Create " + fullName, LogTag::GameState);
        for (const auto& create : Hooks().SharedHandlers) _sharedHandlers.push_back(create(_gameSession));
    }

    // The time in a state runs on the frames' own unscaled seconds, which a change of the wall clock leaves alone.
    _enteredAt = Time.unscaledTime;
    _isCurrent = true;
    const DateTime now = TimeHelper::Now();
    GameLogger::Log(fmt::format("Enter {}: {}: {}", fullName, now.ToString(), now.Millisecond()), LogTag::GameState);

    // Subscribing comes before the event, so the state and its shared handlers can hear their own
    // entry.
    for (const auto& handlers : _sharedHandlers) handlers->Subscribe();
    Subscribe();
    GlobalEventManager::Publish(OnGameStateEnterEvent{this, from});

    OnEnter();
    // Still called when OnEnter has already moved the machine on; IsCurrent is false by then.
    OnEnterFrom(from);
}

void GameStateBase::Exit(GameStateBase* to) {
    _isCurrent = false;
    GameLogger::Log("Exit " + FullTypeName(typeid(*this)), LogTag::GameState);
    // Published while the state is still subscribed, so it can hear its own exit.
    GlobalEventManager::Publish(OnGameStateExitEvent{this});

    OnExit();
    OnExitTo(to);

    for (const auto& handlers : _sharedHandlers) handlers->Unsubscribe();
    Unsubscribe();
    const auto spent = std::chrono::duration<double>(Time.unscaledTime - _enteredAt);
    // Whole milliseconds, cut off rather than rounded: 2.0007 s is reported as 2000.
    Hooks().Exited(*this, std::chrono::duration_cast<std::chrono::milliseconds>(spent));
}

void FSM::SetState(std::shared_ptr<GameStateBase> state) {
    if (!state) return;

    const auto previous = _state;
    if (previous) {
        _exited.push_back(previous);
        previous->Exit(state.get());
    }
    // Set before Enter, so that a SetState made during the entry finds this state as the one to
    // leave.
    _state = state;
    state->Enter(previous.get());
}

void FSM::Update() {
    _exited.clear();
    // The local copy keeps the state alive if its own update replaces it.
    if (const auto state = _state) state->OnUpdate();
}

void FSM::FixedUpdate() {
    if (const auto state = _state) state->OnFixedUpdate();
}

void FSM::Pause(bool paused) {
    if (const auto state = _state) state->OnPaused(paused);
}

void FSM::Dispose() {
    // Kept rather than freed at once, as the call may come from one of the state's own callbacks.
    if (_state) _exited.push_back(std::exchange(_state, nullptr));
}

}  // namespace Kavro

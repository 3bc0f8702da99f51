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
    static GameStateHooks hooks;
    return hooks;
}

const std::string& GameStateBase::Name() const {
    return TypeName(typeid(*this));
}

void GameStateBase::Enter(GameStateBase* from) {
    const std::string& fullName = FullTypeName(typeid(*this));

    // A constructor cannot know the class being made, so the first entry does what is left of creation.
    if (_enteredAt == WallTime()) {
        GameLogger::Log("Create " + fullName, LogTag::GameState);
        for (const auto& create : Hooks().SharedHandlers) _sharedHandlers.push_back(create(_gameSession));
    }

    _enteredAt = Clock::Current().Now();
    _isCurrent = true;
    const DateTime now = TimeHelper::Now();
    GameLogger::Log(fmt::format("Enter {}: {}: {}", fullName, now.ToString(), now.Millisecond()), LogTag::GameState);

    for (const auto& handlers : _sharedHandlers) handlers->Subscribe();
    Subscribe();
    GlobalEventManager::Publish(OnGameStateEnterEvent{this, from});

    OnEnter();
    OnEnterFrom(from);
}

void GameStateBase::Exit(GameStateBase* to) {
    _isCurrent = false;
    GameLogger::Log("Exit " + FullTypeName(typeid(*this)), LogTag::GameState);
    GlobalEventManager::Publish(OnGameStateExitEvent{this});

    OnExit();
    OnExitTo(to);

    for (const auto& handlers : _sharedHandlers) handlers->Unsubscribe();
    Unsubscribe();
    Hooks().Exited(*this, Clock::Current().Now() - _enteredAt);
}

void FSM::SetState(std::shared_ptr<GameStateBase> state) {
    if (!state) return;

    const auto previous = _state;
    if (previous) {
        _exited.push_back(previous);
        previous->Exit(state.get());
    }
    _state = state;
    state->Enter(previous.get());
}

void FSM::Update() {
    _exited.clear();
    if (const auto state = _state) state->OnUpdate();
}

void FSM::FixedUpdate() {
    if (const auto state = _state) state->OnFixedUpdate();
}

void FSM::Pause(bool paused) {
    if (const auto state = _state) state->OnPaused(paused);
}

void FSM::Dispose() {
    if (_state) _exited.push_back(std::exchange(_state, nullptr));
}

}  // namespace Kavro

/*
 * Holds the parts of one running game and fixes the order in which they come and go. The command
 * processor is built from the game data and the progress, so both must be there before it; the
 * getters throw std::logic_error when their part is missing.
 */
#include "session/GameSession.h"

#include <stdexcept>

#include "core/log/GameLogger.h"
#include "core/scheduling/ThreadHelper.h"
#include "core/time/TimeHelper.h"
#include "progress/save/LocalSave.h"

namespace Kavro {

GameSession::GameSession(GameSessionHooks hooks) : CreationTime(TimeHelper::UtcNow()), _hooks(std::move(hooks)) {
    GameLogger::Log("GameSession constructor");
    // The hook receives a session without progress, so PlayerProgress() would still throw in it.
    if (_hooks.Created) _hooks.Created(*this);
}

GameSession::~GameSession() {
    GameLogger::Log("GameSession destructor");
}

void GameSession::SetPlayerProgress(std::unique_ptr<Kavro::PlayerProgress> playerProgress) {
    // The processor was built for the old progress and is dropped before it. SetCommandProcessor
    // must run again afterwards.
    _commandProcessor.reset();
    _playerProgress = std::move(playerProgress);
}

void GameSession::SetCommandProcessor() {
    if (!GameData.HasTemplates()) throw std::logic_error("Game data null!");
    _commandProcessor = std::make_unique<Kavro::CommandProcessor>(Managers, GameData, PlayerProgress());
}

void GameSession::InitializeManagers() {
    if (_hooks.CreateManagers) _hooks.CreateManagers(*this);
}

PlayerProgress& GameSession::PlayerProgress() const {
    if (!_playerProgress) throw std::logic_error("PlayerProgress null!");
    return *_playerProgress;
}

CommandProcessor& GameSession::CommandProcessor() const {
    if (!_commandProcessor) throw std::logic_error("CommandProcessor null!");
    return *_commandProcessor;
}

void GameSession::Dispose() {
    if (!IsAlive()) return;

    GameLogger::Log("GameSession dispose");
    // Runs ahead of all teardown, while states, managers and the processor can still be used.
    if (_hooks.Disposing) _hooks.Disposing(*this);
    EndLifetime();

    FSM.Dispose();
    GameData.Dispose();
    Managers.Dispose();
    LocalSave::DropPreloaded();
    _commandProcessor.reset();
    ThreadHelper::OnGameSessionDispose();
}

}  // namespace Kavro

/*
 * Gathers changes behind one flag and writes the progress when an update finds it set. A change
 * event only sets the flag; a pause, quitting and Dispose also write if it is set, while a won or
 * lost level writes at once. Both public saves go through Write, which clears the flag on success.
 */
#include "progress/save/PlayerProgressSaveLocalManager.h"

#include "core/events/CoreEvents.h"
#include "core/scheduling/MonoGameHelper.h"
#include "platform/base/Clock.h"
#include "platform/scene/Stage.h"
#include "progress/IProgressSession.h"
#include "progress/save/LocalSave.h"

namespace Kavro {

namespace {

constexpr double RetrySeconds = 1;

}  // namespace

PlayerProgressSaveLocalManager::PlayerProgressSaveLocalManager(IProgressSession& session) : _session(session) {
    Subscribe();
    MonoGameHelper::AddOnUpdateListener(this, [this] { OnUpdate(); });
    MonoGameHelper::AddOnAppPauseListener(this, [this](bool isPaused) { OnAppPause(isPaused); });
    Stage::Quitting().Add(this, [this] { SaveIfChanged(); });
}

void PlayerProgressSaveLocalManager::OnEvent(const PlayerProgressChangedEvent&) {
    _isPlayerProgressChanged = true;
}

void PlayerProgressSaveLocalManager::OnEvent(const OnMatch3GameResultEvent& e) {
    if (e.Result == Match3GameResult::PlayerWin || e.Result == Match3GameResult::PlayerLose) SavePlayerProgress();
}

void PlayerProgressSaveLocalManager::OnUpdate() {
    if (!_isPaused && Time.unscaledTime >= _nextRetryTime) SaveIfChanged();
}

void PlayerProgressSaveLocalManager::OnAppPause(bool isPaused) {
    if (isPaused == _isPaused) return;

    // Pending changes are written on the way into a pause and again on the way out; a repeated
    // report of the same state is ignored above.
    SaveIfChanged();
    _isPaused = isPaused;
}

void PlayerProgressSaveLocalManager::SaveIfChanged() {
    if (_isPlayerProgressChanged) SavePlayerProgress();
}

bool PlayerProgressSaveLocalManager::SavePlayerProgress() {
    const PlayerProgress& progress = _session.PlayerProgress();
    if (progress.LockSavingProgress) return false;
    if (Write(progress)) return true;

    _isPlayerProgressChanged = true;
    // Only OnUpdate heeds this time. After a failure at 12.0 it waits until 13.0, but a pause, a
    // level's result or quitting tries straight away.
    _nextRetryTime = Time.unscaledTime + RetrySeconds;
    return false;
}

bool PlayerProgressSaveLocalManager::SaveOverridenPlayerProgress(const PlayerProgress& playerProgress) {
    return Write(playerProgress);
}

bool PlayerProgressSaveLocalManager::Write(const PlayerProgress& playerProgress) {
    if (std::exchange(_isSavingInProcess, true)) return false;

    const bool isWritten = LocalSave::Write(playerProgress);
    // Lowered before the failure event is published, so a subscriber that saves in reply is not
    // turned away by the check above.
    _isSavingInProcess = false;
    if (isWritten) _isPlayerProgressChanged = false;
    // The player hears of it once; the game goes on trying, and loses nothing once there is room again.
    if (!isWritten && !std::exchange(_isFailureTold, true)) GlobalEventManager::Publish(PlayerProgressNotSavedEvent{});
    return isWritten;
}

}  // namespace Kavro

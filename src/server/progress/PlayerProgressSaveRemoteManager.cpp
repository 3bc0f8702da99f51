/*
 * Uploads the player's progress when a change is pending. Events only raise a flag or ask for a
 * save; the frame update picks the flag up, and SaveProgress is the one place that sends. The two
 * reply callbacks settle the flags and the retry delay that decide when the next upload may start.
 */
#include "server/progress/PlayerProgressSaveRemoteManager.h"

#include <algorithm>

#include "core/scheduling/MonoGameHelper.h"
#include "platform/base/Clock.h"
#include "platform/storage/Digest.h"
#include "progress/IProgressSession.h"
#include "progress/PlayerProgress.h"
#include "server/client/GameServer.h"

namespace Kavro {

PlayerProgressSaveRemoteManager::PlayerProgressSaveRemoteManager(IProgressSession& session) : _session(&session) {
    Subscribe();
    MonoGameHelper::AddOnUpdateListener(this, [this] { OnUpdate(); });
    MonoGameHelper::AddOnAppPauseListener(this, [this](bool isPaused) { OnAppPause(isPaused); });
}

void PlayerProgressSaveRemoteManager::OnEvent(const PlayerProgressChangedEvent&) {
    // Only marks the change, so many changes within a frame cost one upload.
    _isPlayerProgressChanged = true;
}

void PlayerProgressSaveRemoteManager::OnEvent(const OnMatch3GameResultEvent& e) {
    if (e.Result == Match3GameResult::PlayerWin || e.Result == Match3GameResult::PlayerLose) SaveProgress();
}

void PlayerProgressSaveRemoteManager::OnUpdate() {
    // _isPaused is empty until the first pause event, and comparing with true lets that count as
    // running. Only this path waits for the retry delay; a level's end, a resume or a direct call
    // does not.
    if (_isPaused != true && _isPlayerProgressChanged && _retry.IsDue(Time.unscaledTime)) SaveProgress();
}

void PlayerProgressSaveRemoteManager::OnAppPause(bool isPaused) {
    if (_isPaused == isPaused) return;

    if (!isPaused && _isPlayerProgressChanged) SaveProgress();
    _isPaused = isPaused;
}

bool PlayerProgressSaveRemoteManager::SavePlayerProgress() {
    SaveProgress();
    return false;
}

void PlayerProgressSaveRemoteManager::SaveProgress() {
    if (_isSavingInProcess || !_session) return;
    const PlayerProgress& progress = _session->PlayerProgress();
    // Both early returns come before the flag is cleared, so a pending change waits for a later
    // frame.
    if (progress.LockSavingProgress) return;

    // Cleared before the progress is serialized, so that a change made during the upload raises it
    // again and is not lost when the reply comes.
    _isPlayerProgressChanged = false;
    _isSavingInProcess = true;

    const std::string body = Digest::ToBase64(progress.Serialize());
    RequestParameters parameters{{"userID", progress.UserID}};
    // The right side is evaluated first, so the signature covers the user id and the body but not
    // "s" itself.
    parameters["s"] = GameServerUtils::SaviourRequestSign(parameters, body);
    const std::string address = GameServer::BuildRequestQueryUri(parameters, GameServer::Config().StateProgressUrl());

    GameServer::CreateUrlRequest()
        .SetUri(address)
        .SetAttempts(3)
        .SetUploadData(body, "text/plain")
        .SetSuccessCallback(this,
                            [this](const ServerResponce&) {
                                _isSavingInProcess = false;
                                _retry.Succeeded();
                            })
        .SetErrorCallback(this,
                          [this](const ServerErrorResponce&) {
                              // The upload took the flag with it, so a failure must raise it again
                              // for the retry to happen.
                              _isPlayerProgressChanged = true;
                              _isSavingInProcess = false;
                              _retry.Failed(Time.unscaledTime);
                          })
        .SendPost("SavePlayerState");
}

void PlayerProgressSaveRemoteManager::Dispose() {
    MonoGameHelper::RemoveOnUpdateListener(this);
    MonoGameHelper::RemoveAppPauseListener(this);
    Unsubscribe();
    // With no session, a later SaveProgress returns at once.
    _session = nullptr;
}

}  // namespace Kavro

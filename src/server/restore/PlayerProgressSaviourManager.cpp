/*
 * Decides when the player's progress is exchanged with the save service and what happens to the
 * answer. Entering a town state starts the manager; after that, progress changes, won or lost
 * matches and returns from pause lead to SaveOrRestoreProgress, provided the state is Local and no
 * timeout is running. The reply passes through OnReply, which either stores the new save ID or
 * hands the service's copy to Restore. Restore writes an accepted copy to the local save and
 * leaves the live progress object as it is. The states Restored, ObsoleteClient and ObsoleteServer
 * stop further exchanges started by events.
 */
#include "server/restore/PlayerProgressSaviourManager.h"

#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "core/network/NetUtils.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "core/utils/CommonUtils.h"
#include "platform/storage/Digest.h"
#include "progress/checks/ReplyBounds.h"
#include "progress/player/AccountCommands.h"
#include "progress/save/LocalSave.h"
#include "progress/save/PlayerProgressSaveLocalManager.h"
#include "server/client/GameServer.h"
#include "server/client/TownEntry.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

constexpr LogTag Tag = LogTag::Saviour;

}  // namespace

// One set of hooks serves the whole process and is made on the first call. ShowWindow and
// ConvertOlderClientSave are tested before use, but IsOlderClientSave is called directly, so it
// must not be replaced by an empty function.
PlayerProgressSaviourManager::Hooks& PlayerProgressSaviourManager::Plugged() {
    static Hooks hooks;
    return hooks;
}

PlayerProgressSaviourManager::PlayerProgressSaviourManager(GameSession& session)
    : _session(&session), _minSupportedVersion(Version::Parse("0.0.1")) {
    // Events can arrive from here on, but MayExchange stays false until Initialize has run, so
    // until then only entering a town state has an effect.
    Subscribe();
}

void PlayerProgressSaviourManager::OnEvent(const OnGameStateEnterEvent& e) {
    if (TownEntry::IsTown(e.GameState)) Initialize();
}

// Frequent changes cost one request per timeout. After an exchange at second 1000, a change at
// 1120 is ignored, and one at 1310 sends again, taking along all that changed in between.
void PlayerProgressSaviourManager::OnEvent(const PlayerProgressChangedEvent&) {
    if (MayExchange()) SaveOrRestoreProgress();
}

void PlayerProgressSaviourManager::OnEvent(const OnMatch3GameResultEvent& e) {
    if ((e.Result == Match3GameResult::PlayerWin || e.Result == Match3GameResult::PlayerLose) && MayExchange())
        SaveOrRestoreProgress();
}

void PlayerProgressSaviourManager::Initialize() {
    if (_isInited) return;
    // Set ahead of the feature check, so that a later visit to the town doesn't repeat the check
    // or add the listeners twice.
    _isInited = true;
    GameLogger::Log("initialized with userId: " + _session->PlayerProgress().UserID, Tag);
    if (!_session->GameData.Templates().IsGameFeatureAvailable(GameFeatures::SaviourProgress)) {
        Unsubscribe();
        return;
    }
    // The tick only lifts the block and sends nothing itself: the next event or return from pause
    // starts the exchange.
    MonoGameHelper::AddTikTakListener(this, [this] {
        if (_startTimer && TimeHelper::NowTotalSeconds() >= _endTimeoutTime) _startTimer = false;
    });
    MonoGameHelper::AddOnAppPauseListener(this, [this](bool paused) { OnPause(paused); });
    if (_usingProgressState == SaviourState::Local) SaveOrRestoreProgress();
}

void PlayerProgressSaviourManager::OnPause(bool paused) {
    if (_startTimer) return;
    // The optional starts out empty and an empty one equals neither true nor false, so the first
    // notice that gets this far is always handled.
    if (_isPaused == paused) return;
    if (!paused && _isInited && _usingProgressState == SaviourState::Local) SaveOrRestoreProgress();
    _isPaused = paused;
}

void PlayerProgressSaviourManager::SaveOrRestoreProgress() {
    if (NetUtils::CheckInternetAvailableNow()) {
        const PlayerProgress& progress = _session->PlayerProgress();
        const std::string body = Digest::ToBase64(progress.Serialize());
        RequestParameters parameters;
        GameServerUtils::AddParam(parameters, "vendorID", progress.UserID);
        GameServerUtils::AddParam(parameters, "stateID", progress.UserID);
        GameServerUtils::AddParam(parameters, "saveID", std::to_string(progress.SaveID));
        if (progress.IsFacebookIdExist()) GameServerUtils::AddParam(parameters, "facebookID", *progress.FacebookID);
        // The signature covers the body and the parameters added so far, so "s" has to be the last
        // one. A parameter added after it would travel unsigned.
        GameServerUtils::AddParam(parameters, "s", GameServerUtils::SaviourRequestSign(parameters, body));

        GameServer::CreateUrlRequest()
            .SetUri(GameServer::BuildRequestQueryUri(parameters, GameServer::Config().StateSaviourUrl()))
            .SetAttempts(3)
            .SetUploadData(body, "text/plain")
            .SetSuccessCallback(this, [this](const ServerResponce& reply) { OnReply(reply); })
            .SetErrorCallback(this, [this](const ServerErrorResponce& error) { OnError(error); })
            .SendPost("SaveRestorePlayerState");
    }
    // The timeout starts even when there is no connection and nothing was sent, so an offline
    // player is also checked again only after the 300 seconds. An exchange at second 1000 sets the
    // end to 1300.
    GameLogger::Log("saviour Timer setted!", Tag);
    _startTimer = true;
    _endTimeoutTime = TimeHelper::NowTotalSeconds() + TimeoutSeconds;
}

// Each early return leaves both the state and the running timeout untouched, so a bad reply is
// followed by another attempt once the time is up. The code, save ID and data are used only after
// the signature has matched.
void PlayerProgressSaviourManager::OnReply(const ServerResponce& reply) {
    if (reply.ToString().empty()) {
        GameLogger::LogError("save state progress error: responce is empty!", Tag);
        return;
    }
    StateSaviourResponce data;
    try {
        data = reply.ToObject<StateSaviourResponce>();
    } catch (const std::exception& exception) {
        GameLogger::LogError(std::string("save state progress error: ") + exception.what(), Tag);
        return;
    }
    if (!data.error.empty()) {
        GameLogger::LogError("save state progress error: " + data.error, Tag);
        return;
    }
    if (!GameServerUtils::VerifySaviourRequestSign(data)) {
        GameLogger::LogError("save state progress error: wrong signature!", Tag);
        return;
    }
    GameLogger::Log("player progress response: " + reply.ToString() +
                        " hash: " + std::to_string(reinterpret_cast<std::uintptr_t>(this)),
                    LogTag::SaviourResponse);

    switch (data.code) {
        case SaviourCode::Error:
            _usingProgressState = SaviourState::Local;
            GameLogger::LogError("save restore failed: Server internal error", Tag);
            break;
        case SaviourCode::Ok:
            _usingProgressState = SaviourState::Local;
            // The ID goes into the progress through a command, and the next request sends it back
            // as "saveID".
            _session->CommandProcessor().TryExecute(UpdateSaviourSaveIDCommand(data.saveID));
            break;
        case SaviourCode::Restore: Restore(data.data); break;
    }
}

// The checks run from cheap to costly: decoding, conversion of an older format, version, full
// parsing, value bounds. The local save is touched only when all of them have passed.
void PlayerProgressSaviourManager::Restore(const std::string& data) {
    const std::optional<std::string> text = Digest::FromBase64(data);
    if (!text) {
        GameLogger::LogError("player progress deserialization error", Tag);
        return;
    }
    std::string progressText = *text;
    if (Plugged().IsOlderClientSave(progressText)) {
        std::optional<std::string> converted;
        try {
            // Without a converter the result stays empty, and the copy is refused below.
            if (const auto& convert = Plugged().ConvertOlderClientSave)
                converted = convert(progressText, _session->GameData);
        } catch (const std::exception& exception) {
            GameLogger::LogException(exception, Tag);
            throw;
        }
        // A copy that can't be converted is not taken: the local progress stays.
        if (!converted || converted->empty()) {
            GameLogger::LogError("player progress deserialization error", Tag);
            return;
        }
        progressText = std::move(*converted);
    }
    // The version is read from the raw text, so a save made by a newer client is turned away
    // before this client tries to parse it.
    const std::optional<Version> version = CommonUtils::ExtractPPVersion(progressText);
    if (!PlayerProgress::IsVersionValidForCurrentClient(version)) {
        _usingProgressState = SaviourState::ObsoleteClient;
        GameLogger::Log("client is obsolete! Server save version: " + (version ? version->ToString() : "") +
                            " client version:" + Constants::ClientVersion.ToString(),
                        Tag);
        if (const auto& show = Plugged().ShowWindow) show(*_session, _usingProgressState);
        return;
    }
    // Reading the version needs one to be present, so this line relies on the check above to
    // return false for an empty one. A save of version 0.0.1 itself still passes.
    if (*version < _minSupportedVersion) {
        _usingProgressState = SaviourState::ObsoleteServer;
        GameLogger::Log("Player progress loaded from server is obsolete", Tag);
        return;
    }
    // Set early, so MayExchange is false during the steps below. Each failure from here on must
    // put Local back, or the exchanges would end for the rest of the session.
    _usingProgressState = SaviourState::Restored;
    std::unique_ptr<PlayerProgress> restored;
    try {
        restored = PlayerProgress::Deserialize(progressText);
    } catch (const std::exception& exception) {
        // The pointer stays null after an exception. The bounds check skips a null, and the test
        // after it turns it into a failure.
        GameLogger::LogException(exception, Tag);
    }
    // A copy with values that no play can reach (a count past its field, a level the set lacks, unlimited lives for
    // years) is not taken: the local progress stays.
    if (ReplyBounds bounds(_session->GameData, TimeHelper::NowTotalSeconds());
        restored && !bounds.WholeProgress(*restored)) {
        GameLogger::LogError("player progress refused: " + bounds.Reason(), Tag);
        LocalSave::KeepRefused(progressText, "restore");
        _usingProgressState = SaviourState::Local;
        return;
    }
    auto* local = _session->Managers.TryGet<PlayerProgressSaveLocalManager>();
    if (!restored || !local) {
        GameLogger::LogError("player progress deserialization error", Tag);
        _usingProgressState = SaviourState::Local;
        return;
    }
    // The session still holds the old progress in memory. The lock is set before the copy is
    // written, and is released only if writing fails; after a success it stays on.
    _session->PlayerProgress().LockSavingProgress = true;
    if (!local->SaveOverridenPlayerProgress(*restored)) {
        GameLogger::LogError("player progress deserialization error", Tag);
        _session->PlayerProgress().LockSavingProgress = false;
        _usingProgressState = SaviourState::Local;
        return;
    }
    GameLogger::Log("player progress successfully loaded", Tag);
    if (const auto& show = Plugged().ShowWindow) show(*_session, _usingProgressState);
}

void PlayerProgressSaviourManager::OnError(const ServerErrorResponce& error) {
    // A failed request lifts the timeout at once, so the next event may try again without waiting,
    // unlike a reply that OnReply rejects.
    _startTimer = false;
    GameLogger::LogError("progress saving server error: " + error.Error, Tag);
}

bool PlayerProgressSaviourManager::SavedToServer() const {
    return _session && _session->PlayerProgress().SaveID > 0;
}

void PlayerProgressSaviourManager::Dispose() {
    // Both listeners capture this, so they have to go before the manager does. They may never have
    // been added, if Initialize didn't run or found the feature unavailable.
    MonoGameHelper::RemoveTikTakListener(this);
    MonoGameHelper::RemoveAppPauseListener(this);
    _startTimer = false;
    Unsubscribe();
}

}  // namespace Kavro

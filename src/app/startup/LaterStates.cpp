#include "app/startup/LaterStates.h"

#include "app/StartupChain.h"
#include "app/startup/StartPictures.h"
#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "platform/device/Device.h"
#include "platform/window/Screen.h"
#include "progress/abtests/ABTestCommands.h"
#include "progress/abtests/ABTestHelper.h"
#include "progress/town/BuildingCommands.h"
#include "server/texts/LocaleManager.h"
#include "session/GameSession.h"
#include "ui/loading/CurtainSequence.h"

namespace Kavro {
namespace {

void ApplyCachingSwitches(const ABTownCachingParams& test) {
    const int memory = Device::Describe().memoryMb;
    if (memory < test.CachingDisabledForDevicesLessThisMemory) {
        GameLogger::LogError(
            fmt::format("Device with low memory:  CachingDisabledForDevicesLessOneGbMemory. memory: {}", memory));
        return;
    }

    Constants::IsTownCachingEnabled = test.IsTownCachingEnabled;
    Constants::IsTownMainUICachingEnabled = test.IsTownMainUICachingEnabled;
    Constants::IsTownSettingsUICachingEnabled = test.IsTownSettingsUICachingEnabled;
    Constants::IsMatch3MainUICachingEnabled = test.IsMatch3MainUICachingEnabled;
    Constants::IsMatch3ResourcesPrefabsCachingEnabled = test.IsMatch3ResourcesPrefabsCachingEnabled;
    Constants::IsMatch3ResourcesInstancesCachingEnabled = test.IsMatch3ResourcesInstancesCachingEnabled;
    Constants::IsSEMainUICachingEnabled = test.IsSEMainUICachingEnabled;
}

}  // namespace

// Its work is the steps of the moment before it.
void ProcessBundlesCacheState::OnEnter() {
    StartupChain::MoveOn(*this);
}

void SetLanguageState::OnEnter() {
    LocaleManager::Instance().SetLanguage(_gameSession.PlayerProgress().Language);
    StartupChain::MoveOn(*this);
}

void InitABTestsGameState::OnEnter() {
    for (const ABTestTemplate& test : _gameSession.GameData.Templates().GetAllABTests()) {
        _gameSession.CommandProcessor().TryExecute(StartABTestCommand(test.Id));
        _gameSession.CommandProcessor().TryExecute(FinishABTestCommand(test.Id));
    }
    StartupChain::MoveOn(*this);
}

void InitABTestsGameState::OnExit() {
    const GameData& gameData = _gameSession.GameData;
    const PlayerProgress& progress = _gameSession.PlayerProgress();

    if (!Constants::CurrentPlatformIsFacebook()) Time.targetFrameRate = ABTestHelper::GetTargetFPS(gameData, progress);
    if (ABTownCachingParams caching; ABTestHelper::IsTownCachingEnabled(gameData, progress, caching))
        ApplyCachingSwitches(caching);
    Constants::LogsEnabled = ABTestHelper::IsLogsEnabled(gameData, progress);
}

// The social network was started by the moment before it.
void InitFacebookState::OnEnter() {
    StartupChain::MoveOn(*this);
}

void InitialLegacySyncState::OnEnter() {
    _enterTime = Time.time;
    NoteLoadingScreen(false);
}

// The pictures of the loading screen are known once it has been shown, and the window may still be opening when this
// state begins. Those of the town are then decoded while it waits.
void InitialLegacySyncState::NoteLoadingScreen(bool isLeaving) {
    if (_isLoadingScreenNoted || (!isLeaving && Screen::HasDisplay() && Screen::FramesShown() == 0)) return;
    _isLoadingScreenNoted = true;
    StartPictures::StopNoting(StartPictures::Screen::Loading);
    StartPictures::DecodeAhead(StartPictures::Screen::Town);
}

void InitialLegacySyncState::OnUpdate() {
    NoteLoadingScreen(false);
    if (Time.time - _enterTime <= Constants::InitialLegacySyncSeconds) return;

    NoteLoadingScreen(true);
    if (auto* sync = _gameSession.Managers.TryGet<IPendingSyncData>()) Guarded([sync] { sync->ApplyPendingData(); });
    StartupChain::MoveOn(*this);
}

// The session's start was reported and the tutorials began in the moment before it.
void LoadInitialGameState::OnEnter() {
    StartupChain::MoveOn(*this);
}

void LoadInitialGameState::OnExit() {
    _gameSession.CommandProcessor().TryExecute(ActualizeBuildingsStatesCommand());
}

}  // namespace Kavro

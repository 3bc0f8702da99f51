#include "app/startup/LaterStates.h"

#include "app/Features.h"
#include "app/PlatformSpecificFactoryHelper.h"
#include "app/startup/TownEntryStates.h"
#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "platform/device/Device.h"
#include "progress/abtests/ABTestCommands.h"
#include "progress/abtests/ABTestHelper.h"
#include "progress/analytics/AnalyticsHelper.h"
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

void ProcessBundlesCacheState::OnEnter() {
    Features::Run(Features::Moment::BundlesCache, _gameSession);
    _gameSession.FSM.SetState(PlatformSpecificFactoryHelper::CreateLocalesLoadingState(_gameSession));
}

void SetLanguageState::OnEnter() {
    LocaleManager::Instance().SetLanguage(_gameSession.PlayerProgress().Language);
    _gameSession.FSM.SetState(std::make_shared<InitABTestsGameState>(_gameSession));
}

void InitABTestsGameState::OnEnter() {
    for (const ABTestTemplate& test : _gameSession.GameData.Templates().GetAllABTests()) {
        _gameSession.CommandProcessor().TryExecute(StartABTestCommand(test.Id));
        _gameSession.CommandProcessor().TryExecute(FinishABTestCommand(test.Id));
    }
    _gameSession.FSM.SetState(PlatformSpecificFactoryHelper::CreateLevelsLoadingState(_gameSession));
}

void InitABTestsGameState::OnExit() {
    const GameData& gameData = _gameSession.GameData;
    const PlayerProgress& progress = _gameSession.PlayerProgress();

    if (!Constants::CurrentPlatformIsFacebook()) Time.targetFrameRate = ABTestHelper::GetTargetFPS(gameData, progress);
    if (ABTownCachingParams caching; ABTestHelper::IsTownCachingEnabled(gameData, progress, caching))
        ApplyCachingSwitches(caching);
    Constants::LogsEnabled = ABTestHelper::IsLogsEnabled(gameData, progress);
}

void InitFacebookState::OnEnter() {
    Features::Run(Features::Moment::SocialNetwork, _gameSession);
    _gameSession.FSM.SetState(std::make_shared<InitialLegacySyncState>(_gameSession));
}

void InitialLegacySyncState::OnUpdate() {
    if (Time.time - _enterTime <= Constants::InitialLegacySyncSeconds) return;

    if (auto* sync = _gameSession.Managers.TryGet<IPendingSyncData>()) Guarded([sync] { sync->ApplyPendingData(); });
    _gameSession.FSM.SetState(std::make_shared<LoadInitialGameState>(_gameSession));
}

void LoadInitialGameState::OnEnter() {
    Guarded([this] { AnalyticsHelper::OnSessionStart(_gameSession.GameData, _gameSession.PlayerProgress()); });
    Features::Run(Features::Moment::BeforeTown, _gameSession);
    _gameSession.FSM.SetState(std::make_shared<InitialTownLoaderState>(_gameSession));
}

void LoadInitialGameState::OnExit() {
    _gameSession.CommandProcessor().TryExecute(ActualizeBuildingsStatesCommand());
}

}  // namespace Kavro

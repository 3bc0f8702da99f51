/*
 * Builds the town behind the loading screen and then enters it, by way of the intro film when that
 * is still due. InitialTownLoaderState steps through its states in OnUpdate: it waits for the
 * scene and the cached windows, builds the town's core, lets the frame rate settle, and only then
 * leaves. The finished town state is handed to the intro state, which passes on to it when the
 * film closes. The player prefs flag set on leaving the film is what keeps it from being shown
 * again.
 */
#include "app/startup/TownEntryStates.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

#include "app/PlatformSpecificFactoryHelper.h"
#include "app/startup/StartPictures.h"
#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/files/ResourcesHelper.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/abtests/ABTestHelper.h"
#include "session/GameSession.h"
#include "town/screen/TownCore.h"
#include "town/screen/TownLoading.h"
#include "town/screen/TownMainUI.h"
#include "town/screen/TownState.h"
#include "town/settings/SettingsUI.h"
#include "ui/loading/GameLoadingUI.h"
#include "ui/loading/InternalIntroVideoUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

namespace {

constexpr float TownLoadProgressEnd = 1;

// Templates are read at once, so a started load of one is complete.
bool CacheScreen(const std::type_info& ui) {
    // A missing asset still counts as done, since asking again each frame would hold up the start
    // for good.
    if (Template asset = ResourcesHelper::LoadUIAsset("PREF_UI_" + TypeName(ui)))
        UiManager::AddPrefabToCache(ui, std::move(asset));
    return true;
}

}  // namespace

void InitialTownLoaderState::OnEnter() {
    StartPictures::StartNoting();
    _state = State::SceneLoading;
    // This state runs inside the current one and not through the FSM, so its OnEnter is called
    // here by hand and its OnExit in the OnExit below.
    _asyncSceneLoad = std::make_unique<LoadWithCurtainsLoadingTownSceneState>(_gameSession);
    _asyncSceneLoad->OnEnter();

    _loadsSettingsUI = _gameSession.PlayerProgress().TutorialsState.IntroTutorialLevelCompleted;
    // A panel that isn't wanted counts as cached, so that the wait in OnUpdate needs no case of
    // its own.
    _settingsUICached = !_loadsSettingsUI;
}

void InitialTownLoaderState::ReportProgress() const {
    const float scene = _asyncSceneLoad->IsComplete() ? 1 : 0;
    const float townScreen = 1;
    // The screens count as read from the start, so only the scene moves the bar. Without the side
    // panel it goes from (0 + 1) / 2 + 0.1 = 0.6 to 1.1, with it from 2 / 3 + 0.1, about 0.77, to
    // 1.1; the clamp below brings 1.1 back to 1.
    const float progress = _loadsSettingsUI ? (scene + townScreen + 1) / 3 + 0.1f : (scene + townScreen) / 2 + 0.1f;
    GameLoadingUI::ReportProgress(
        std::lerp(Constants::Gifts_Progress_End, TownLoadProgressEnd, std::clamp(progress, 0.0f, 1.0f)));
}

void InitialTownLoaderState::CacheLoadedScreens() {
    if (!_townMainUICached) _townMainUICached = CacheScreen(typeid(TownMainUI));
    if (!_settingsUICached) _settingsUICached = CacheScreen(typeid(SettingsUI));
}

void InitialTownLoaderState::OnUpdate() {
    ReportProgress();
    if (_state == State::SceneLoading) {
        CacheLoadedScreens();
        if (_townMainUICached && _settingsUICached && _asyncSceneLoad->IsComplete()) InitializeTown();
        return;
    }
    // _settling has a value only from InitializeTown on, so the state has to be tested before it.
    if (_state != State::CoreInitializing || !_settling->IsOver()) return;

    const bool showIntro = BaseIntroVideoState::NeedToBeShown(_gameSession) &&
                           ABTestHelper::IsIntroVideoEnabled(_gameSession.GameData, _gameSession.PlayerProgress());
    showIntro ? GoToIntro() : _gameSession.FSM.SetState(_townState);
}

void InitialTownLoaderState::InitializeTown() {
    _state = State::CoreInitializing;
    _settling.emplace();

    const auto townCore = std::make_shared<TownCore>(_gameSession);
    _townState = std::make_shared<TownState>(_gameSession, townCore, true);
    townCore->Initialize();
}

void InitialTownLoaderState::GoToIntro() {
    const auto intro = PlatformSpecificFactoryHelper::CreateIntroVideoState(_gameSession, _townState);
    if (!intro->NeedsUserInteract()) return _gameSession.FSM.SetState(intro);

    // Leaves CoreInitializing, or OnUpdate would come back here every frame while the button waits
    // for its press.
    _state = State::WaitingUserInteract;
    GameLoadingUI& screen = UiManager::GetOrCreateUi<GameLoadingUI>(_gameSession);
    screen.HideProgressBar();
    screen.ShowPlayButton(this, [this, intro] { _gameSession.FSM.SetState(intro); });
    Analytics().SendEvent({"videoInit", {{"video_name", Constants::IntroVideoName}}}, AnalyticsApiTypes::Standard);
}

void InitialTownLoaderState::OnExit() {
    StartPictures::StopNoting(StartPictures::Screen::Town);
    GameLoadingUI::CloseIfOpen();
    _asyncSceneLoad->OnExit();
}

bool BaseIntroVideoState::NeedToBeShown(const GameSession& session) {
    return session.GameData.Templates().IsGameFeatureAvailable(GameFeatures::VideoIntro) &&
           !PlayerPrefs::HasKey(Constants::IsVideoIntroSeenFlag);
}

void BaseIntroVideoState::Close() {
    _gameSession.FSM.SetState(_townState);
}

void BaseIntroVideoState::OnExit() {
    // Set on leaving and not on entering, so a film cut off by the end of the program is shown
    // again at the next start.
    PlayerPrefs::SetInt(Constants::IsVideoIntroSeenFlag, 1);
}

void InternalIntroVideoState::CreateUi() {
    UiManager::GetOrCreateUi<InternalIntroVideoUI>(_gameSession).Initialize(this, [this] { Close(); });
}

}  // namespace Kavro

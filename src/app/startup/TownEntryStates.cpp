#include "app/startup/TownEntryStates.h"

#include "app/PlatformSpecificFactoryHelper.h"
#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/abtests/ABTestHelper.h"
#include "session/GameSession.h"
#include "town/screen/TownCore.h"
#include "town/screen/TownLoading.h"
#include "town/screen/TownState.h"
#include "ui/loading/GameLoadingUI.h"
#include "ui/loading/InternalIntroVideoUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

void InitialTownLoaderState::OnEnter() {
    GameLoadingUI::ReportProgress(Constants::Gifts_Progress_End);
    _asyncSceneLoad = std::make_unique<LoadWithCurtainsLoadingTownSceneState>(_gameSession);
    _asyncSceneLoad->OnEnter();
}

void InitialTownLoaderState::OnUpdate() {
    if (_state == State::SceneLoading && _asyncSceneLoad->IsComplete()) return InitializeTown();
    if (_state != State::CoreInitializing || !_settling->IsOver()) return;

    const bool showIntro = BaseIntroVideoState::NeedToBeShown(_gameSession) &&
                           ABTestHelper::IsIntroVideoEnabled(_gameSession.GameData, _gameSession.PlayerProgress());
    showIntro ? GoToIntro() : _gameSession.FSM.SetState(_townState);
}

void InitialTownLoaderState::InitializeTown() {
    GameLoadingUI::ReportProgress(1);
    _state = State::CoreInitializing;
    _settling.emplace();

    const auto townCore = std::make_shared<TownCore>(_gameSession);
    _townState = std::make_shared<TownState>(_gameSession, townCore, true);
    townCore->Initialize();
}

void InitialTownLoaderState::GoToIntro() {
    const auto intro = PlatformSpecificFactoryHelper::CreateIntroVideoState(_gameSession, _townState);
    if (!intro->NeedsUserInteract()) return _gameSession.FSM.SetState(intro);

    _state = State::WaitingUserInteract;
    GameLoadingUI& screen = UiManager::GetOrCreateUi<GameLoadingUI>(_gameSession);
    screen.HideProgressBar();
    screen.ShowPlayButton(this, [this, intro] { _gameSession.FSM.SetState(intro); });
    Analytics().SendEvent({"videoInit", {{"video_name", Constants::IntroVideoName}}}, AnalyticsApiTypes::Standard);
}

void InitialTownLoaderState::OnExit() {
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
    PlayerPrefs::SetInt(Constants::IsVideoIntroSeenFlag, 1);
}

void InternalIntroVideoState::CreateUi() {
    UiManager::GetOrCreateUi<InternalIntroVideoUI>(_gameSession).Initialize(this, [this] { Close(); });
}

}  // namespace Kavro

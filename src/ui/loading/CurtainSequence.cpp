/*
 * Runs the steps of a change of screen one after another, polled once a frame by a loader state
 * that enters the play state when the last step is done. A step starts in OnEnter and reports
 * through IsComplete: some wait for a time, one for a scene, one for a steady frame rate.
 * SceneLoaderState drives a single scene step by hand, behind the loading screen.
 */
#include "ui/loading/CurtainSequence.h"

#include "core/Constants.h"
#include "platform/scene/Stage.h"
#include "session/GameSession.h"
#include "ui/loading/CurtainUI.h"
#include "ui/loading/GameLoadingUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

// Needs at least one step: at(0) throws on an empty sequence.
LoadWithCurtainsFSM::LoadWithCurtainsFSM(CurtainSteps allStates) : _allStates(std::move(allStates)) {
    UiManager::ClearCachedPrefabs();
    SetNextState();
}

// Four steps that finish at once still take four calls. The call that returns true has already run
// the last step's OnExit, and another call would run it again, so the caller must stop there.
bool LoadWithCurtainsFSM::IsComplete() {
    if (!_currState->IsComplete()) return false;

    _currState->OnExit();
    if (_allStates.empty()) return true;

    SetNextState();
    return false;
}

void LoadWithCurtainsFSM::SetNextState() {
    _currState = _allStates.at(0);
    _allStates.pop_front();
    _currState->OnEnter();
}

void CurtainLoaderState::OnUpdate() {
    // A step may send the player elsewhere as it completes (the event it loads has ended, say): then that stands.
    if (_fsm->IsComplete() && IsCurrent()) _gameSession.FSM.SetState(CreatePlayState());
}

void TimedCurtainStep::OnEnter() {
    _timeEnd = Time.time + _seconds;
    Start();
}

bool TimedCurtainStep::IsComplete() {
    return Time.time > _timeEnd;
}

LoadWithCurtainsShowCurtainsState::LoadWithCurtainsShowCurtainsState(GameSession& gameSession, bool needHint,
                                                                     std::optional<LevelInfo> levelInfo)
    : TimedCurtainStep(Constants::LoadWithCurtainFadeInDuration),
      _gameSession(gameSession),
      _needHint(needHint),
      _levelInfo(std::move(levelInfo)) {}

void LoadWithCurtainsShowCurtainsState::Start() {
    CurtainUI& curtain = UiManager::GetOrCreateUi<CurtainUI>(_gameSession);
    curtain.Initialize(_needHint, _levelInfo);
    curtain.FadeIn();
}

LoadWithCurtainsHideCurtainsState::LoadWithCurtainsHideCurtainsState()
    : TimedCurtainStep(Constants::LoadWithCurtanFadeOutDuration) {}

void LoadWithCurtainsHideCurtainsState::Start() {
    if (auto* curtain = UiManager::GetUI<CurtainUI>()) curtain->FadeOut();
}

void LoadWithCurtainsHideCurtainsState::OnExit() {
    if (auto* curtain = UiManager::GetUI<CurtainUI>()) curtain->CloseUI();
}

void LoadWithCurtainsLoadingSceneState::OnEnter() {
    // The load finishes later; the callback sets the flag that IsComplete returns.
    Stage::LoadSceneAsync(_sceneName, this, [this] { _isDone = true; });
}

void LoadWithCurtainsLegacySyncState::OnEnter() {
    if (auto* sync = _gameSession.Managers.TryGet<IPendingSyncData>()) sync->ApplyPendingData();
}

// Both limits use unscaled time, so a paused or slowed game does not stretch them. Made at 20 with
// a minimum of 1, it ends no earlier than 21 and at the latest on the first call from 30 on.
FrameRateSettling::FrameRateSettling(float minSeconds)
    : _earliest(Time.unscaledTime + minSeconds), _latest(Time.unscaledTime + MaxLoadingTimeSeconds) {}

bool FrameRateSettling::IsOver() {
    constexpr float NewFrameWeight = 0.5f;
    // Each frame counts for half of the average, and the first one is taken as it is. Frames of
    // 0.4, 0.02, 0.02 and 0.02 give 0.4, 0.21, 0.115 and 0.0675, so the fourth passes the 0.1
    // limit. The average is also kept up during the minimum wait.
    _smoothedFrameTime =
        std::lerp(_smoothedFrameTime.value_or(Time.unscaledDeltaTime), Time.unscaledDeltaTime, NewFrameWeight);

    if (Time.unscaledTime < _earliest) return false;
    return Time.unscaledTime >= _latest || *_smoothedFrameTime < SmoothFrameSeconds;
}

void LoadWithCurtainsInitializeCore::OnEnter() {
    // Made anew before the build starts, so the limits count from this step and not from when the
    // sequence was put together.
    _settling = FrameRateSettling(_minSeconds);
    _initialize();
}

void SceneLoaderState::OnEnter() {
    GameLoadingUI::Open(_gameSession);
    _load.OnEnter();
}

void SceneLoaderState::OnUpdate() {
    GameLoadingUI::ReportProgress(_load.IsComplete() ? 1 : 0);
    if (_load.IsComplete()) _gameSession.FSM.SetState(_stateAfterLoad);
}

void SceneLoaderState::OnExit() {
    GameLoadingUI::CloseIfOpen();
}

}  // namespace Kavro

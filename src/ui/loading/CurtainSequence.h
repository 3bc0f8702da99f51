// Every change of screen happens behind a curtain: a loader state runs a sequence of steps and then enters the play
// state. The level's loader, ToMatch3LoaderState, begins so:
//
//     Begin({std::make_shared<LoadWithCurtainsShowCurtainsState>(gameSession, true, _context->LevelInfo),
//            std::make_shared<LoadWithCurtainsLoadingSceneState>(Constants::Match3SceneName),
//            std::make_shared<LoadWithCurtainsInitializeCore>(createCore),
//            std::make_shared<LoadWithCurtainsHideCurtainsState>()});
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "core/managers/ManagersHub.h"
#include "core/states/FSM.h"
#include "gamedata/levels/LevelInfo.h"

namespace Kavro {

using CurtainSteps = std::deque<std::shared_ptr<BaseLoadWithCurtainState>>;

class LoadWithCurtainsFSM {
public:
    // Enters the first step.
    explicit LoadWithCurtainsFSM(CurtainSteps allStates);

    // Once a frame until it is true. At most one step ends in each call.
    bool IsComplete();

private:
    void SetNextState();

    std::shared_ptr<BaseLoadWithCurtainState> _currState;
    CurtainSteps _allStates;
};

// The base of the loader states.
class CurtainLoaderState : public GameStateBase {
protected:
    using GameStateBase::GameStateBase;

    // From the constructor, so that the curtain starts to close while the previous screen is still there.
    void Begin(CurtainSteps steps) { _fsm.emplace(std::move(steps)); }
    virtual std::shared_ptr<GameStateBase> CreatePlayState() = 0;

private:
    void OnUpdate() override;

    std::optional<LoadWithCurtainsFSM> _fsm;
};

// A step that lasts just over the given scaled time.
class TimedCurtainStep : public BaseLoadWithCurtainState {
public:
    void OnEnter() final;
    bool IsComplete() final;

protected:
    explicit TimedCurtainStep(float seconds) : _seconds(seconds) {}
    virtual void Start() = 0;

private:
    float _seconds;
    double _timeEnd = 0;
};

class LoadWithCurtainsShowCurtainsState : public TimedCurtainStep {
public:
    explicit LoadWithCurtainsShowCurtainsState(GameSession& gameSession, bool needHint = false,
                                               std::optional<LevelInfo> levelInfo = std::nullopt);

protected:
    void Start() override;

private:
    GameSession& _gameSession;
    bool _needHint;
    std::optional<LevelInfo> _levelInfo;
};

class LoadWithCurtainsHideCurtainsState : public TimedCurtainStep {
public:
    LoadWithCurtainsHideCurtainsState();
    void OnExit() override;

private:
    void Start() override;
};

class LoadWithCurtainsLoadingSceneState : public BaseLoadWithCurtainState {
public:
    explicit LoadWithCurtainsLoadingSceneState(std::string sceneName) : _sceneName(std::move(sceneName)) {}

    void OnEnter() override;
    bool IsComplete() override { return _isDone; }

private:
    std::string _sceneName;
    bool _isDone = false;
};

// The manager that holds back data from the older client's server until no screen shows the progress.
class IPendingSyncData : public IManager {
public:
    virtual void ApplyPendingData() = 0;
};

class LoadWithCurtainsLegacySyncState : public BaseLoadWithCurtainState {
public:
    explicit LoadWithCurtainsLegacySyncState(GameSession& gameSession) : _gameSession(gameSession) {}

    void OnEnter() override;
    bool IsComplete() override { return true; }

private:
    GameSession& _gameSession;
};

// Tells when a screen that was just built runs smoothly. A machine on which it never does gets in all the same.
class FrameRateSettling {
public:
    static constexpr float SmoothFrameSeconds = 0.1f;
    static constexpr float MaxLoadingTimeSeconds = 10;

    explicit FrameRateSettling(float minSeconds = 0);

    // Once a frame.
    bool IsOver();

private:
    double _earliest, _latest;
    std::optional<float> _smoothedFrameTime;
};

// Builds the core of the next screen, and keeps the curtain closed until that screen has settled.
class LoadWithCurtainsInitializeCore : public BaseLoadWithCurtainState {
public:
    static constexpr float MinLoadingTimeSeconds = 1;
    // The maps of the events, the battle pass and the train race open as soon as they run smoothly.
    static constexpr float MapLoadingTimeSeconds = 0;

    explicit LoadWithCurtainsInitializeCore(Action initialize, float minSeconds = MinLoadingTimeSeconds)
        : _initialize(std::move(initialize)), _minSeconds(minSeconds) {}

    void OnEnter() override;
    bool IsComplete() override { return _settling.IsOver(); }

private:
    Action _initialize;
    float _minSeconds;
    FrameRateSettling _settling;
};

// Changes the scene behind the start-up's loading screen instead of a curtain.
class SceneLoaderState : public GameStateBase {
public:
    SceneLoaderState(GameSession& gameSession, std::shared_ptr<GameStateBase> stateAfterLoad, std::string sceneName)
        : GameStateBase(gameSession), _stateAfterLoad(std::move(stateAfterLoad)), _load(std::move(sceneName)) {}

private:
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

    std::shared_ptr<GameStateBase> _stateAfterLoad;
    LoadWithCurtainsLoadingSceneState _load;
};

}  // namespace Kavro

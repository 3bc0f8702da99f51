// The end of the start-up chain: the town is built behind the loading screen, and a new player sees the intro film.
#pragma once

#include <memory>
#include <optional>

#include "core/states/FSM.h"
#include "ui/loading/CurtainSequence.h"

namespace Kavro {

class InitialTownLoaderState : public GameStateBase {
public:
    using GameStateBase::GameStateBase;

private:
    enum class State { None, SceneLoading, CoreInitializing, WaitingUserInteract };

    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;
    void ReportProgress() const;
    void CacheLoadedScreens();
    void InitializeTown();
    void GoToIntro();

    State _state = State::None;
    std::unique_ptr<BaseLoadWithCurtainState> _asyncSceneLoad;
    // The town's screen and its side panel are read while the scene loads, and wait in the window cache. The side
    // panel is needed only once the introduction level is behind the player.
    bool _loadsSettingsUI = false;
    bool _townMainUICached = false;
    bool _settingsUICached = false;
    std::optional<FrameRateSettling> _settling;
    // Holds the town's core, which is built before the intro plays.
    std::shared_ptr<GameStateBase> _townState;
};

class BaseIntroVideoState : public GameStateBase {
public:
    static bool NeedToBeShown(const GameSession& session);

    BaseIntroVideoState(GameSession& gameSession, std::shared_ptr<GameStateBase> townState)
        : GameStateBase(gameSession), _townState(std::move(townState)) {}

    // Whether the film can only start from a press.
    virtual bool NeedsUserInteract() const { return false; }

protected:
    virtual void CreateUi() = 0;
    // When the film has ended, one way or another.
    void Close();

private:
    void OnEnter() override { CreateUi(); }
    void OnExit() override;

    std::shared_ptr<GameStateBase> _townState;
};

class InternalIntroVideoState : public BaseIntroVideoState {
public:
    using BaseIntroVideoState::BaseIntroVideoState;

private:
    void CreateUi() override;
};

}  // namespace Kavro

// The pass's own screen: the loader that builds it behind the curtains, the state that is current while it is up,
// and the core that owns its map and its window for one visit.
//
//     session.FSM.SetState(std::make_shared<ToBPLoaderState>(session, model, false));
#pragma once

#include <functional>
#include <memory>

#include "battlepass/BPModel.h"
#include "core/states/FSM.h"
#include "shop/ShopEvents.h"
#include "town/screen/TownLoaderStates.h"
#include "town/screen/TownState.h"
#include "ui/loading/CurtainSequence.h"
#include "ui/windows/UIEvents.h"

namespace Kavro {

class BPMainUI;
class BPMapController;

class BPCore : public std::enable_shared_from_this<BPCore>,
               public virtual Owner,
               public ISubscriber<InAppPurchaseCompletedEvent>,
               public ISubscriber<UIClosedEvent>,
               public ISubscriber<BPTabChangedEvent> {
public:
    static constexpr float CloseWindowDelaySeconds = 0.85f;

    // Made shared: what its delays do keeps it.
    BPCore(GameSession& gameSession, std::shared_ptr<BPModel> model, bool continuePurchaseGoldPass)
        : _gameSession(gameSession), _model(std::move(model)), _continuePurchaseGoldPass(continuePurchaseGoldPass) {}

    void Initialize();
    void Dispose();

    void OnEvent(const InAppPurchaseCompletedEvent& e) override;
    void OnEvent(const UIClosedEvent& e) override;
    void OnEvent(const BPTabChangedEvent& e) override;

    BPMapController* Map() const { return _map.Get(); }
    const std::shared_ptr<BPModel>& Model() const { return _model; }
    int Tab() const { return _tab; }

private:
    void InitMap();
    void InitializeUI();
    bool InitializeIntro();
    void PlayIntroCutscene();
    void ShowFirstRewardTutorial();
    void ShowLastRewardTutorial();
    void ShowWeeklyTaskTutorial();
    Action Then(std::function<void()> step);
    void After(float seconds, std::function<void()> step);
    void ContinuePurchaseGoldPass();
    void OnBuyGoldPass();

    GameSession& _gameSession;
    std::shared_ptr<BPModel> _model;
    BPMainUI* _mainUI = nullptr;
    Handle<BPMapController> _map;
    bool _continuePurchaseGoldPass = false;
    int _tab = 0;
};

/// The pass's screen is up; its queue runs.
class BPGameState : public GameStateBase, public IPlaysTownTheme {
public:
    BPGameState(GameSession& gameSession, std::shared_ptr<BPCore> core)
        : GameStateBase(gameSession), _core(std::move(core)) {}

    const std::shared_ptr<BPCore>& Core() const { return _core; }

private:
    void OnEnter() override;
    void OnExitTo(GameStateBase* to) override;

    std::shared_ptr<BPCore> _core;
};

class ToBPLoaderState : public CurtainLoaderState, public IKeepsTownTheme {
public:
    ToBPLoaderState(GameSession& gameSession, std::shared_ptr<BPModel> model, bool continuePurchaseGoldPass);

private:
    void OnEnterFrom(GameStateBase* from) override;
    // A load that goes elsewhere than the pass's screen (a reset, a new day) leaves no window of the pass behind.
    void OnExitTo(GameStateBase* to) override;
    std::shared_ptr<GameStateBase> CreatePlayState() override;

    std::shared_ptr<BPCore> _core;
};

}  // namespace Kavro

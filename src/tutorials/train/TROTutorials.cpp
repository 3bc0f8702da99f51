/*
 * Runs the train race's map tutorial and its level tutorial. On the map, one state pans to the
 * final station and opens a window there; closing it leads to a second state that points at the
 * leaderboard button, then pans back to the first station and ends by publishing
 * TROTutorialCompleteEvent. In the level, a queued action opens the window and a state fills it in
 * and highlights the chips with tickets. The map tutorial is recorded as done when it starts, the
 * level one when its window closes.
 */
#include "tutorials/train/TROTutorials.h"

#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "offers/OfferResources.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/Template.h"
#include "tournaments/train/TROManager.h"
#include "tournaments/train/TROMap.h"
#include "tournaments/train/TROWindows.h"
#include "tutorials/framework/TutorialCommands.h"
#include "tutorials/level/BaseMatch3TutorialState.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/texts/TextId.h"

namespace Kavro {

KAVRO_COMPONENT(TutorialTROMatch3UI);
KAVRO_COMPONENT(TutorialTROMapFinalStationUI);
KAVRO_COMPONENT(TutorialTROMapLeaderboardUI);

// The race's tutorial windows come from its bundle, as its other windows do; they are made here, with their classes.
TutorialTROMapFinalStationUI& TROModel::GetTutorialTROMapFinalStationUI() {
    // The prefab's name is resolved by the model's Resource and the window is made from the bundle
    // of this race. The two getters below work the same way.
    return OfferResources::GetOrCreateUi<TutorialTROMapFinalStationUI>(
        Session(), BundleId(), Resource("PREF_UI_TutorialTROMapFinalStationUI"));
}

TutorialTROMapLeaderboardUI& TROModel::GetTutorialTROMapLeaderboardUI() {
    return OfferResources::GetOrCreateUi<TutorialTROMapLeaderboardUI>(Session(), BundleId(),
                                                                      Resource("PREF_UI_TutorialTROMapLeaderboardUI"));
}

TutorialTROMatch3UI& TROModel::GetTutorialTROMatch3UI() {
    return OfferResources::GetOrCreateUi<TutorialTROMatch3UI>(Session(), BundleId(),
                                                              Resource("PREF_UI_TutorialTROMatch3UI"));
}

void TutorialTROMapFinalStationUI::Initialize(TROCore& core, const TutorialCue& cue) {
    // Stays null until here, which is why OnOrientationChange tests it before asking for the map.
    _troCore = &core;
    BaseTutorialUI::Initialize(cue);
    // The station is shown with some of the line around it, as widely as the town shows a building after a miss.
    _maskScale = WidenedMaskScale();
    // The veil is made clear before the fade, so it rises from 0 to 1 over half a second whatever
    // alpha the template left on it.
    _veil->SetAlpha(0);
    Tweens::Fade(this, *_veil, 1, 0.5f);
}

void TutorialTROMapFinalStationUI::OnOrientationChange(MobileOrientation) {
    // A turn changes the screen's shape, so the map is panned to the station again to keep it
    // under the cut-out. The callback is empty because the window is already open and nothing
    // waits for the pan.
    if (_troCore && _troCore->Map()) _troCore->Map()->PanToFinalStation({}, false);
}

namespace {

const char* const ConductorBust = "conductor_bust";

// Gives null when the session has no train manager, so callers make one test for a missing manager
// and a missing model alike.
std::shared_ptr<TROModel> RaceModel(GameSession& session, const std::string& offerId) {
    const auto* manager = session.Managers.TryGet<TROManager>();
    return manager ? manager->GetModel(offerId) : nullptr;
}

class TROMapTutorialCompleteState final : public IState {
public:
    // The session is taken but not used; the parameter gives this state the same leading arguments
    // as the others that MoveTo creates.
    TROMapTutorialCompleteState(GameSession&, FSMBase& fsm) : IState(fsm) {}

    void OnEnter() override { GlobalEventManager::Publish(TROTutorialCompleteEvent{}); }
};

// Both map steps end when the map is left; they never lock a board.
template <class Window>
class TROMapTutorialStep : public BaseSubscriberState,
                           public ISubscriber<UIClosedEvent>,
                           public ISubscriber<OnGameStateExitEvent> {
public:
    TROMapTutorialStep(GameSession& gameSession, FSMBase& fsm, TROCore& core)
        : BaseSubscriberState(gameSession, fsm), _troCore(core) {}

    // Final, so that a step answers through OnWindowClosed alone and cannot skip the test of the
    // window's class.
    void OnEvent(const UIClosedEvent& e) final {
        if (e.As<Window>()) OnWindowClosed();
    }
    // The exit event is raised for other game states too; the cast lets only the train map's own
    // state through.
    void OnEvent(const OnGameStateExitEvent& e) final {
        if (dynamic_cast<TROGameState*>(e.GameState)) OnMapLeft();
    }

    // Leaving the step closes its window if it is still open, for instance when the player leaves
    // the map while reading. The handle is empty if the window was never opened or is already
    // gone.
    void OnExit() override {
        BaseSubscriberState::OnExit();
        if (_tutorialUI) _tutorialUI->CloseUI();
    }

protected:
    virtual void OnWindowClosed() = 0;
    virtual void OnMapLeft() = 0;

    // This and Map() dereference without a test. They rely on TROMapTutorial starting the steps
    // only when the core reports that it is ready.
    TROMainUI& MainUI() const { return *_troCore.MainUI(); }
    TROMapController& Map() const { return *_troCore.Map(); }
    // Looked up anew at each call instead of being kept, so a step tests for null just before it
    // opens its window.
    std::shared_ptr<TROModel> Model() const { return RaceModel(_gameSession, _troCore.OfferId); }

    TROCore& _troCore;
    Handle<Window> _tutorialUI;
};

class TROMapLeaderboardsTutorialState final : public TROMapTutorialStep<TutorialTROMapLeaderboardUI> {
public:
    using TROMapTutorialStep::TROMapTutorialStep;

    void OnEnter() override {
        TROMapTutorialStep::OnEnter();
        const auto model = Model();
        // With no model there is no window to open and so no close event to wait for; the step
        // goes straight to the end state.
        if (!model) return MoveTo<TROMapTutorialCompleteState>();
        auto& window = model->GetTutorialTROMapLeaderboardUI();
        _tutorialUI = window;
        window.Initialize({.Text = TextId::GetTROMapLeaderboardsTutorial(),
                           .PointerTarget = &MainUI().LeaderboardButton().GetNode(),
                           .Bust = ConductorBust});
    }

private:
    void OnWindowClosed() override {
        // The info and leaderboard buttons are off while the map pans, so that neither can be used
        // on the way. The callback turns them on again at the first station.
        MainUI().SetInfoAndLeaderboardInteractive(false);
        Map().PanToFirstStation(Callback<>(this, [this] {
            MainUI().StartPlayButtonAnimation();
            MainUI().SetInfoAndLeaderboardInteractive(true);
            // Comes last, because it leaves this state; the button work above is finished by then.
            MoveTo<TROMapTutorialCompleteState>();
        }));
    }

    void OnMapLeft() override { MoveTo<TROMapTutorialCompleteState>(); }
};

class TROMapFinalStationTutorialState final : public TROMapTutorialStep<TutorialTROMapFinalStationUI> {
public:
    using TROMapTutorialStep::TROMapTutorialStep;

    void OnEnter() override {
        TROMapTutorialStep::OnEnter();
        // The window opens only when the pan has arrived, since its cut-out is placed on the
        // station's chest. Until then the buttons are off.
        MainUI().SetInfoAndLeaderboardInteractive(false);
        Map().PanToFinalStation(Callback<>(this, [this] { ShowWindow(); }), true);
    }

private:
    void ShowWindow() {
        // Done before the model is tested, so that the early return below does not leave the
        // buttons off.
        MainUI().SetInfoAndLeaderboardInteractive(true);
        const auto model = Model();
        if (!model) return MoveTo<TROMapTutorialCompleteState>();
        TROMapChest& chest = Map().GetFinalStation().Chest();
        auto& window = model->GetTutorialTROMapFinalStationUI();
        _tutorialUI = window;
        // The cut-out and the pointer have separate targets: the chest itself shows through, while
        // the arrow goes to the chest's own locator node.
        window.Initialize(_troCore, {.Text = TextId::GetTROMapFinalStationTutorial(),
                                     .Target = &chest.GetNode(),
                                     .PointerTarget = &chest.ArrowLocator(),
                                     .Bust = ConductorBust});
    }

    void OnWindowClosed() override { MoveTo<TROMapLeaderboardsTutorialState>(_troCore); }
    void OnMapLeft() override { MoveTo<TutorialCompletedState>(); }
};

// Holds the level's queue until the window has been read, or the level is left.
class TROMatch3TutorialAction final : public Match3TutorialAction, public ISubscriber<UIClosedEvent> {
public:
    TROMatch3TutorialAction(GameSession& session, std::string troId)
        : Match3TutorialAction(session), _troId(std::move(troId)) {}

    int GetPriority() const override { return QueueActionPriority::Match3TROTutorial; }

    void OnEvent(const UIClosedEvent& e) override {
        if (e.As<TutorialTROMatch3UI>()) Complete();
    }

private:
    // The window is only created here. Its text and bust are set by TROMatch3TutorialState when it
    // receives UICreatedEvent.
    void DoExecute() override {
        if (const auto model = RaceModel(_gameSession, _troId)) model->GetTutorialTROMatch3UI();
    }

    std::string _troId;
};

class TROMatch3TutorialState final : public WindowTutorialState<TutorialTROMatch3UI, BaseMatch3TutorialState>,
                                     public ISubscriber<UICreatedEvent> {
public:
    TROMatch3TutorialState(GameSession& gameSession, FSMBase& fsm, std::string troId)
        : WindowTutorialState(gameSession, fsm, {}), _troId(std::move(troId)) {}

    void OnEnter() override {
        WindowTutorialState::OnEnter();
        Match3ActionQueueManager::Instance().AddAction(std::make_shared<TROMatch3TutorialAction>(_gameSession, _troId));
    }

    // Windows of other classes are ignored. For the right one the order is window first, then the
    // cells, then the state's own Initialize, which is called with both in place.
    void OnEvent(const UICreatedEvent& e) override {
        auto* window = e.As<TutorialTROMatch3UI>();
        if (!window) return;
        window->Initialize({.Text = TextId::GetTROM3Tutorial(), .Bust = ConductorBust});
        _tutorialUI = *window;
        HighlightedCells.clear();
        for (const Match3::Chip* chip :
             Match3::Core().Grid->GetChipsByFunc([](const Match3::Chip& chip) { return chip.Properties.HasTicket; }))
            HighlightedCells.push_back(chip->Pos);
        Initialize();
    }

private:
    // The command runs before Finish, so the flag is requested while this state is still the one
    // in charge.
    void OnWindowClosed() override {
        TryExecute(SetTROMatch3TutorialCompletedCommand());
        Finish();
    }

    std::string _troId;
};

}  // namespace

TROMapTutorial::TROMapTutorial(GameSession& gameSession) : BaseTutorial(gameSession) {
    ActivateUnless(Flags().TROMapTutorialCompleted);
}

void TROMapTutorial::OnEvent(const OnGameStateEnterEvent& e) {
    auto* map = dynamic_cast<TROGameState*>(e.GameState);
    // A map that could not be built sends the player straight back, and keeps the tutorial for the next visit.
    if (!map || Flags().TROMapTutorialCompleted || !map->Core().IsReady()) return;
    // Recorded at the start, so a player who leaves the map halfway does not get the tutorial
    // again on the next visit.
    _gameSession.CommandProcessor().TryExecute(SetTROMapTutorialCompletedCommand());
    MoveTo<TROMapFinalStationTutorialState>(map->Core());
    GlobalEventManager::Publish(TROTutorialStartedEvent{});
}

TROMatch3Tutorial::TROMatch3Tutorial(GameSession& gameSession) : BaseTutorial(gameSession) {
    ActivateUnless(Flags().TROMatch3TutorialCompleted);
}

void TROMatch3Tutorial::OnEvent(const OnGameStateEnterEvent& e) {
    if (!IsLevelState(e.GameState) || Flags().TROMatch3TutorialCompleted) return;
    const auto races = GetActiveTROs(_gameSession.PlayerProgress().OffersState);
    // The level tutorial waits for TrainSceneSeen on the first active race; until then the flag
    // stays unset and each level entered tries again. With two races active, the second is not
    // looked at.
    if (races.empty() || !races.front()->TrainSceneSeen) return;
    MoveTo<TROMatch3TutorialState>(races.front()->Id);
}

}  // namespace Kavro

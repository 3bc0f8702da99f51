/*
 * Teaches level 0 as a chain of states: one swap, the tasks, the turns, then a wait for the win
 * window. Entering the level starts the chain while its flag is unset, and the flag is set at the
 * end, when the win window shows. The first state queues a single action that creates the first
 * window and holds the queue. That action completes when the turns window closes or the level is
 * left.
 */
#include "tutorials/intro/Match3BasicTutorial.h"

#include "core/scheduling/MonoGameHelper.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/input/InputManager.h"
#include "match3/engine/level/M3Core.h"
#include "match3/screens/hud/Match3MainUI.h"
#include "match3/screens/win/WinUI.h"
#include "tutorials/framework/TutorialAnalytics.h"
#include "tutorials/framework/TutorialCommands.h"
#include "tutorials/intro/IntroTutorials.h"
#include "tutorials/level/BaseMatch3TutorialState.h"
#include "tutorials/overlay/TutorialWindows.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/texts/TextId.h"

namespace Kavro {

using namespace Match3;

namespace {

constexpr int IntroLevelId = 0;
// The chip of the first cell is to be swapped into the second, which makes a row with the other two.
constexpr std::array<IPoint, 4> TaughtCells = {{{4, 4}, {4, 5}, {5, 5}, {6, 5}}};
constexpr float SecondsToWatchTheMatch = 1;

// Leaving the level after the swap has been taught leads back to the tap on the house, which lends another life.
template <class Base>
class IntroLevelState : public Base {
public:
    using Base::Base;

private:
    void OnLevelLeft() final { this->template MoveTo<IntroMatch3LoseTutorialState>(); }
};

// Holds the level's queue through all three windows of the introduction.
class Match3IntroTutorialAction final : public Match3TutorialAction, public ISubscriber<UIClosedEvent> {
public:
    using Match3TutorialAction::Match3TutorialAction;

    int GetPriority() const override { return QueueActionPriority::Match3IntroTutorial; }

    // The intro and tasks windows raise this event too, but completing on either would free the
    // queue between two windows of the introduction. If the level is left earlier, the base class
    // completes the action instead.
    void OnEvent(const UIClosedEvent& e) override {
        if (e.As<TutorialMatch3TurnsUI>()) Complete();
    }

private:
    // Creates the window without its content. Match3BasicTutorialState hears of it through
    // UICreatedEvent and supplies the text and the masks, so that state has to be listening before
    // the queue runs this.
    void DoExecute() override { UiManager::GetOrCreateUi<TutorialMatch3IntroUI>(_gameSession); }
};

class WaitMatch3ResultTutorialState final : public IntroLevelState<LevelTutorialState<BaseSubscriberState>>,
                                            public ISubscriber<UIShowEvent> {
public:
    using IntroLevelState::IntroLevelState;

    void OnEnter() override {
        IntroLevelState::OnEnter();

        // Not at once, or the tap that closed the last window would reach the board.
        MonoGameHelper::ExecuteInNextFrame(this, [] { Core().InputManager->SetInputStateCommon(); });
    }

    void OnEvent(const UIShowEvent& e) override {
        auto* winWindow = e.As<SagaWinUI>();
        if (!winWindow) return;

        // The chain sets the flag here and at no earlier step, so a player who leaves before
        // winning can be taught from the swap again.
        TryExecute(SetIntroTutorialLevelCompletedCommand());
        Finish();
        winWindow->Close(false);
        TutorialAnalytics::Send("4_match3_passed");
    }
};

class Match3TurnsTutorialState final
    : public WindowTutorialState<TutorialMatch3TurnsUI, IntroLevelState<LevelTutorialState<>>> {
public:
    using WindowTutorialState::WindowTutorialState;

    void OnEnter() override {
        WindowTutorialState::OnEnter();
        Open<TutorialMatch3TurnsUI>(
            {.Text = TextId::TutorialTurnsText, .Target = &RequireUi<Match3MainUI>().TurnsLocator()});
    }

private:
    // The board is not given back here: the next state does that in its OnEnter, one frame later.
    void OnWindowClosed() override {
        MoveTo<WaitMatch3ResultTutorialState>();
        TutorialAnalytics::Send("4_4_match3_moves_introduced");
    }
};

class Match3TasksTutorialState final
    : public WindowTutorialState<TutorialMatch3TasksUI, IntroLevelState<LevelTutorialState<>>> {
public:
    using WindowTutorialState::WindowTutorialState;

    void OnEnter() override {
        WindowTutorialState::OnEnter();
        Open<TutorialMatch3TasksUI>(
            {.Text = TextId::TutorialTasksText, .Target = &RequireUi<Match3MainUI>().TasksLocator()});
    }

private:
    void OnWindowClosed() override {
        MoveTo<Match3TurnsTutorialState>();
        TutorialAnalytics::Send("4_3_match3_goal_introduced");
    }
};

// Left while the swap is being taught, the level ends the tutorial without its flag.
class Match3BasicTutorialState final : public BaseMatch3TutorialState,
                                       public ISubscriber<UICreatedEvent>,
                                       public ISubscriber<ChipsSwappedEvent> {
public:
    // The same four cells are both lit and open to touch, so the whole future row stands out,
    // although OnEvent accepts just the swap of the first two.
    Match3BasicTutorialState(GameSession& session, FSMBase& fsm)
        : BaseMatch3TutorialState(session, fsm, Cells(), Cells()) {}

    void OnEnter() override {
        BaseMatch3TutorialState::OnEnter();
        // The window is left to the queue, which decides when the action's turn has come. This
        // state then waits for UICreatedEvent.
        Match3ActionQueueManager::Instance().AddAction(std::make_shared<Match3IntroTutorialAction>(_gameSession));
    }

    void OnEvent(const UICreatedEvent& e) override {
        if (!e.As<TutorialMatch3IntroUI>()) return;

        // The order matters: Initialize hands its masks to the window, so the window must be open,
        // and ShowSwap reads the masks that Initialize creates. Masks 0 and 1 lie on {4, 4} and
        // {4, 5}, the two cells to swap.
        auto& window = Open<TutorialMatch3IntroUI>({.Text = TextId::TutorialBasicText});
        Initialize();
        window.ShowSwap(*_cellMasks[0], *_cellMasks[1]);
    }

    void OnEvent(const ChipsSwappedEvent& e) override {
        // Both ends must be among the first two cells, in either order: {4, 5} with {4, 4} passes,
        // while {4, 5} with {5, 5} is ignored.
        if (!IsSwapCell(e.Position1) || !IsSwapCell(e.Position2)) return;

        LockBoard();
        // The window may already be gone, hence the test. The hint is taken down at once, while
        // the next state waits for SecondsToWatchTheMatch.
        if (auto* window = UiManager::GetUI<TutorialMatch3IntroUI>()) window->HideSwap();
        MonoGameHelper::ExecuteAfter(this, SecondsToWatchTheMatch, [this] { MoveTo<Match3TasksTutorialState>(); });
        TutorialAnalytics::Send("4_2_match3_match_introduced");
    }

private:
    static std::vector<IPoint> Cells() { return {TaughtCells.begin(), TaughtCells.end()}; }
    static bool IsSwapCell(IPoint cell) { return cell == TaughtCells[0] || cell == TaughtCells[1]; }
};

}  // namespace

Match3BasicTutorial::Match3BasicTutorial(GameSession& gameSession) : BaseTutorial(gameSession) {
    ActivateUnless(Flags().IntroTutorialLevelCompleted);
}

void Match3BasicTutorial::OnEvent(const OnGameStateEnterEvent& e) {
    // The flag is read again although the constructor has tested it, because a win can set it
    // while this object lives on.
    if (!IsLevelState(e.GameState) || Flags().IntroTutorialLevelCompleted) return;

    if (Core().LevelStructure.LevelId() == IntroLevelId) MoveTo<Match3BasicTutorialState>();
}

}  // namespace Kavro

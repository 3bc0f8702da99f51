/*
 * Runs two tournament tutorials, each a BaseTutorial that waits for an event, checks that its
 * tournament is active and moves to a state that shows one window. The airship one starts on
 * entering a level and puts an action into the level's queue; the action opens the window, and the
 * state picks it up through UICreatedEvent to highlight the chips. The medal one starts when the
 * leaderboard popup is shown and opens its window at once. Both record completion when their
 * window closes, not when it opens.
 */
#include "tutorials/tournaments/TournamentTutorials.h"

#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/airships/TOAManager.h"
#include "tournaments/medals/TOMManager.h"
#include "tournaments/medals/TOMWindows.h"
#include "tutorials/framework/TutorialCommands.h"
#include "tutorials/level/BaseMatch3TutorialState.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/queues/QueueActionPriority.h"
#include "ui/texts/TextId.h"
#include "ui/texts/TournamentTextIds.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(TutorialTOAMatch3UI);
KAVRO_COMPONENT(TutorialTOMLeaderboardUI);

void TutorialTOMLeaderboardUI::Initialize(const std::string& /*tomId*/) {
    BaseTutorialUI::Initialize({.Text = TextId::GetTOMTutorial(), .Bust = "seeker_bust"});
}

namespace {

// The airship race's level tutorial opens its window from the level's queue, once the propellers are on the board.
class TOAMatch3TutorialAction final : public Match3TutorialAction, public ISubscriber<UIClosedEvent> {
public:
    TOAMatch3TutorialAction(GameSession& session, std::string bundleId)
        : Match3TutorialAction(session), _bundleId(std::move(bundleId)) {}

    int GetPriority() const override { return QueueActionPriority::Match3TOAirships; }
    // The close event is what ends the action, so the queue's turn lasts as long as the window is
    // open. Closing a window of another class has no effect here.
    void OnEvent(const UIClosedEvent& e) override {
        if (e.As<TutorialTOAMatch3UI>()) Complete();
    }

private:
    // The action does not hand the window to the state; the two are linked by the window's class
    // alone, which both of them test for in their events.
    void DoExecute() override {
        UiManager::GetOrCreateUi<TutorialTOAMatch3UI>(_gameSession)
            .Initialize({.Text = TextId::GetTOAM3Tutorial(_bundleId), .Bust = "airship_bust"});
    }

    std::string _bundleId;
};

class TOAMatch3TutorialState final : public WindowTutorialState<TutorialTOAMatch3UI, BaseMatch3TutorialState>,
                                     public ISubscriber<UICreatedEvent> {
public:
    TOAMatch3TutorialState(GameSession& session, FSMBase& fsm, std::shared_ptr<TOAStateData> toState)
        : WindowTutorialState(session, fsm, {}), _toState(std::move(toState)) {}

    // The window is not opened here but queued, so it waits its turn among the level's other
    // actions, by the priority the action returns.
    void OnEnter() override {
        WindowTutorialState::OnEnter();
        Match3ActionQueueManager::Instance().AddAction(
            std::make_shared<TOAMatch3TutorialAction>(_gameSession, _toState->Manifest.BundleId()));
    }

    void OnEvent(const UICreatedEvent& e) override {
        auto* window = e.As<TutorialTOAMatch3UI>();
        if (!window) return;
        _tutorialUI = *window;
        // Cleared first, so that a window created again does not list the same cells twice.
        HighlightedCells.clear();
        Match3::Core().Grid->ForeachExistingChip([&](const Match3::Chip& chip) {
            if (chip.Properties.HasPropeller) HighlightedCells.push_back(chip.Pos);
        });
        // Called last, when the window and the list of highlighted cells are both in place.
        Initialize();
    }

private:
    // Until this runs the completed flag has not been set from here, so a level left earlier does
    // not count as a finished tutorial.
    void OnWindowClosed() override {
        TryExecute(SetTOAMatch3TutorialCompletedCommand());
        Finish();
    }

    std::shared_ptr<TOAStateData> _toState;
};

class TOMLeaderboardTutorialState final : public WindowTutorialState<TutorialTOMLeaderboardUI> {
public:
    TOMLeaderboardTutorialState(GameSession& session, FSMBase& fsm, std::shared_ptr<TOMModel> tomModel)
        : WindowTutorialState(session, fsm), _tomModel(std::move(tomModel)) {}

    void OnEnter() override {
        WindowTutorialState::OnEnter();
        // The popup is kept by handle and its animation stopped, so the board does not move under
        // the explanation. OnWindowClosed starts the animation again if the popup is still there.
        if (auto* board = UiManager::GetUI<TOMLeaderboardPopup>()) {
            _leaderboard = *board;
            board->CancelAnimateLeaderboard();
        }
        auto& window = UiManager::GetOrCreateUi<TutorialTOMLeaderboardUI>(_gameSession);
        _tutorialUI = window;
        window.Initialize(_tomModel->State->Id);
    }

private:
    void OnWindowClosed() override {
        TryExecute(SetTOMLeaderboardTutorialCompletedCommand());
        if (_leaderboard) _leaderboard->AnimateLeaderboard();
        Finish();
    }

    std::shared_ptr<TOMModel> _tomModel;
    Handle<TOMLeaderboardPopup> _leaderboard;
};

}  // namespace

TOAMatch3Tutorial::TOAMatch3Tutorial(GameSession& gameSession) : BaseTutorial(gameSession) {
    ActivateUnless(Flags().TOAMatch3TutorialCompleted);
}

void TOAMatch3Tutorial::OnEvent(const OnGameStateEnterEvent& e) {
    // The flag is read again at each event, because it may have been set since the constructor
    // looked at it.
    if (!IsLevelState(e.GameState) || Flags().TOAMatch3TutorialCompleted) return;
    const auto races = GetActiveTOAs(_gameSession.PlayerProgress().OffersState);
    // The first active race alone decides: if it has no airship selected, a second race that has
    // one is not tried. The empty test must come before front().
    if (races.empty() || !races.front()->IsAirshipSelected()) return;
    const auto* manager = _gameSession.Managers.TryGet<TOAManager>();
    // Without a manager the model is null, and the check below then ends the attempt just as it
    // does for a race that is not in progress.
    const auto model = manager ? manager->GetModel(races.front()->Id) : nullptr;
    if (!model || model->GetTOFlowState() != TOProgressState::PROGRESS) return;
    MoveTo<TOAMatch3TutorialState>(races.front());
}

TOMLeaderboardTutorial::TOMLeaderboardTutorial(GameSession& gameSession) : BaseTutorial(gameSession) {
    ActivateUnless(Flags().TOMLeaderboardTutorialCompleted);
}

void TOMLeaderboardTutorial::OnEvent(const UIShowEvent& e) {
    if (!e.As<TOMLeaderboardPopup>() || Flags().TOMLeaderboardTutorialCompleted) return;
    const auto medals = GetActiveTOMs(_gameSession.PlayerProgress().OffersState);
    const auto* manager = _gameSession.Managers.TryGet<TOMManager>();
    // The list is tested before front() is read. With no manager, no active tournament or no model
    // the tutorial stays where it is, and a later showing of the board tries again.
    const auto model = manager && !medals.empty() ? manager->GetModel(medals.front()->Id) : nullptr;
    if (model) MoveTo<TOMLeaderboardTutorialState>(model);
}

}  // namespace Kavro

/*
 * Shows one window about the prize piece in the first level that has a target chip for it. The
 * state marks the tutorial as completed and queues an action; the action creates the window, and
 * the state takes it over when UICreatedEvent arrives. Closing the window finishes the state,
 * while the action holds the queue until the board is at rest.
 */
#include "tutorials/level/PrizePieceTutorial.h"

#include "match3/engine/chips/Chip.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/prize/PrizePieceManager.h"
#include "tutorials/framework/TutorialCommands.h"
#include "tutorials/level/BaseMatch3TutorialState.h"
#include "tutorials/overlay/TutorialWindows.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/texts/TextId.h"

namespace Kavro {

using Match3::Core;

namespace {

class Match3PrizePieceTutorialAction final : public Match3StableTutorialAction {
public:
    using Match3StableTutorialAction::Match3StableTutorialAction;

    int GetPriority() const override { return QueueActionPriority::Match3PrizePieceTutorial; }

private:
    void DoExecute() override {
        // Looked up when the action runs, not when it is queued, as the chip may have changed by
        // then. Without one the window opens with no target.
        const Match3::Chip* chip = Core().PrizePieceManager->TargetChip();
        UiManager::GetOrCreateUi<TutorialMatch3PrizePieceUI>(_gameSession)
            .Initialize({.Text = TextId::TutorialPrizePiece, .Target = chip ? chip->SceneObject.Get() : nullptr});
    }
};

class Match3PrizePieceTutorialState final
    : public WindowTutorialState<TutorialMatch3PrizePieceUI, LevelTutorialState<>>,
      public ISubscriber<UICreatedEvent> {
public:
    using WindowTutorialState::WindowTutorialState;

    void OnEnter() override {
        WindowTutorialState::OnEnter();
        // Set before the window is shown, so leaving the level while the action still waits in the
        // queue does not bring the tutorial back.
        TryExecute(SetPrizePieceTutorialLevelCompletedCommand());
        Match3ActionQueueManager::Instance().AddAction(std::make_shared<Match3PrizePieceTutorialAction>(_gameSession));
    }

    void OnEvent(const UICreatedEvent& e) override {
        if (auto* window = e.As<TutorialMatch3PrizePieceUI>()) _tutorialUI = window;
    }

private:
    void OnWindowClosed() override { Finish(); }
};

}  // namespace

Match3PrizePieceTutorial::Match3PrizePieceTutorial(GameSession& gameSession) : BaseTutorial(gameSession) {
    ActivateUnless(Flags().PrizePieceTutorialCompleted);
}

void Match3PrizePieceTutorial::OnEvent(const OnGameStateEnterEvent& e) {
    if (!IsLevelState(e.GameState) || Flags().PrizePieceTutorialCompleted) return;

    // The manager can be null, so it is tested before its chip. A level without a target chip
    // leaves the flag unset, and a later one can still start the tutorial.
    if (Core().PrizePieceManager && Core().PrizePieceManager->TargetChip()) MoveTo<Match3PrizePieceTutorialState>();
}

}  // namespace Kavro

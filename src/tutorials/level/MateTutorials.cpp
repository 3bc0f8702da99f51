/*
 * Explains the pet of a level in two windows, once chips of its color are on the board. Entering
 * the level starts a waiting state, which queues an action. If the chips are there when that
 * action runs, it starts the steps and holds the queue until a tutorial completes. If not, it
 * makes way for a second action of another priority, which starts the state's watch and lets the
 * queue go on. From then on the state looks at the board whenever it settles.
 */
#include "tutorials/level/MateTutorials.h"

#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/pets/ChargingMateLinker.h"
#include "match3/mechanics/pets/MateData.h"
#include "tutorials/framework/TutorialCommands.h"
#include "tutorials/level/BaseMatch3TutorialState.h"
#include "tutorials/overlay/TutorialWindows.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/texts/TextId.h"

namespace Kavro {

using namespace Match3;

namespace {

// The texts are kept by address, because a constexpr table can hold the address of a static string
// but need not know its content. They are read when a window opens.
struct MateRow {
    MateId mate;
    ChipColor chipColor;
    const std::string* step1Text;
    const std::string* step2Text;
    const char* bust;
};

// OnEvent dereferences its search result, so each MateId that is given a Match3MateTutorial needs
// a row here.
constexpr MateRow Mates[] = {
    {MateId::Cat, ChipColor::YELLOW, &TextId::Mate1TutorialStep1, &TextId::Mate1TutorialStep2, ""},
    {MateId::Dog, ChipColor::BLUE, &TextId::Mate2TutorialStep1, &TextId::Mate2TutorialStep2, "keyman_bust_default"},
    {MateId::Parrot, ChipColor::RED, &TextId::Mate3TutorialStep1, &TextId::Mate3TutorialStep2, "vizudeze_bust"},
    {MateId::Monkey, ChipColor::GREEN, &TextId::Mate4TutorialStep1, &TextId::Mate4TutorialStep2, "zurorud_bust"},
};

class Match3MateStep2TutorialState final
    : public WindowTutorialState<TutorialMatch3MessageUI, BaseMatch3TutorialState> {
public:
    // Passes no cells for touch, so the cells are lit but the list of allowed ones that Initialize
    // hands to the input manager is empty.
    Match3MateStep2TutorialState(GameSession& session, FSMBase& fsm, const MateRow& row, std::vector<IPoint> cells)
        : WindowTutorialState(session, fsm, std::move(cells)), _row(row) {}

    void OnEnter() override {
        WindowTutorialState::OnEnter();
        // Opened before Initialize, which gives the masks to this window.
        Open<TutorialMatch3MessageUI>({.Text = *_row.step2Text, .Bust = _row.bust});
        Initialize();
    }

private:
    // Leaving the level counts as closing the window, so the tutorial is completed either way.
    void OnLevelLeft() override { OnWindowClosed(); }

    void OnWindowClosed() override {
        TryExecute(SetMatch3MateTutorialCompletedCommand(_row.mate));
        Finish();
    }

    // Refers into Mates, which has static storage, so the reference stays valid as it passes from
    // state to state.
    const MateRow& _row;
};

class Match3MateStep1TutorialState final : public WindowTutorialState<TutorialMatch3MateUI, LevelTutorialState<>> {
public:
    Match3MateStep1TutorialState(GameSession& session, FSMBase& fsm, const MateRow& row, std::vector<IPoint> cells)
        : WindowTutorialState(session, fsm), _row(row), _cells(std::move(cells)) {}

    void OnEnter() override {
        WindowTutorialState::OnEnter();

        const ChargingMateLinker* mate = Core().Screen->GetMateView();
        // Without a mate view the window still opens, with no target.
        Open<TutorialMatch3MateUI>(
            {.Text = *_row.step1Text, .Target = mate ? &mate->Origin() : nullptr, .Bust = _row.bust});
    }

private:
    void OnWindowClosed() override { MoveTo<Match3MateStep2TutorialState>(_row, _cells); }

    // Once the first window has been reached, leaving the level sets the flag. In the waiting
    // state it does not, so a later level with the same pet can try again.
    void OnLevelLeft() override {
        TryExecute(SetMatch3MateTutorialCompletedCommand(_row.mate));
        Finish();
    }

    const MateRow& _row;
    std::vector<IPoint> _cells;
};

// The player plays on meanwhile. It looks at the board only once the level's queue has started it.
class Match3MateWaitForChipsTutorialState final : public LevelTutorialState<BaseSubscriberState>,
                                                  public ISubscriber<Match3FieldStableEvent> {
public:
    Match3MateWaitForChipsTutorialState(GameSession& session, FSMBase& fsm, const MateRow& row)
        : LevelTutorialState(session, fsm), _row(row) {}

    void OnEnter() override;

    bool HaveTargetChips() const { return !TargetCells().empty(); }

    void Start() {
        _isStarted = true;
        // Looks at once, since a board already at rest may raise no further stable event.
        CheckTargetChips();
    }

    void OnEvent(const Match3FieldStableEvent&) override {
        // The board can settle before the queue has reached this tutorial. Moving on then would
        // open a window among the level's other start steps.
        if (_isStarted) CheckTargetChips();
    }

private:
    // Collects the chips of the pet's color across the whole grid, for the cat the yellow ones. An
    // empty list means that the wait goes on.
    std::vector<IPoint> TargetCells() const {
        std::vector<IPoint> cells;
        Core().Grid->ForeachExistingChip([&](const Chip& chip) {
            if (chip.Properties.Color == static_cast<int>(_row.chipColor)) cells.push_back(chip.Pos);
        });
        return cells;
    }

    void CheckTargetChips() {
        if (HaveTargetChips()) MoveTo<Match3MateStep1TutorialState>(_row, TargetCells());
    }

    const MateRow& _row;
    bool _isStarted = false;
};

using WaitingStep = Handle<Match3MateWaitForChipsTutorialState>;

// Runs after the level's other start steps, and does not hold the queue.
class Match3MateWaitTargetChipsTutorialAction final : public BaseQueueAction {
public:
    Match3MateWaitTargetChipsTutorialAction(GameSession& session, WaitingStep step)
        : BaseQueueAction(session), _step(std::move(step)) {}

    int GetPriority() const override { return QueueActionPriority::Match3MateWaitTutorial; }
    // The waiting state may have ended, for instance with the level, between queueing and this
    // check.
    bool CheckPrecondition() override { return static_cast<bool>(_step); }

private:
    void DoExecute() override {
        // If chips of the color have appeared by now, this moves straight to the first window;
        // otherwise the state stays and watches.
        _step->Start();
        Complete();
    }

    WaitingStep _step;
};

class Match3MateTutorialAction final : public Match3TutorialAction, public ISubscriber<TutorialCompletedEvent> {
public:
    Match3MateTutorialAction(GameSession& session, WaitingStep step)
        : Match3TutorialAction(session), _step(std::move(step)) {}

    int GetPriority() const override { return QueueActionPriority::Match3MateTutorial; }
    bool CheckPrecondition() override { return static_cast<bool>(_step); }

    void OnEvent(const TutorialCompletedEvent&) override { Complete(); }

private:
    void DoExecute() override {
        // Returns without Complete, so the queue is held through both windows until
        // TutorialCompletedEvent.
        if (_step->HaveTargetChips()) return _step->Start();

        Match3ActionQueueManager::Instance().AddAction(
            std::make_shared<Match3MateWaitTargetChipsTutorialAction>(_gameSession, _step));
        Complete();
    }

    WaitingStep _step;
};

// Defined down here because it creates the action, whose own methods need the complete state
// class.
void Match3MateWaitForChipsTutorialState::OnEnter() {
    LevelTutorialState::OnEnter();
    Match3ActionQueueManager::Instance().AddAction(std::make_shared<Match3MateTutorialAction>(_gameSession, this));
}

}  // namespace

Match3MateTutorial::Match3MateTutorial(GameSession& gameSession, MateId mateId)
    : BaseTutorial(gameSession), _mateId(mateId) {
    ActivateUnless(Flags().IsMatch3MateTutorialCompleted(mateId));
}

void Match3MateTutorial::OnEvent(const OnGameStateEnterEvent& e) {
    if (!IsLevelState(e.GameState) || Flags().IsMatch3MateTutorialCompleted(_mateId)) return;

    const auto& mate = Core().Context->Mate;
    // A level without a pet has no mate, and one with another pet belongs to the tutorial object
    // of that id.
    if (mate && mate->Id == _mateId)
        MoveTo<Match3MateWaitForChipsTutorialState>(*std::ranges::find(Mates, _mateId, &MateRow::mate));
}

}  // namespace Kavro

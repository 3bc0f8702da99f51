/*
 * Drives the puzzles tab and the strip of puzzles behind it. Initialize sets the session and tab
 * that the rest relies on, and the event handlers then keep the tab's counter and gift current.
 * Open builds the strip and starts a routine that flies the held pieces from the tab to the active
 * slot, and only then assembles them in the player's progress. Hide stops that routine at any
 * point, and the slot's reward button leads to CompleteActivePuzzle.
 */
#include "town/puzzles/PuzzlesPanel.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/random/RandomUtils.h"
#include "cutscenes/CutsceneHelper.h"
#include "platform/motion/Tweens.h"
#include "progress/puzzles/PuzzleCommands.h"
#include "progress/puzzles/PuzzleHelper.h"
#include "session/GameSession.h"
#include "town/puzzles/PuzzlePopups.h"
#include "town/quests/DisenchantRewardPopupUI.h"
#include "town/settings/SettingsUI.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(PuzzlesTab);
KAVRO_COMPONENT(PuzzlesPanel);

namespace {

constexpr int MaxVisiblePuzzles = 10;
constexpr float FlightStagger = 0.06f;
constexpr float FlightDuration = 0.5f;
constexpr float MaxFlightTilt = 115;

// Keeps its own copies of the id and rewards, because the puzzle is already completed by the time
// its turn in the queue comes.
class ActivePuzzleGetRewardQueueAction : public WindowQueueAction<DisenchantRewardPopupUI> {
public:
    ActivePuzzleGetRewardQueueAction(GameSession& session, std::string puzzleId, std::vector<Reward> rewards,
                                     int offeredTimes)
        : WindowQueueAction(session),
          _puzzleId(std::move(puzzleId)),
          _rewards(std::move(rewards)),
          _offeredTimes(offeredTimes) {}

    int GetPriority() const override { return QueueActionPriority::ActivePuzzleGetReward; }

private:
    void DoExecute() override {
        UiManager::GetOrCreateUi<DisenchantRewardPopupUI>(_gameSession).Initialize(_gameSession.GameData, _rewards);
        // Sent when the popup is shown, not when the puzzle is completed.
        Analytics().SendEvent({"puzzleReward", {{"puzzle", _puzzleId}, {"loop", _offeredTimes}}},
                              AnalyticsApiTypes::Standard);
    }

    std::string _puzzleId;
    std::vector<Reward> _rewards;
    int _offeredTimes;
};

}  // namespace

bool PuzzlesTab::IsUnlocked(GameSession& gameSession) const {
    return gameSession.PlayerProgress().PuzzlesState.GetIsUnlocked();
}

void PuzzlesTab::SetPuzzlesState(int count, bool isRewardVisible) {
    _counterText->SetText(std::to_string(count));
    // A waiting reward takes precedence: with 3 pieces held and the reward ready, the tab shows
    // the gift and no counter.
    _counter->SetActive(count > 0 && !isRewardVisible);
    _rewardBox->SetActive(isRewardVisible);
    _raysRoot->GetNode().SetActive(false);
}

// The rays point from the tab to the puzzle the pieces fly to.
void PuzzlesTab::StartAssemblingAnimation(int numPieces, Vec2 activePuzzleWorldCenter) {
    Node& rays = _raysRoot->GetNode();
    rays.SetActive(true);
    const Vec2 direction = activePuzzleWorldCenter - Vec2(GetNode().WorldPosition());
    // The angle is measured from the positive x axis, so a puzzle straight above the tab gives 90
    // degrees.
    rays.SetRotation(glm::degrees(std::atan2(direction.y, direction.x)));

    // Both animators get the number of pieces before either trigger fires, so it is in place when
    // their clips start.
    for (Animator* animator : {_raysRoot.Get(), _animator.Get()}) animator->SetInteger("NumPieces", numPieces);
    _raysRoot->SetTrigger("Show");
    _animator->SetTrigger("StartAssembling");
}

void PuzzlesPanel::Initialize(GameSession& gameSession, SettingsTab& tabButton) {
    _gameSession = &gameSession;
    _puzzlesTab = tabButton.GetNode().Require<PuzzlesTab>();
    _infoButton->SetCallback(this, [this] { UiManager::GetOrCreateUi<PuzzleInfoPopupUI>(_gameSession).Initialize(); });
    SetPuzzlesTabButtonsState();

    // The side panel is initialised again each time the town is set up.
    Unsubscribe();
    Subscribe();
}

void PuzzlesPanel::OnEvent(const PuzzlesLockedStateChangedEvent& e) {
    _puzzlesTab->SetShown(e.IsUnlocked);
}

void PuzzlesPanel::OnEvent(const ActivePuzzleCompleteEvent&) {
    FoldSidePanel();
    SetPuzzlesTabButtonsState();
}

void PuzzlesPanel::OnEvent(const ItemCountChangedEvent& e) {
    // The event reports other items too, and only puzzle pieces affect the tab.
    if (e.Id == Constants::PuzzlePieceItemId) SetPuzzlesTabButtonsState();
}

void PuzzlesPanel::SetPuzzlesTabButtonsState() {
    // Activation is tried before the progress is read, so the tab reflects the puzzle that is
    // active afterwards. The result is ignored: if the command is refused, the present state is
    // shown.
    _gameSession->CommandProcessor().TryExecute(ActivateNextPuzzleCommand());

    const PlayerProgress& progress = _gameSession->PlayerProgress();
    _puzzlesTab->SetPuzzlesState(PuzzleHelper::GetHeldPiecesCount(progress),
                                 PuzzleHelper::CanActivePuzzleBeComplete(progress));
}

void PuzzlesPanel::UpdateAvailablePuzzlesPanel() {
    const int held = PuzzleHelper::GetHeldPiecesCount(_gameSession->PlayerProgress());
    _availablesPuzzles->SetActive(held > 0);
    _availablesPuzzlesAmount->SetText(fmt::format("+{}", held));
}

void PuzzlesPanel::Open(float animationDelay) {
    // Hiding first stops an earlier opening and removes its flying pieces, so two routines do not
    // work on the same strip.
    Hide();
    Show();
    UpdateAvailablePuzzlesPanel();
    _opening = StartRoutine(this, AssembleHeldPieces(BuildStrip(), animationDelay));
}

void PuzzlesPanel::Hide() {
    SettingsTabContent::Hide();
    // The routine may be stopped in mid-flight. Its pieces are then removed here, and scrolling is
    // released because the routine no longer reaches its own release.
    _opening.Stop();
    _flyingPiecesContainer->DestroyChildren();
    _autoScroll->RestoreScrollability();
}

Node& PuzzlesPanel::AddSlot(const Node& slotTemplate) {
    Node& slot = slotTemplate.Clone(&_autoScroll->ScrollContent());
    slot.SetActive(true);
    return slot;
}

Node& PuzzlesPanel::BuildStrip() {
    const PlayerProgress& progress = _gameSession->PlayerProgress();
    _autoScroll->ScrollContent().DestroyChildren();

    bool hasNext = false;
    // The loop adds slots only for past puzzles and just notes whether a next one exists. The
    // active slot is built below from the player's progress.
    for (const auto& [id, state] :
         PuzzleHelper::GetPuzzlesInWindowVisibleStates(_gameSession->GameData, progress, MaxVisiblePuzzles)) {
        hasNext |= state == PuzzleVisibleState::Next;
        if (state == PuzzleVisibleState::OldGreyed)
            AddSlot(*_puzzleSlotPast).Require<PuzzleDoneItemSlot>().Initialize(id);
        if (state == PuzzleVisibleState::Old) AddSlot(*_puzzleSlotDone).Require<PuzzleDoneItemSlot>().Initialize(id);
    }

    if (const PuzzleState* active = progress.PuzzlesState.GetActivePuzzleState()) {
        _activeItem = AddSlot(*_puzzleSlotActive).Require<PuzzleActiveItemSlot>();
        // The time of the offer serves as the seed, so the covers keep the same order each time
        // the panel opens during one offer.
        _activeItem->Initialize(*_gameSession, active->Id, static_cast<int>(active->OfferedTimestamp));
        _activeItem->SetCompletePuzzleCallback(this, [this] { CompleteActivePuzzle(); });
    }

    // The strip always ends with this slot, which gives the method a node to return when there is
    // no active puzzle.
    Node& last = AddSlot(hasNext ? *_puzzleSlotNext : *_puzzleSlotSoon);
    return _activeItem ? _activeItem->GetNode() : last;
}

Routine PuzzlesPanel::AssembleHeldPieces(Handle<Node> focus, float animationDelay) {
    // The strip has its layout once the frame is over.
    co_await WaitFrame{};
    // The focus is held by a handle because the strip may have been rebuilt or destroyed during
    // the wait.
    if (!focus) co_return;
    _autoScroll->Scroll(*focus, 0.0f);
    // Leaves before scrolling is locked, so there is nothing to release.
    if (!_activeItem || _activeItem->GetNewPiecesIds().empty()) co_return;

    _autoScroll->LockScrollability();
    if (animationDelay > 0) co_await WaitSeconds{animationDelay};

    StartPiecesAnimation();
    // Five pieces wait 5 * 0.06 + 0.5 = 0.8 s. The last starts at 0.24 s and lands at 0.74 s, so
    // the wait outlasts it by one stagger.
    co_await WaitSeconds{static_cast<float>(_activeItem->GetNewPiecesIds().size()) * FlightStagger + FlightDuration};

    // The pieces are spent only now. If the panel is hidden before this point they stay held and
    // fly again at the next opening.
    _gameSession->CommandProcessor().TryExecute(AssemblePiecesToActivePuzzleCommand());
    UpdateAvailablePuzzlesPanel();
    _activeItem->StartProgressAnimation();
    _autoScroll->RestoreScrollability();
}

void PuzzlesPanel::StartPiecesAnimation() {
    const std::span<const int> pieces = _activeItem->GetNewPiecesIds();
    _puzzlesTab->StartAssemblingAnimation(static_cast<int>(pieces.size()), _activeItem->GetNode().WorldPosition());
    // Puts the container's origin on the tab, which is why FlyPiece can start each piece at local
    // zero.
    _flyingPiecesContainer->SetWorldPosition(_puzzlesTab->GetNode().WorldPosition());

    for (std::size_t i = 0; i < pieces.size(); ++i) FlyPiece(pieces[i], static_cast<float>(i) * FlightStagger);
}

void PuzzlesPanel::FlyPiece(int pieceIndex, float delay) {
    const Image& cover = _activeItem->Cover(pieceIndex);
    Node& piece = cover.GetNode().Clone(_flyingPiecesContainer.Get());
    piece.Require<Image>().SetSprite(cover.GetSprite());

    // Setting the world position first turns the cover's place into the container's coordinates.
    // With an unscaled container at (100, 50) and a cover at (340, 290), the target is (240, 240);
    // the piece then goes back to the tab.
    piece.SetWorldPosition(cover.GetNode().WorldPosition());
    const Vec2 target = piece.Position();
    piece.SetPosition(Vec2(0));
    piece.SetRotation(RandomUtils::RandomFromRange(GlobalRandom(), -MaxFlightTilt, MaxFlightTilt));
    piece.SetScale(0.5f);
    // Until its turn comes, the piece waits at the tab as it starts.
    piece.SetActive(true);

    // The different easing of x and y bends the path: halfway through, x has covered about 0.29 of
    // its distance and y about 0.71. The piece arrives upright and at full size, matching the
    // cover it replaces.
    Sequence(&piece)
        .Append(Tweens::Rotate(&piece, piece, 0, FlightDuration).SetEase(Ease::OutSine))
        .Join(Tweens::Scale(&piece, piece, 1, FlightDuration))
        .Join(Tweens::MoveX(&piece, piece, target.x, FlightDuration).SetEase(Ease::InSine))
        .Join(Tweens::MoveY(&piece, piece, target.y, FlightDuration).SetEase(Ease::OutSine))
        .SetDelay(delay)
        .OnComplete([this, &piece, pieceIndex] {
            _activeItem->RevealPieceAnimation(pieceIndex);
            piece.Destroy();
        });
}

void PuzzlesPanel::CompleteActivePuzzle() {
    // A second tap while the panel folds would otherwise be taken for the next puzzle.
    CommandProcessor& commands = _gameSession->CommandProcessor();
    if (!commands.CheckFast(CompleteActivePuzzleCommand())) return;

    // A copy, since completing the puzzle changes the active state that the id and count come
    // from. The dereference relies on the check above having passed.
    const PuzzleState completed = *_gameSession->PlayerProgress().PuzzlesState.GetActivePuzzleState();
    if (!commands.Execute(CompleteActivePuzzleCommand())) return;

    const PuzzleTemplate* puzzle = _gameSession->GameData.Templates().GetPuzzleTemplate(completed.Id);
    // A puzzle without a template or rewards queues no popup, but its cutscene still plays.
    if (puzzle && !puzzle->Rewards.empty()) {
        QueueInTown<ActivePuzzleGetRewardQueueAction>(*_gameSession, completed.Id, puzzle->Rewards,
                                                      completed.OfferedTimes);
    }
    CutsceneHelper::ShowPuzzlesCutscene(*_gameSession, completed.Id);
}

}  // namespace Kavro

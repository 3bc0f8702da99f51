// The puzzles tab of the side panel: its button, and the strip of puzzles into which held pieces fly when it opens.
#pragma once

#include "progress/items/ItemEvents.h"
#include "progress/town/TownEvents.h"
#include "town/puzzles/PuzzleSlots.h"
#include "town/settings/SettingsTab.h"
#include "ui/scrolling/ScrollHelpers.h"

namespace Kavro {

class PuzzlesTab : public SettingsTab {
public:
    bool IsUnlocked(GameSession& gameSession) const override;

    /// Shows the number of held pieces, or a gift when they would fill the puzzle.
    void SetPuzzlesState(int count, bool isRewardVisible);
    void StartAssemblingAnimation(int numPieces, Vec2 activePuzzleWorldCenter);

private:
    Ref<Node> _counter{this, "pieces"};
    Ref<Label> _counterText{this, "badgeText"};
    Ref<Node> _rewardBox{this, "gift"};
    Ref<Animator> _raysRoot{this, "rays"};
    Ref<Animator> _animator{this, ""};
};

/// It keeps the tab's button up to date also while it is hidden.
class PuzzlesPanel : public SettingsTabContent,
                     public ISubscriber<PuzzlesLockedStateChangedEvent>,
                     public ISubscriber<ActivePuzzleCompleteEvent>,
                     public ISubscriber<ItemCountChangedEvent> {
public:
    void Initialize(GameSession& gameSession, SettingsTab& tabButton) override;

    /// The pieces set off after the delay.
    void Open(float animationDelay) override;
    /// Pieces that are still in flight stay the player's, and fly again the next time.
    void Hide() override;

    void OnEvent(const PuzzlesLockedStateChangedEvent& e) override;
    void OnEvent(const ActivePuzzleCompleteEvent& e) override;
    void OnEvent(const ItemCountChangedEvent& e) override;

private:
    void SetPuzzlesTabButtonsState();
    void UpdateAvailablePuzzlesPanel();
    /// Returns the slot to scroll to.
    Node& BuildStrip();
    Node& AddSlot(const Node& slotTemplate);

    Routine AssembleHeldPieces(Handle<Node> focus, float animationDelay);
    void StartPiecesAnimation();
    void FlyPiece(int pieceIndex, float delay);
    void CompleteActivePuzzle();

    Ref<Node> _puzzleSlotPast{this, "pastSlot"};
    Ref<Node> _puzzleSlotDone{this, "doneSlot"};
    Ref<Node> _puzzleSlotActive{this, "activeSlot"};
    Ref<Node> _puzzleSlotNext{this, "nextSlot"};
    Ref<Node> _puzzleSlotSoon{this, "soonSlot"};
    Ref<AutoScrollToSelectedButton> _autoScroll{this, "strip"};
    Ref<Node> _availablesPuzzles{this, "available"};
    Ref<Label> _availablesPuzzlesAmount{this, "availableAmount"};
    Ref<UniversalButton> _infoButton{this, "puzzlesInfoButton"};
    Ref<Node> _flyingPiecesContainer{this, "flyingPieces"};

    GameSession* _gameSession = nullptr;
    Handle<PuzzlesTab> _puzzlesTab;
    Handle<PuzzleActiveItemSlot> _activeItem;
    Scheduled _opening;
};

}  // namespace Kavro

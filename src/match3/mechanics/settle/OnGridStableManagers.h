// The settle watcher. When a move's cascades have died down, it gives the slow elements their turns in a fixed order,
// then has the board checked for a missing move, for defeat and for victory.
#pragma once

namespace Kavro::Match3 {

class OnGridStableManagers {
public:
    // Each of these arms the watcher.
    void OnGameStart() { IsWaitingForStable = true; }
    void OnTrickUsed() { IsWaitingForStable = true; }
    void OnFallCompleted() { IsWaitingForStable = true; }
    void OnCheatWin() { IsWaitingForStable = true; }
    void OnStartTasksCompleted();
    void OnMoveMade();

    // Once a logic frame: runs the chain if the watcher is armed and no step is left.
    void Update();

    // Builds and starts the end-of-move chain at once, as after the purchase of more moves.
    void OnGridStable();

    // Disarms the watcher and clears what the elements remember of the move.
    void Reset();

    bool IsWaitingForStable = true;
    bool IsStartTasksCompleted = false;  // The board takes no input before.
};

}  // namespace Kavro::Match3

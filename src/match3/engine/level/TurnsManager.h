// The moves that the player has left.
#pragma once

namespace Kavro::Match3 {

class TurnsManager {
public:
    TurnsManager(int levelMoves, float turnsModificator);

    // Each of these announces the change on the bus.
    void OnMoveMade() { SetTurns(Turns - 1); }
    void OnMoveAdded(int count) { SetTurns(Turns + count); }
    void OnBuyExtraTurns(int count);
    void CheatSetTurnCount(int count) { SetTurns(count); }

    int Turns;
    int ContinuedTimes = 0;

private:
    void SetTurns(int turns);
};

}  // namespace Kavro::Match3

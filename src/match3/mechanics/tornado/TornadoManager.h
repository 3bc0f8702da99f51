// Tornadoes, which jump onto another chip after every second move and hit it as they land.
#pragma once

#include <vector>

#include "match3/engine/grid/IPoint.h"
#include "match3/engine/grid/VisualHolder.h"

namespace Kavro::Match3 {

class Cell;
class LogicProcessBase;

// The part of a tornado that lasts: its model in the cell is made anew with every landing.
class Tornado final : public VisualHolder {
public:
    explicit Tornado(IPoint pos) : Pos(pos) {}

    void OnMoveMade() { ++_movesMade; }
    void Reset() { _movesMade = 0; }
    // Never while something lies over it; the moves go on counting meanwhile.
    bool CheckNeedMove() const;

    IPoint Pos;  // In the air, the cell that it will land on.
    bool IsDestroyed = false;

private:
    int _movesMade = 0;
};

class TornadoManager {
public:
    // Throws unless the cell is empty.
    Tornado* CreateTornado(Cell* cell);
    // Sends the cell's tornado off the board, once its model has been destroyed.
    void DestroyTornado(IPoint pos);
    Tornado* GetTornadoSafe(IPoint pos) const;

    void OnMoveMade();
    bool CheckAnyTornadoNeedMove() const;
    // All jumps at once, then a wait for the board to settle. Null when no tornado is due.
    LogicProcessBase* GetTornadosMoveProcess();

private:
    std::vector<Tornado*> _tornados;
};

}  // namespace Kavro::Match3

// The player must always have a move: chips are shuffled until there is one, or at set-up recoloured to make one.
#pragma once

#include <array>
#include <vector>

#include "match3/engine/grid/IPoint.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Chip;
class Grid;

namespace ReshuffleHelper {

bool NeedReshuffle();
std::vector<Chip*> GetChipsToShuffle();

// Looks for an arrangement with a move and no ready match. After a failure the chips stand as the last try left them.
bool DoReshuffle(std::vector<Chip*> chips);

}  // namespace ReshuffleHelper

// A chip, and where it stood before a reshuffle.
struct ShuffledChip {
    class Chip* Chip;
    IPoint OriginalPos;
};

// When no arrangement has a move, the chips stay as the last try left them and the level goes to its pre-defeat stage.
class Reshuffle_LogicProcess final : public LogicProcessTimedBase {
private:
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    std::vector<ShuffledChip> _originalPositions;
    bool _reshuffleCanBeDone = false;
};

// Three cells in a line, which recolouring may bring within one swap of a match.
class PossibleMatchTrinity {
public:
    PossibleMatchTrinity(const Grid& grid, std::array<IPoint, 3> points) : _grid(grid), _points(points) {}

    // Makes the plan that DoCreatePossibleMatch carries out.
    bool CanCreatePossibleMatch();
    void DoCreatePossibleMatch();

private:
    bool CanSwap(IPoint pos) const;
    bool IsValidForForceReplace(IPoint pos) const;
    void ReplaceChip(IPoint pos, int color);
    int GetAnyOtherColor(int color) const;

    const Grid& _grid;
    std::array<IPoint, 3> _points;

    IPoint _point1toReplace;  // These two cells of the line keep their chips in the move.
    IPoint _point2toReplace;
    IPoint _swapPoint;
    IPoint _neighbourToReplace;  // From here the player swaps the third chip in.
};

namespace LevelInitializeHelper {

// Makes sure that a new board has a move, if it can have one at all.
void InitReshuffleAndSingleMoveCreate(const Grid& grid);

}  // namespace LevelInitializeHelper

}  // namespace Kavro::Match3

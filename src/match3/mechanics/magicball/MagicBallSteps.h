// What a destroyed magic ball turns into: something drawn by the level's weights, from an obstacle to a bonus.
#pragma once

#include <utility>
#include <vector>

#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/grid/IPoint.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Cell;
class Chip;

// Skipped when no outcome is possible.
class GenerateRandomChipByMagicBall_LogicProcess final : public LogicProcessTimedBase {
public:
    GenerateRandomChipByMagicBall_LogicProcess(IPoint pos, ChipColor color);

private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    // The outcomes that the level gives weight to and that can be made in the cell, with their weights.
    std::vector<std::pair<MagicBallGenerateType, float>> RemoveImpossibleTypes(
        const OrderedMap<MagicBallGenerateType, float>& weights) const;
    // Grows new wax in the ball's cell.
    void CreateWax() const;

    Cell* _cell;
    ChipColor _color;
    MagicBallGenerateType _generateType{};
    Chip* _newChip = nullptr;
};

}  // namespace Kavro::Match3

// What a destroyed magic ball turns into: something drawn by the level's weights, from an obstacle to a bonus.
#pragma once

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

    bool IsPossible(MagicBallGenerateType type) const;

    Cell* _cell;
    ChipColor _color;
    MagicBallGenerateType _generateType{};
    Chip* _newChip = nullptr;
};

}  // namespace Kavro::Match3

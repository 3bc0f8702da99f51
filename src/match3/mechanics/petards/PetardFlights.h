// A petard's flight to the chip that best serves the level's goal, and its hit there.
#pragma once

#include "gamedata/GameEnums.h"
#include "match3/engine/grid/IPoint.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/engine/processes/LogicProcess.h"
#include "platform/base/Math.h"

namespace Kavro::Match3 {

class Cell;
class Chip;
class ChipModelPetard;

// With nothing to hit, nothing flies. The target is frozen in its cell until the petard lands.
class PetardFlightBase : public LogicProcessTimedBase {
protected:
    struct Launch {
        Vec2 Position;  // In cells.
        IPoint OwnCell;
        ChipColor Color;
        float BendStart;  // How far along the way the arc's first bend lies.
    };

    explicit PetardFlightBase(const Launch& launch) : _launch(launch) {}

    void DoOnEnter() override;
    void DoOnExit() override;

private:
    bool CheckPreconditions() override;
    VisualProcessBase* GetVisualProcess() override;

    Launch _launch;
    HitAddons _addons = HitAddons::None;
    Chip* _targetChip = nullptr;
    Cell* _targetCell = nullptr;
};

// From a cell of the board. It carries the jam that it stood on, and counts for the colour goals. The petard's chip
// stays shielded from hits until the flight sets off; with nothing to hit, it stays so while the petard vanishes.
class FlyPetard_LogicProcess final : public PetardFlightBase {
public:
    explicit FlyPetard_LogicProcess(const ChipModelPetard* petard);

private:
    void DoOnEnter() override;
    void DoOnExit() override;

    Chip* _petardChip;
};

class FlyPetardFromPack_LogicProcess final : public PetardFlightBase {
public:
    FlyPetardFromPack_LogicProcess(Vec2 startPosition, ChipColor color)
        : PetardFlightBase({startPosition, IPoint::NaN, color, 0.1f}) {}
};

}  // namespace Kavro::Match3

// The pet on the board: destroyed chips of its colour charge it, and when it is full it turns plain chips into bonuses.
#pragma once

#include <vector>

#include "match3/engine/grid/IPoint.h"
#include "match3/engine/processes/LogicProcess.h"
#include "match3/mechanics/pets/MateData.h"

namespace Kavro::Match3 {

class Chip;

class MatesManager {
public:
    // The pet is null in a level without one. Without design data a pet makes no bonuses.
    MatesManager(const GameData* gameData, MateData* mate);

    bool AnyExists() const { return Mate != nullptr; }
    bool IsFullCharged() const { return Mate && Mate->IsFullyCharged(); }

    // Null unless destroying the chip's top model charges the pet.
    MateData* GetMateToChargeByChip(const Chip& chip) const;

    void ActivateMate() { Mate->Reset(); }
    LogicProcessBase* GetActivateMateProcess() const;

    MateData* const Mate;

private:
    std::vector<BonusType> _bonuses;
};

// A token flies from a cell to the pet, and adds one point of charge when it arrives.
class ChargeCat_LogicProcess final : public LogicProcessTimedBase {
public:
    ChargeCat_LogicProcess(IPoint startPos, MateData* mateData);

private:
    void DoOnExit() override { _mateData->SetDelta(1); }
    VisualProcessBase* GetVisualProcess() override;

    IPoint _startPos;
    MateData* _mateData;
};

}  // namespace Kavro::Match3

// Start boosters: each turns a random plain chip into a bonus of its colour.
#pragma once

#include <vector>

#include "gamedata/GameEnums.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Cell;
class Chip;

class BoostersManager {
public:
    explicit BoostersManager(std::vector<BoosterId> boosters) : _boosters(std::move(boosters)) {}

    // A booster that finds no chip waits, and is tried again after every move.
    bool CheckNeedAddBooster() const { return Enabled && !_boosters.empty(); }
    LogicProcessBase* GetAddBoostersOnFieldProcess() const;

    void SetBoosters(std::vector<BoosterId> boosters) { _boosters = std::move(boosters); }

    bool Enabled = false;  // Off while the start screens show.

private:
    std::vector<BoosterId> _boosters;
};

// The chips that a booster may replace, in an order drawn from the level's random source.
std::vector<Chip*> DrawChipsForBoosters();

// The booster's bonus in the colour and at the place of a chip. It is not yet on the board.
Chip* CreateBoosterChip(BoosterId id, const Chip& replaced);

class AddBoostersOnField_LogicProcess final : public ImmediateProcessBase {
public:
    explicit AddBoostersOnField_LogicProcess(std::vector<BoosterId> boosters) : _boosters(std::move(boosters)) {}

private:
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    std::vector<BoosterId> _boosters;
    std::vector<Cell*> _appliedCells;  // Of the first boosters of the list.
};

// The old chip just leaves: it is not hit, and counts for nothing.
class PlaceBooster_LogicProcess : public LogicProcessTimedBase {
public:
    PlaceBooster_LogicProcess(Cell* rootCell, Chip* newChip);

protected:
    PlaceBooster_LogicProcess(Cell* rootCell, Chip* newChip, float duration);

    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    Cell* _rootCell;
    Chip* _newChip;
    Chip* _oldChip = nullptr;
};

}  // namespace Kavro::Match3

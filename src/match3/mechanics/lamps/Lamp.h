// The lamp: a straight run of cells that lights up hit by hit, two for each cell, and then fires across the board.
#pragma once

#include <vector>

#include "match3/engine/chips/LeveledModels.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/engine/processes/LogicProcess.h"
#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

class Cell;

// The leftmost or topmost cell.
class ChipModelLampRoot final
    : public Flagged<ChipModelBigMultiLevelRootBase, &ChipProperties::HasLamp, &ChipProperties::HasLampRoot> {
public:
    static constexpr int HitsPerCell = 2;

    explicit ChipModelLampRoot(Chip* chip) : Flagged(chip, HitsPerCell) {}

    // Takes the lamp's models from the root on. IsRotated must be set by then.
    void Initialize(std::vector<ChipModelBase*> models);

    void OnHit(const HitReasonBase& hitReason) override;
    void OnDestroy(const HitReasonBase& hitReason) override;
    bool IsNeighbourHittable(IPoint, const HitReasonBase& hitReason) const override { return hitReason.IsMatch(); }
    bool UseHitCooldown() const override { return false; }

    bool IsValidForTrickHammer() const override { return true; }
    bool IsValidForTrickBomb() const override { return true; }

    std::string GetPrefabName() const override;
    void OnVisualCreated(SetVisualLevelParams params) override;

    bool IsRotated = false;  // The lamp runs down a column, and lights up from the bottom.

private:
    void UpdateChargeLevel();
};

class ChipModelLampChild final
    : public Flagged<ChipModelBigChildBase, &ChipProperties::HasLamp, &ChipProperties::HasLampChild> {
public:
    using Flagged::Flagged;

    bool UseHitCooldown() const override { return _rootModel->UseHitCooldown(); }
    bool IsValidForTrickHammer() const override { return _rootModel->IsValidForTrickHammer(); }
    bool IsValidForTrickBomb() const override { return _rootModel->IsValidForTrickBomb(); }

    std::string GetPrefabName() const override;
    void OnVisualCreated(SetVisualLevelParams params) override;

    bool IsLampEdge = false;  // The end that is farthest from the root.
    bool IsRotated = false;
};

// Fires a line from each of the lamp's cells, all with one hit id, and then removes the lamp.
class ExplodeLamp_LogicProcess final : public LogicProcessTimedBase {
public:
    explicit ExplodeLamp_LogicProcess(ChipModelLampRoot* lampRoot);

private:
    void DoOnEnter() override;
    void DoOnExit() override;

    ChipModelLampRoot* _lampRoot;
};

// Stops a column or a row from falling, and hits all of it once the lamp has charged.
class ExplodeLampLine_LogicProcess final : public LogicProcessTimedBase {
public:
    ExplodeLampLine_LogicProcess(IPoint pos, bool vertical, const HitReasonBase& hitReason);

private:
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    IPoint _pos;
    bool _vertical;
    const HitReasonBase& _hitReason;
    std::vector<Cell*> _affectedCells;
};

}  // namespace Kavro::Match3

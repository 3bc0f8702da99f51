// When webs grow: once for every move that damaged no web of their kind, after the board has settled.
#pragma once

#include <vector>

#include "match3/engine/grid/IPoint.h"

namespace Kavro::Match3 {

class Chip;
class LogicProcessBase;

struct SpiderGrowMoveData {
    bool AnyGeneratorExistedOnStartMove = false;
    bool SpiderWebDestroyed = false;
};

class SpiderWebManagerBase {
public:
    virtual ~SpiderWebManagerBase() = default;

    // A web made since the last reset does not grow yet.
    bool CanGrow(IPoint pos) const;

    bool CheckNeedAnyGrow() const;
    // One growth step for each move that has earned it, one after another.
    LogicProcessBase* GetGrowSpiderWebProcess() const;

    void Reset();

protected:
    virtual bool IsAbleToGrow() const = 0;
    virtual LogicProcessBase* CreateGrowStep() const = 0;

    void OnCreated(const Chip& chip);
    SpiderGrowMoveData* GetLastMove() { return _moves.empty() ? nullptr : &_moves.back(); }

    std::vector<SpiderGrowMoveData> _moves;

private:
    bool CheckNeedGrow(const SpiderGrowMoveData& move) const;

    std::vector<IPoint> _skipGrowSpiderWebs;
};

class SimpleSpiderWebManager final : public SpiderWebManagerBase {
public:
    void OnLevelLoaded();
    void OnMoveMade();
    void OnSpiderWebCreated(const Chip& chip) { OnCreated(chip); }
    void OnSpiderWebDestroyed();

    bool HasSpider() const;
    bool HasSpiderWeb() const { return GetAmountForLevelTask() > 0; }
    int GetAmountForLevelTask() const;

private:
    bool IsAbleToGrow() const override;
    LogicProcessBase* CreateGrowStep() const override;

    // A board without webs gives the player a move's grace, in which a web goal can be finished.
    int _skipGrow = 0;
};

class MetalSpiderWebManager final : public SpiderWebManagerBase {
public:
    void OnMoveMade();
    void OnMetalSpiderWebCreated(const Chip& chip) { OnCreated(chip); }
    // A lost level counts too.
    void OnMetalSpiderWebDestroyed();

    // Only a web that may grow now counts.
    bool HasMetalSpiderWeb() const;
    int GetAmountForLevelTask() const;

private:
    bool IsAbleToGrow() const override { return HasMetalSpiderWeb(); }
    LogicProcessBase* CreateGrowStep() const override;
};

}  // namespace Kavro::Match3

// Wax: a floor layer that belongs to its cell, and an upper layer over the piece that stands on it. It grows after
// every move that destroyed none.
#pragma once

#include <vector>

#include "match3/engine/grid/CellMap.h"
#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

class LogicProcessTimedBase;

// The floor layer.
class TunerWax : public VisualHolder {
public:
    explicit TunerWax(IPoint pos) : Pos(pos) {}

    static std::string GetPrefabName() { return ElementPath("PREF_Tuner_Wax"); }
    void OnVisualCreated(SetVisualLevelParams params);
    void SetActive(bool active);

    const IPoint Pos;
};

namespace VisualFactory {
void CreateVisualTunerWax(TunerWax& wax, SetVisualLevelParams params);
}

// The upper layer.
class ChipModelWax final : public Blocker<ChipModelBase, &ChipProperties::HasWax> {
public:
    using Blocker::Blocker;

    HitResultType CheckHit(const HitReasonBase&) override { return HitResultType::Destroyed; }
    void OnDestroy(const HitReasonBase& hitReason) override;
    bool IsNeighbourHittable(IPoint hitPosition, const HitReasonBase& hitReason) const override {
        return IsNeighbourHittableThrough(*this, hitPosition, hitReason);
    }

    bool IsMatchable() const override { return true; }
    bool IsValidForTrickColor() const override { return true; }
    bool IsValidForPlaceArrowByMechanicalClockOnMe() const override { return true; }

    std::string GetPrefabName() const override { return ElementPath("PREF_Chip_Model_Wax"); }
};

class WaxManager {
public:
    WaxManager(int width, int height) : _tuners(width, height) {}

    bool TunerExists(IPoint pos) const { return Get(pos) != nullptr; }
    TunerWax* Get(IPoint pos) const { return _tuners[pos]; }
    TunerWax* CreateTunerWax(IPoint pos);
    // Counts it for the goals.
    TunerWax* DestroyTunerWax(IPoint pos);

    void OnMoveMade();
    // Either layer counts.
    void OnWaxDestroyed();

    bool CheckNeedGrow() const;
    // One growth step for each move since the last reset, one after another.
    LogicProcessTimedBase* GetGrowWaxProcess() const;
    void Reset();

    // Wax made since the last reset does not grow yet.
    bool CanGrow(IPoint pos) const;
    std::vector<IPoint> GetAllWaxGenerators() const;
    bool HasAnyWaxGenerator() const { return !GetAllWaxGenerators().empty(); }

private:
    int _movesMade = 0;
    bool _waxDestroyed = false;
    bool _wasAnyWaxOnStartMove = false;
    CellMap<TunerWax*> _tuners;
    std::vector<IPoint> _skipGrowWaxes;
};

}  // namespace Kavro::Match3

// The road from the lizard to its home, and the steps along it that the player has collected.
#pragma once

#include <limits>
#include <vector>

#include "match3/engine/grid/IPoint.h"
#include "match3/engine/grid/VisualHolder.h"
#include "platform/base/Enum.h"
#include "platform/base/Owner.h"

namespace Kavro {
class ILevelStructure;
}

namespace Kavro::Match3 {

class Chip;
class LogicProcessBase;

KAVRO_ENUM(RoadDirectionType, NONE, TOP, RIGHT, DOWN, LEFT)

class TunerRoad : public VisualHolder {
public:
    TunerRoad(IPoint pos, RoadDirectionType direction) : Pos(pos), Direction(direction) {}

    const IPoint Pos;
    const RoadDirectionType Direction;  // Where the road goes on from here.
};

class RoadManager {
public:
    static constexpr const char* HINT_TWEENID = "HINT_TWEENID";

    explicit RoadManager(const ILevelStructure& level) : _levelStructure(level) {}

    static IPoint GetOffset(RoadDirectionType direction);
    // Degrees, anticlockwise from facing up.
    static float GetAngleByDirection(RoadDirectionType direction);
    // Refuses the level unless the two lie side by side.
    static RoadDirectionType GetDirection(IPoint from, IPoint to);

    // Refuses a level whose road does not lead from the lizard to its home.
    void OnLevelLoaded();
    // Once a drawn frame: lets a glow run along the road when it is due.
    void Update();
    void Dispose();

    bool CheckNeedAnyGrow() const { return _lizard && _collectedLizardMoveChips > 0; }
    LogicProcessBase* GetLizardMoveProcess() const;

    // Null when the level has none, and once it is home.
    Chip* GetLizard() const { return _lizard; }
    void OnLizardCollected() { _lizard = nullptr; }

    void OnLizardMoveChipDestroyed() { ++_collectedLizardMoveChips; }
    void SpendCollectedMove() { --_collectedLizardMoveChips; }
    void RoadIsBlocked() { _collectedLizardMoveChips = 0; }

    const TunerRoad* GetRoad(IPoint pos) const;
    // No point off the road and at its end.
    IPoint GetNextRoadCell(IPoint pos) const;

private:
    void InitializeRoads();
    void OrderRoad();
    void CreateViews();
    float GetHintDuration() const;
    void ShowHint();

    const ILevelStructure& _levelStructure;
    std::vector<TunerRoad*> _roads;  // In walking order; the last is under the home.
    Chip* _lizard = nullptr;
    Chip* _lizardTarget = nullptr;
    int _collectedLizardMoveChips = 0;
    double _lastHint = std::numeric_limits<float>::lowest();
};

}  // namespace Kavro::Match3

/*
 * Builds the lizard's road from the level's tiles and answers where it goes next. On loading, the
 * tiles are gathered in grid order, rearranged into the walk from the lizard to its target, and
 * checked pair by pair before views are made. The move processes later look up cells here by
 * position. Taking the next list entry as the next cell works only because of that order, so
 * OrderRoad must run before any step is taken.
 */
#include "match3/mechanics/lizard/RoadManager.h"

#include <fmt/format.h>
#include <algorithm>
#include <stdexcept>

#include "gamedata/levels/ILevelStructure.h"
#include "gamedata/levels/LevelRefused.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/mechanics/lizard/LizardSteps.h"
#include "platform/motion/Tween.h"

namespace Kavro::Match3 {

// A direction number from the level that matches no side is refused here, while OrderRoad follows
// the road.
IPoint RoadManager::GetOffset(RoadDirectionType direction) {
    switch (direction) {
        case RoadDirectionType::TOP: return IPoint::UP;
        case RoadDirectionType::RIGHT: return IPoint::RIGHT;
        case RoadDirectionType::DOWN: return IPoint::Down;
        case RoadDirectionType::LEFT: return IPoint::LEFT;
        default: throw LevelRefused(fmt::format("Uknown dir: {}", static_cast<int>(direction)));
    }
}

float RoadManager::GetAngleByDirection(RoadDirectionType direction) {
    switch (direction) {
        case RoadDirectionType::RIGHT: return -90;
        case RoadDirectionType::DOWN: return 180;
        case RoadDirectionType::LEFT: return 90;
        default: return 0;
    }
}

RoadDirectionType RoadManager::GetDirection(IPoint from, IPoint to) {
    // A gap in the road or the same cell twice in a row fails this test.
    if (IPoint::Distance(from, to) != 1) RefuseLevel(from, "Unknown direction");

    if (from.Y == to.Y) return to.X > from.X ? RoadDirectionType::RIGHT : RoadDirectionType::LEFT;
    return to.Y > from.Y ? RoadDirectionType::DOWN : RoadDirectionType::TOP;
}

void RoadManager::OnLevelLoaded() {
    Core().Grid->ForeachExistingChip([this](Chip& chip) {
        if (chip.Properties.IsLizard) _lizard = &chip;
        if (chip.Properties.IsLizardTarget) _lizardTarget = &chip;
    });

    InitializeRoads();
    if (_lizard) OrderRoad();

    // Asked here as well as by the views, so that a broken road is refused with and without them.
    for (size_t i = 1; i < _roads.size(); ++i) GetDirection(_roads[i - 1]->Pos, _roads[i]->Pos);

    if (WithVisual()) CreateViews();
}

void RoadManager::InitializeRoads() {
    for (int x = 0; x < _levelStructure.GetWidth(); ++x) {
        for (int y = 0; y < _levelStructure.GetHeight(); ++y) {
            const auto direction = static_cast<RoadDirectionType>(_levelStructure.GetTunerRoad(x, y));
            if (direction != RoadDirectionType::NONE) _roads.push_back(New<TunerRoad>(IPoint{x, y}, direction));
        }
    }
}

void RoadManager::OrderRoad() {
    if (!_lizardTarget) RefuseLevel(_lizard->Pos, "the lizard has no target");

    std::vector<TunerRoad*> walk;
    // Follows the tiles from the lizard's cell until a position has none. Tiles that the walk does
    // not reach drop out of _roads. A tile met twice would make the loop endless, so it is
    // refused.
    for (IPoint pos = _lizard->Pos;; pos = pos + GetOffset(walk.back()->Direction)) {
        const auto road = std::ranges::find(_roads, pos, &TunerRoad::Pos);
        if (road == _roads.end()) break;

        if (std::ranges::count(walk, *road) > 0) RefuseLevel(pos, "the road runs in a circle");
        if (!Core().Grid->CellExists(pos)) RefuseLevel(pos, "the road crosses a hole");
        walk.push_back(*road);
    }
    if (walk.empty()) RefuseLevel(_lizard->Pos, "the lizard stands on no road");

    // The target's cell gets a tile of its own, with the last direction repeated. If the walk
    // ended away from it, the check in OnLevelLoaded refuses the level.
    walk.push_back(New<TunerRoad>(_lizardTarget->Pos, walk.back()->Direction));
    _roads = std::move(walk);
}

void RoadManager::Dispose() {
    // The hint's callback uses this manager and its target, so it must not outlive them.
    Tweens::Kill(HINT_TWEENID, true);
    _lizard = nullptr;
    _lizardTarget = nullptr;
    _collectedLizardMoveChips = 0;
}

LogicProcessBase* RoadManager::GetLizardMoveProcess() const {
    return New<CheckMoveLizard_LogicProcess>(_lizard);
}

const TunerRoad* RoadManager::GetRoad(IPoint pos) const {
    const auto road = std::ranges::find(_roads, pos, &TunerRoad::Pos);
    return road != _roads.end() ? *road : nullptr;
}

IPoint RoadManager::GetNextRoadCell(IPoint pos) const {
    const auto road = std::ranges::find(_roads, pos, &TunerRoad::Pos);
    // The distance to the end is 0 off the road and 1 on the last cell; only from 2 up does
    // road[1] exist.
    return _roads.end() - road > 1 ? road[1]->Pos : IPoint::NaN;
}

}  // namespace Kavro::Match3

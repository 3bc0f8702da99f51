/*
 * Works out what a hit reason has to read from the board, and which sides of a bonus box a violet
 * explosion strikes. Colour and jam are looked up once, in the constructors, and stay fixed from
 * then on. A reason must therefore be made while the chips of its event are still in their cells.
 */
#include "match3/engine/hits/HitReason.h"

#include <algorithm>
#include <stdexcept>

#include "core/random/RandomUtils.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/mechanics/bonusboxes/ChipModelBonusBox.h"
#include "match3/mechanics/jam/JamManager.h"

namespace Kavro::Match3 {
namespace {

ChipColor ColorAt(IPoint pos) {
    const Chip* chip = Core().Grid->GetChip(pos);
    // An empty main point gives NONE, not an error.
    return chip ? static_cast<ChipColor>(chip->Properties.Color) : ChipColor::NONE;
}

}  // namespace

int HitReasonBase::HitId() {
    static int lastId = 0;
    // Raised before it is returned, so the first id is 1.
    return ++lastId;
}

const char* HitReasonBase::GetDestroyChipFx() const {
    const bool isViolet = Type == HitReasonType::VioletMatch || Type == HitReasonType::VioletExplosion;
    return isViolet ? Match3Constants::FxRemoveChipByViolet : Match3Constants::FxRemoveChip;
}

HitAddons HitReasonBase::JamAt(IPoint pos) {
    return Core().JamManager->JamExists(pos) ? HitAddons::Jam : HitAddons::None;
}

HitAddons HitReasonBase::JamUnder(const MatchInfo& match) {
    const bool spreadsJam = std::ranges::any_of(match.Points, [](IPoint pos) {
        const Chip* chip = Core().Grid->GetChip(pos);
        // One such point is enough for the whole match to carry jam. Jam in a cell without a chip
        // does not count.
        return JamAt(pos) == HitAddons::Jam && chip && chip->TopModel()->IsValidForSpreadJamFromMe();
    });
    return spreadsJam ? HitAddons::Jam : HitAddons::None;
}

HitReasonMatchBase::HitReasonMatchBase(int id, HitReasonType type, const struct MatchInfo& match)
    : HitReasonBase(id, type, match.MainPoint, JamUnder(match), ColorAt(match.MainPoint)), MatchInfo(match) {}

std::vector<Direction> HitReasonVioletExplosion::GetExplosionDirectionForBonusBox(const ChipModelBonusBox& bonusBox,
                                                                                  IPoint point) const {
    using enum Direction;
    const std::vector<IPoint>& points = MatchInfo.Points;
    const IPoint first = points[0];
    // The first two points settle the direction, so a match needs at least two.
    const bool isVertical = first.X == points[1].X;

    switch (MatchInfo.Type) {
        case MatchType::Match3:
            // The side of the box that faces the line: for a column at X 3, a box at X 2 gets
            // RIGHT. A box in that column gets none.
            if (isVertical && point.X != first.X) return {point.X < first.X ? RIGHT : LEFT};
            if (!isVertical && point.Y != first.Y) return {point.Y < first.Y ? DOWN : TOP};
            return {};

        case MatchType::Match4: return isVertical ? std::vector{RIGHT, LEFT} : std::vector{DOWN, TOP};

        case MatchType::MatchCross: {
            const auto [left, right] = std::ranges::minmax(points, {}, &IPoint::X);
            const auto [top, bottom] = std::ranges::minmax(points, {}, &IPoint::Y);

            std::vector<Direction> sides;
            // Compared with the full extent of the cross. If it spans X 2 to 4 and Y 1 to 3, a box
            // at (3, 5) gets TOP and DOWN, one at (5, 2) LEFT and RIGHT, one at (3, 2) all four,
            // and one at (5, 5) none.
            if (point.X >= left.X && point.X <= right.X) sides = {TOP, DOWN};
            if (point.Y >= top.Y && point.Y <= bottom.Y) sides.insert(sides.end(), {LEFT, RIGHT});
            return sides;
        }

        case MatchType::Match5l: {
            const std::vector<Direction> locked = bonusBox.GetLockedSides();
            // Returns before the draw, so a box with no locked side leaves the random source
            // untouched.
            if (locked.empty()) return {};
            return {RandomUtils::GetRandomElementFromList(*Core().Random, locked)};
        }

        case MatchType::None: break;
    }
    throw std::logic_error("Unknown Match type: None");
}

}  // namespace Kavro::Match3

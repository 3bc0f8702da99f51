// Where hourglasses leave the board, and how many more the spawners owe: one for each that leaves, and one each time
// the moves left pass a mark, but never more than the goal needs.
#pragma once

#include <array>

#include "match3/engine/grid/CellMap.h"

namespace Kavro {
class ILevelStructure;
}

namespace Kavro::Match3 {

class Grid;

class HourglassManager {
public:
    // After the chips and cannons are laid.
    HourglassManager(const Grid& grid, const ILevelStructure& level);

    bool HourGlassExitExists(IPoint pos) const { return _hourGlassExits.GetSafe(pos); }
    // While the hourglass is still on the board and not yet counted.
    void HourglassExited() { UpdateIngredientsToGenerateInternal(1); }
    void UpdateIngredientsToGenerateOnTurn();

    // For common spawners, which leave it to the cannons if any of them can.
    bool NeedGenerateHourglass() const { return HourglassToGenerate >= 1 && !CanonWithHourglassExists; }
    void HourglassGenerated() { --HourglassToGenerate; }

    int HourglassToGenerate = 0;
    const bool CanonWithHourglassExists;

private:
    static constexpr std::array INGREDIENTS_ON_TURNS_PERCENTS{0.7f, 0.4f, 0.1f};

    void InitializeHourGlassExits(const Grid& grid);
    void UpdateIngredientsToGenerateInternal(int count);

    CellMap<bool> _hourGlassExits;
    int _levelMoves;
    float _lastPercentTurnsLeft = 1;  // Only ever falls, so bought moves do not bring a mark back.
};

}  // namespace Kavro::Match3

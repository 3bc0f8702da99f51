#include "match3/mechanics/boosters/BonusHelper.h"

#include <algorithm>

#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/matching/MatchInfo.h"

namespace Kavro::Match3 {

Cell* BonusHelper::GetPointToGenerateBonus(const MatchInfo& match, const std::vector<Cell*>& cells) {
    // An earlier match of this frame may have set off an element that has claimed the chip, which then survives its
    // hit.
    const auto canTakeBonus = [](const Cell* cell) {
        return cell->Chip->CanBeHittedNow() && cell->Chip->CanGenerateBonusByMatchInMe();
    };

    Cell* mainCell = Core().Grid->GetCell(match.MainPoint);
    if (canTakeBonus(mainCell)) return mainCell;

    const auto found = std::ranges::find_if(cells, canTakeBonus);
    return found != cells.end() ? *found : nullptr;
}

}  // namespace Kavro::Match3

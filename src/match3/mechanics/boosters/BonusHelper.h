// Where a match of four, five or a cross makes its bonus chip.
#pragma once

#include <vector>

namespace Kavro::Match3 {

class Cell;
struct MatchInfo;

namespace BonusHelper {

// The match's main point if its chip may turn into a bonus, else the first of the cells whose chip may, else none.
Cell* GetPointToGenerateBonus(const MatchInfo& match, const std::vector<Cell*>& cells);

}  // namespace BonusHelper
}  // namespace Kavro::Match3

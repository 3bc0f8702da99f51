// The goals that ask for every element of a kind that the level places: what is left of each must match what lies on
// the board. A level whose layers disagree with its own goals could never be won.
#pragma once

#include <string>

namespace Kavro::Match3 {

class M3Core;

// What disagrees, as "the webs are miscounted"; empty when all agree.
std::string FindMiscountedGoal(const M3Core& core);

}  // namespace Kavro::Match3

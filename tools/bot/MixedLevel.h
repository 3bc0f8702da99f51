// Levels that throw the elements together at random, to find what no designed level happens to try.
#pragma once

#include <string>

namespace Kavro::Match3 {

// The settings of one level, without its "level" line.
std::string MixedLevelSource(int id);

// Levels 0 to count - 1 in picture form. A level depends only on its id.
std::string MixedLevelsSource(int count);

}  // namespace Kavro::Match3

// Levels in their picture form (docs/levels.md), for tools and tests that cannot wait for the asset build.
#pragma once

#include <string_view>

#include "gamedata/levels/Match3LevelsData.h"

namespace Kavro::Match3 {

// Runs the asset build's own converter. Throws, with its message, when the source has a mistake.
Match3LevelsData CompileLevels(std::string_view source);

}  // namespace Kavro::Match3

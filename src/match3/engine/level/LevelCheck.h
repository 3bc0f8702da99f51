// Builds a level once, without views and without a player, so that a level the board can't build is refused before
// anybody plays it.
#pragma once

namespace Kavro {
class ILevelStructure;
}

namespace Kavro::Match3 {

// Throws LevelRefused for a level that can't be built. False, having built nothing, while another level runs.
bool CheckLevelBuilds(const ILevelStructure& level);

}  // namespace Kavro::Match3

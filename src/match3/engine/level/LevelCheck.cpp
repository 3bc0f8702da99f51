/*
 * Creates and disposes of a level with views turned off, and lets the exception out if the
 * creation fails.
 */
#include "match3/engine/level/LevelCheck.h"

#include <memory>
#include <utility>
#include <vector>

#include "gamedata/levels/ILevelStructure.h"
#include "gamedata/levels/LevelInfo.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"

namespace Kavro::Match3 {

bool CheckLevelBuilds(const ILevelStructure& level) {
    if (M3Core::IsMatch3()) return false;

    // The flag is global, so both ways out of the try block must put the old value back.
    const bool withVisual = std::exchange(Match3Constants::Match3WithVisual, false);
    try {
        const LevelInfo info(level.LevelId(), "saga", level.Version());
        // The seed is 1 because 0 would be replaced by one from the clock, and the check could
        // then vary between runs.
        M3Core::Create(nullptr, level,
                       std::make_shared<SandboxM3Context>(info, std::vector<BoosterId>{}, nullptr, 1, 1.0f))
            .Dispose();
    } catch (...) {
        Match3Constants::Match3WithVisual = withVisual;
        throw;
    }
    // Freed with the frame's other disposed levels.
    Match3Constants::Match3WithVisual = withVisual;
    return true;
}

}  // namespace Kavro::Match3

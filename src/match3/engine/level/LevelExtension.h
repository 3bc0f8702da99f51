// How features above the board take part in a level: tournaments, the train race, the lantern, mechanic introductions.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "match3/engine/level/LevelEnums.h"

namespace Kavro::Match3 {

struct PreDefeatToken;

// Extensions are called in the order in which they were made, except where a hook says otherwise.
class LevelExtension {
public:
    virtual ~LevelExtension() = default;

    // Only extensions of the first stage exist by then.
    virtual void OnLevelLoaded() {}

    // After the goal panel is queued, and before the start boosters are.
    virtual void EnqueueStartActions() {}

    // These two reach the extension that was made last first.
    virtual void OnGridStable() {}
    virtual void EnqueuePreDefeatPopups(DefeatReason, const std::shared_ptr<PreDefeatToken>&) {}

    virtual void Dispose() {}
};

enum class LevelExtensionStage {
    BeforeGoals,  // The chips are laid and the scheduler exists; goals, moves and windows do not.
    AfterScreen,  // The level is complete.
};

namespace LevelExtensions {

// Makes the extension with New<T>() for the running level, or returns null to stay out of it.
using Factory = std::function<LevelExtension*()>;

// For every level from now until the game is reset.
void Add(LevelExtensionStage stage, Factory factory);

std::vector<LevelExtension*> Create(LevelExtensionStage stage);

}  // namespace LevelExtensions

}  // namespace Kavro::Match3

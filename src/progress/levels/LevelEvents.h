// The news of a level's end that the saved progress listens to.
#pragma once

#include <memory>

#include "gamedata/levels/LevelOutcome.h"

namespace Kavro {

struct LevelInfo;

namespace Match3 {
class Match3GameStatistics;
}

/// A level's result has been applied to the progress.
struct OnMatch3GameResultEvent {
    std::shared_ptr<Kavro::LevelInfo> LevelInfo;
    const Match3::Match3GameStatistics* GameStatistics = nullptr;
    Match3GameResult Result = Match3GameResult::GameOn;
};

/// A building was given a new level of the main or the easy chain.
struct NextLevelIdChanged {};

}  // namespace Kavro

// The news of a level's end that the saved progress listens to.
#pragma once

#include <memory>

#include "platform/base/Enum.h"

namespace Kavro {

struct LevelInfo;

namespace Match3 {
class BaseM3Context;
class Match3GameStatistics;
}  // namespace Match3

KAVRO_ENUM(Match3GameResult, GameOn, PlayerWin, PlayerLose, PlayerExit)

/// The board has been won.
struct Match3WonEvent {
    Match3::BaseM3Context* Context = nullptr;
};

/// A level's result has been applied to the progress.
struct OnMatch3GameResultEvent {
    std::shared_ptr<Kavro::LevelInfo> LevelInfo;
    const Match3::Match3GameStatistics* GameStatistics = nullptr;
    Match3GameResult Result = Match3GameResult::GameOn;
};

/// A building was given a new level of the main or the easy chain.
struct NextLevelIdChanged {};

}  // namespace Kavro

// How a level ended, and the news of a won board: low enough that the board announces it and the saved progress hears
// it.
#pragma once

#include "platform/base/Enum.h"

namespace Kavro {

namespace Match3 {
class BaseM3Context;
}

KAVRO_ENUM(Match3GameResult, GameOn, PlayerWin, PlayerLose, PlayerExit)

// The level state ends the level on it.
struct Match3FinishEvent {
    enum class FinishReason { Defeat, Exit, Win };

    FinishReason Reason = FinishReason::Defeat;
};

/// The board has been won.
struct Match3WonEvent {
    Match3::BaseM3Context* Context = nullptr;
};

}  // namespace Kavro

// One level played from start to end by the bot, without windows.
#pragma once

#include <cstdint>
#include <string>

#include "bot/LevelBot.h"
#include "core/json/JsonValue.h"
#include "platform/base/Enum.h"

namespace Kavro {
class ILevelStructure;
}

namespace Kavro::Match3 {

KAVRO_ENUM(RunResult, won, lost, refused, stuck, error);

struct RunOptions {
    std::uint32_t Seed = 1;
    bool WithViews = false;
    float DifficultyChance = 0;

    // Also swaps while chips are still falling, and uses tricks: the worst that a player can do to the board.
    bool IsReckless = false;
    BotStyle Style = BotStyle::best;
};

// What two runs of one level and seed must agree on.
struct RunOutcome {
    RunResult Result = RunResult::error;
    int Moves = 0;
    int Frames = 0;
    std::uint32_t Draws = 0;
    std::uint64_t Board = 0;
    std::string Fault;  // Why the level was refused, stuck or in error.

    bool operator==(const RunOutcome&) const = default;
};

struct RunReport {
    RunOutcome Outcome;
    double CpuSeconds = 0;
    double ThinkingSeconds = 0;  // The bot's share of them.
};

RunReport PlayLevel(const ILevelStructure& level, const RunOptions& options);

// A run as `playtest levels` prints it and as recorded runs keep it: id, seed, result, moves, frames, draws and board.
JsonValue DescribeRun(int id, std::uint32_t seed, const RunOutcome& outcome);

}  // namespace Kavro::Match3

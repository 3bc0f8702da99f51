/*
 * Measures how fast the bot plays whole levels, once on a plain level and once on a mix, and
 * reports the play time gained for each second of CPU.
 */
#include <benchmark/benchmark.h>

#include "bot/LevelRun.h"
#include "bot/LevelSource.h"
#include "bot/MixedLevel.h"
#include "match3/engine/processes/FrameManager.h"

namespace Kavro::Match3 {
namespace {

// Whole levels without views, set-up included and the bot's thinking left out.
void Board(benchmark::State& state, const std::string& source) {
    const Match3LevelsData levels = CompileLevels(source);
    RunOptions options;
    double playedSeconds = 0;
    double cpuSeconds = 0;

    for (auto _ : state) {
        // The seed goes up before it is used, so each pass plays a new one; over 50 levels, seed
        // 50 gives level 0.
        const int id = static_cast<int>(++options.Seed % levels.Levels.size());
        const RunReport report = PlayLevel(*levels.GetLevelStructure(id), options);

        playedSeconds += FrameManager::FramesToTime(report.Outcome.Frames);
        cpuSeconds += report.CpuSeconds - report.ThinkingSeconds;
    }
    // 60 seconds of play in 2 of CPU give 30.
    state.counters["times_real_time"] = playedSeconds / cpuSeconds;
}

BENCHMARK_CAPTURE(Board, Plain, "level 0\n moves 30\n goal red 999")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Board, Mixed, MixedLevelsSource(50))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Kavro::Match3

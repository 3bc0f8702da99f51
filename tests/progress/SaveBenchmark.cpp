#include <benchmark/benchmark.h>

#include "progress/LateGameProgress.h"

namespace Kavro {

namespace {

// All that a save costs before its bytes go to the disk. The budget is 2 ms.
void SerializeLateGame(benchmark::State& state) {
    const auto progress = LateGameProgress();
    for (auto _ : state) benchmark::DoNotOptimize(progress->Serialize());
    state.counters["bytes"] = static_cast<double>(progress->Serialize().size());
}
BENCHMARK(SerializeLateGame)->Unit(benchmark::kMillisecond);

void DeserializeLateGame(benchmark::State& state) {
    const std::string text = LateGameProgress()->Serialize();
    for (auto _ : state) benchmark::DoNotOptimize(PlayerProgress::Deserialize(text));
}
BENCHMARK(DeserializeLateGame)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace Kavro

// Levels spread over both chains, each played by the bot from a recorded seed: a change that plays any of them
// differently fails here until the runs are recorded again (docs/testing.md).
#include <algorithm>
#include <sstream>

#include "bot/LevelRun.h"
#include "gamedata/ShippedGameData.h"
#include "gamedata/levels/ILevelStructure.h"
#include "gamedata/levels/LevelInfo.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "match3/engine/level/M3Core.h"
#include "support/Recordings.h"

namespace Kavro::Match3 {
namespace {

constexpr char Recording[] = "level-runs.jsonl";

// Played as `playtest levels` plays it, so that its lines can be compared with this file's.
std::string Replay(const GameData& gameData, const JsonValue& recorded) {
    const int id = recorded["id"].AsInt();
    const auto seed = static_cast<std::uint32_t>(recorded["seed"].AsLong());
    const bool isEasy = recorded["chain"].IsString() && recorded["chain"].AsString() == "easy";

    const Match3LevelsData& chain = isEasy ? gameData.Match3EasyLevels() : gameData.Match3Levels();
    const ILevelStructure& level = *chain.GetLevelStructure(id);
    const LevelInfo info(id, isEasy ? "easy" : "saga", level.Version());
    const RunOptions options{.Seed = seed, .DifficultyChance = M3Core::GetDifficiltyChance(gameData.Templates(), info)};

    const RunOutcome outcome = PlayLevel(level, options).Outcome;
    JsonValue line;
    if (isEasy) line.Set("chain", "easy");
    const JsonValue run = DescribeRun(id, seed, outcome);
    for (const auto& member : run.AsObject()) line.Set(member.Key, member.Value);
    if (!outcome.Fault.empty()) line.Set("fault", outcome.Fault);
    return line.ToJson();
}

TEST(RecordedRuns, EachLevelPlaysAsRecorded) {
    const GameData gameData = ShippedGameData();

    std::string replayed;
    std::istringstream recording(ReadRecording(Recording));
    for (std::string text; std::getline(recording, text);) {
        if (!text.empty()) replayed += Replay(gameData, JsonValue::Parse(text)) + "\n";
    }
    EXPECT_GE(std::ranges::count(replayed, '\n'), 20);
    ExpectRecorded(Recording, replayed);
}

}  // namespace
}  // namespace Kavro::Match3

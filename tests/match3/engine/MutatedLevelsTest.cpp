// Whatever a level's file says, the board plays it to a win or a loss, or refuses it before anybody plays: no fault,
// no board that never comes to rest. HARROWMIRE_MUTATIONS=300 plays that many mutated levels instead of a few.
#include <map>

#include "bot/LevelRun.h"
#include "core/utils/Strings.h"
#include "gamedata/GameDataLoading.h"
#include "gamedata/levels/ILevelStructure.h"
#include "gamedata/levels/LevelRefused.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "match3/engine/level/LevelCheck.h"
#include "platform/storage/Resources.h"
#include "support/ExpectedErrors.h"
#include "support/Mutator.h"

namespace Kavro::Match3 {
namespace {

using testing::AnyOf;
using testing::Eq;

const std::string& ShippedLevels() {
    static const std::string text = Resources::Read("levels.xml").value();
    return text;
}

// The whole "task" element of a shipped level.
std::string LevelText(int id) {
    const std::string& levels = ShippedLevels();
    const std::size_t start = levels.find(fmt::format(R"(<task id="{}")", id));
    if (start == std::string::npos) throw std::out_of_range(fmt::format("no level {}", id));
    const std::size_t end = levels.find("</task>", start) + std::string_view("</task>").size();
    return levels.substr(start, end - start);
}

// Sets a parameter of the level, or of its goal: the first "param" of that name.
std::string WithParam(std::string level, const std::string& name, const std::string& value) {
    const std::string key = fmt::format(R"(name="{}" value=")", name);
    const std::size_t at = level.find(key);
    if (at == std::string::npos) throw std::out_of_range("no parameter " + name);
    const std::size_t from = at + key.size();
    return level.replace(from, level.find('"', from) - from, value);
}

// Gives the level a parameter ahead of its own, which then counts in their place.
std::string WithFirstParam(std::string level, const std::string& name, const std::string& value) {
    const std::size_t at = level.find("<parameters>") + std::string_view("<parameters>").size();
    return level.insert(at, fmt::format(R"(<param name="{}" value="{}"/>)", name, value));
}

// Reads the level as the game reads a downloaded set, with the board's check plugged in as the game plugs it, and
// plays it once.
RunOutcome Play(const std::string& level, std::uint32_t seed = 1) {
    const ExpectedErrors anything{ExpectedErrors::MayAppear{}, {""}};
    const auto set = GameDataLoading::ParseLevels("<levels>" + level + "</levels>");
    if (!set || set->Levels.empty()) return {.Result = RunResult::refused, .Fault = "the set can't be read"};

    Match3LevelData::BoardCheck() = CheckLevelBuilds;
    RunOutcome outcome;
    try {
        outcome = PlayLevel(set->Levels.begin()->second.GetLevelStructure(), {.Seed = seed}).Outcome;
    } catch (const LevelRefused& refusal) {
        outcome = {.Result = RunResult::refused, .Fault = refusal.what()};
    }
    Match3LevelData::BoardCheck() = nullptr;
    return outcome;
}

const auto PlayedOrRefused = AnyOf(Eq(RunResult::won), Eq(RunResult::lost), Eq(RunResult::refused));

// Each is refused for what is wrong with it, found when the level is read and its board is built, not once the board
// has been played for a while.
TEST(MutatedLevels, WhatCantBePlayedIsRefusedAtLoad) {
    struct Case {
        const char* what;
        std::string level;
        const char* why;
    };
    const Case cases[] = {
        {"a goal's amount that is no number", WithParam(LevelText(3), "amount", "E5"),
         R"(has "E5" for its "amount", which is no whole number)"},
        {"a goal's amount that is no number, as an entity", WithParam(LevelText(3), "amount", "&amp;"),
         R"(has "&" for its "amount", which is no whole number)"},
        {"a colour goal's colour that is no number", WithParam(LevelText(1), "color", "&amp;"),
         R"(has "&" for its "color", which is no whole number)"},
        {"a line goal's length that is no number", WithParam(LevelText(11), "length", "E5"),
         R"(has "E5" for its "length", which is no whole number)"},
        {"a level's moves that are no number", WithParam(LevelText(10), "turns", "E5"), "Can't parse: E5 to int!"},
        {"two colours in level 40", WithParam(LevelText(40), "colors", "2"), "it must have 3 colours or more"},
        {"two colours in level 120", WithParam(LevelText(120), "colors", "2"), "it must have 3 colours or more"},
    };
    for (const Case& each : cases) {
        const RunOutcome outcome = Play(each.level);
        EXPECT_EQ(outcome.Result, RunResult::refused) << each.what << "\n" << outcome.Fault;
        EXPECT_THAT(outcome.Fault, testing::HasSubstr(each.why)) << each.what;
    }
}

// Three colours, of which one hardly ever comes: the board checks out, and its chains go on and on once it is played,
// until the board gives up on the level.
TEST(MutatedLevels, ABoardThatNeverComesToRestIsRefusedInPlay) {
    const RunOutcome outcome =
        Play(WithFirstParam(WithParam(LevelText(40), "colors", "3"), "colorWeights", "1,1,0.0001"));
    EXPECT_EQ(outcome.Result, RunResult::refused) << outcome.Fault;
    EXPECT_THAT(outcome.Fault, testing::HasSubstr("has not come to rest"));
}

TEST(MutatedLevels, EachIsPlayedOrRefused) {
    const auto set = GameDataLoading::ParseLevels(ShippedLevels());
    std::vector<int> ids;
    for (const auto& [id, level] : set->Levels) ids.push_back(id);

    std::map<std::string, int> counts;
    for (int seed = 0; seed < MutationCount(12); ++seed) {
        const int id = ids[static_cast<std::size_t>(seed * 7919) % ids.size()];
        Mutator mutator(LevelText(id), seed);
        const std::string level = mutator.Mutate(seed);
        const RunOutcome outcome = Play(level);
        ++counts[std::string(EnumName(outcome.Result))];
        EXPECT_THAT(outcome.Result, PlayedOrRefused) << "level " << id << ", mutation " << seed << ":\n"
                                                     << mutator.Changes << outcome.Fault;
    }
    for (const auto& [result, count] : counts) std::cout << result << ": " << count << "\n";
}

}  // namespace
}  // namespace Kavro::Match3

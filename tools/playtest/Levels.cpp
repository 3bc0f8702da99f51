// `playtest levels`: the bot plays levels, and a line of JSON tells how each run went.
#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <future>
#include <limits>
#include <sstream>

#include "bot/LevelRun.h"
#include "bot/LevelSource.h"
#include "bot/MixedLevel.h"
#include "core/json/JsonValue.h"
#include "core/scheduling/ThreadHelper.h"
#include "gamedata/GameDataLoading.h"
#include "gamedata/levels/ILevelStructure.h"
#include "gamedata/levels/LevelInfo.h"
#include "match3/engine/level/M3Core.h"
#include "platform/storage/Resources.h"
#include "playtest/Verbs.h"

namespace Kavro::Match3 {
namespace {

// What the command line asks for. The defaults play each shipped main level once, in one process.
// Ids includes both its ends. For the choice of the set, Mixed above 0 goes before File, and File
// before IsEasy.
struct Request {
    std::string File;
    std::pair<int, int> Ids{0, std::numeric_limits<int>::max()};
    int Mixed = 0;
    int Runs = 1;
    std::uint32_t Seed = 1;
    int Jobs = 1;
    bool IsEasy = false;
    bool WithViews = false;
    bool IsReckless = false;
    bool IsSummary = false;
    BotStyle Style = BotStyle::best;
};

// A file that can't be opened yields an empty string, not an exception.
std::string ReadFile(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// Null for a document that the game's reader refuses as a whole.
std::shared_ptr<const Match3LevelsData> LoadLevels(const Request& request) {
    if (request.Mixed > 0) return std::make_shared<Match3LevelsData>(CompileLevels(MixedLevelsSource(request.Mixed)));
    if (request.File.ends_with(".levels"))
        return std::make_shared<Match3LevelsData>(CompileLevels(ReadFile(request.File)));

    const std::string text = request.File.empty()
                                 ? Resources::Read(request.IsEasy ? "levels_easy.xml" : "levels.xml").value_or("")
                                 : ReadFile(request.File);
    // The one return that can be null; the compiled sets above come from make_shared.
    return GameDataLoading::ParseLevels(text);
}

// The design data refuses to be built on the main thread.
std::shared_ptr<const TemplatesData> LoadTemplates() {
    ThreadHelper::Init();
    const std::string text = Resources::Read("EmbeddedGameData").value_or("");

    // launch::async forces a thread of its own, where the default policy could run the parser on
    // this one. get() waits for it, so the reference to text stays valid, and passes on what the
    // parser throws.
    const auto templates = std::async(std::launch::async, [&] { return GameDataLoading::ParseGameData(text); }).get();
    if (!templates) throw std::runtime_error("Can't read the design data");
    return templates;
}

// In one write, so that the lines of several jobs do not mix.
void PrintLine(const JsonValue& line) {
    fmt::print("{}\n", line.ToJson());
    // The further jobs leave through _exit, which does not flush stdio, so a line still in the
    // buffer would be lost.
    std::fflush(stdout);
}

JsonValue Describe(int id, std::uint32_t seed, const RunReport& report) {
    const RunOutcome& outcome = report.Outcome;

    JsonValue line = DescribeRun(id, seed, outcome);
    // Milliseconds to two decimals: 0.0123456 s becomes 1234.56, rounds to 1235 and is written as
    // 12.35.
    line.Set("cpu_ms", std::round(report.CpuSeconds * 1e5) / 100);
    if (!outcome.Fault.empty()) line.Set("fault", outcome.Fault);
    return line;
}

// What a level's designer tunes by.
JsonValue Summarise(int id, int runs, std::vector<int> winningMoves) {
    std::ranges::sort(winningMoves);

    JsonValue line;
    line.Set("id", id);
    line.Set("runs", runs);
    // Whole percent, rounded down: 2 wins in 3 runs give 66. The check on --runs keeps the divisor
    // above zero.
    line.Set("won_percent", 100 * std::ssize(winningMoves) / runs);
    // With an even count this is the upper of the two middle values: wins in 12, 15, 18 and 20
    // moves give 18. A level never won has no such field.
    if (!winningMoves.empty()) line.Set("median_moves_to_win", winningMoves[winningMoves.size() / 2]);
    return line;
}

// Turns an exception from reading or playing the level into a refused outcome, so that one
// malformed level does not end the whole share.
RunReport PlayOnce(const Match3LevelData& level, const RunOptions& options) {
    try {
        return PlayLevel(level.GetLevelStructure(), options);
    } catch (const std::exception& malformed) {
        return {{.Result = RunResult::refused, .Fault = malformed.what()}};
    }
}

// Plays every run whose number leaves `job` over; in a summary, every such level. Says whether all went well.
bool PlayShare(const Request& request, const Match3LevelsData& levels, const TemplatesData& templates, int job) {
    bool isSound = true;
    // Counts runs across all chosen levels, or levels in a summary. Each job walks the same levels
    // in the same order, so they agree on the numbers without talking: with 3 jobs, 2 levels and 2
    // runs each, job 0 plays runs 0 and 3, job 1 run 1 and job 2 run 2.
    int number = 0;

    for (const auto& [id, level] : levels.Levels) {
        if (id < request.Ids.first || id > request.Ids.second) continue;
        // A summary needs all runs of a level in one process, so whole levels are dealt out.
        // Levels outside Ids were skipped before they took a number.
        if (request.IsSummary && number++ % request.Jobs != job) continue;

        const LevelInfo info(id, request.IsEasy ? "easy" : "saga", level.Version);
        // Built anew for each level, so each starts from the seed asked for.
        RunOptions options{request.Seed, request.WithViews, M3Core::GetDifficiltyChance(templates, info),
                           request.IsReckless, request.Style};
        std::vector<int> winningMoves;

        // The seed advances in the loop header, so it also moves past runs left to other jobs.
        // With seed 5 a level's third run has seed 7, however many jobs there are.
        for (int run = 0; run < request.Runs; ++run, ++options.Seed) {
            if (!request.IsSummary && number++ % request.Jobs != job) continue;

            const RunReport report = PlayOnce(level, options);
            const RunResult result = report.Outcome.Result;
            if (result == RunResult::won) winningMoves.push_back(report.Outcome.Moves);
            // Losing is a sound result; any other end than won or lost makes the process exit with
            // failure.
            if (result != RunResult::won && result != RunResult::lost) isSound = false;
            // In a summary only the runs with a fault get a line of their own, ahead of the
            // level's line.
            if (!request.IsSummary || !report.Outcome.Fault.empty()) PrintLine(Describe(id, options.Seed, report));
        }
        if (request.IsSummary) PrintLine(Summarise(id, request.Runs, std::move(winningMoves)));
    }
    return isSound;
}

// A process has one board, so each further job is a process of its own.
bool PlayAll(const Request& request) {
    const std::shared_ptr<const Match3LevelsData> set = LoadLevels(request);
    if (!set) {
        // As the game takes such a file: none of its levels is played.
        JsonValue line;
        line.Set("file", request.File);
        line.Set("result", EnumName(RunResult::refused));
        line.Set("fault", "the set can't be read");
        PrintLine(line);
        return false;
    }
    const Match3LevelsData& levels = *set;
    // Both data sets are loaded before the fork, so the children inherit them and need not parse
    // them again.
    const std::shared_ptr<const TemplatesData> templates = LoadTemplates();

    // Starts at 1 because this process plays share 0 itself: 3 jobs mean two children.
    for (int job = 1; job < request.Jobs; ++job) {
        const pid_t child = fork();
        if (child < 0) throw std::runtime_error("Can't start another job");
        // The child must end here, or it would go on with the loop and fork jobs of its own. _exit
        // also keeps it from running the exit handlers inherited from the parent.
        if (child == 0) _exit(PlayShare(request, levels, *templates, job) ? EXIT_SUCCESS : EXIT_FAILURE);
    }

    bool isSound = PlayShare(request, levels, *templates, 0);
    // wait() gives -1 once no child is left, which ends the loop.
    for (int status = 0; wait(&status) > 0;) {
        if (WIFSIGNALED(status)) fmt::print(stderr, "A job died of signal {}\n", WTERMSIG(status));
        // The status is 0 only for a normal exit with EXIT_SUCCESS, so a failed share and a death
        // by signal both count.
        isSound &= status == 0;
    }
    return isSound;
}

int RunLevels(int argc, char** argv) {
    Request request;
    std::vector<int> ids;
    bool printsSource = false;

    CLI::App app("The bot plays levels");
    app.add_option("--file", request.File, "A level set, as XML or as .levels")->check(CLI::ExistingFile);
    app.add_flag("--easy", request.IsEasy, "The shipped easy levels in place of the main ones");
    app.add_option("--mixed", request.Mixed, "This many levels that mix the elements at random");
    app.add_flag("--source", printsSource, "Prints the mixed levels instead of playing them");
    app.add_option("--ids", ids, "A level, or a range such as 10-19")->delimiter('-')->expected(1, 2);
    app.add_option("--runs", request.Runs, "How often to play each level")->check(CLI::PositiveNumber);
    app.add_option("--seed", request.Seed, "The seed of each level's first run")->check(CLI::PositiveNumber);
    app.add_option("--jobs", request.Jobs, "How many runs at a time")->check(CLI::PositiveNumber);
    app.add_flag("--views", request.WithViews, "With views, twins and effects");
    app.add_flag("--reckless", request.IsReckless, "Also use tricks, and swap during cascades");
    std::string style = "best";
    app.add_option("--player", style, "best: the bot's own weighing; hint: the game's hint; random: any legal move")
        ->check(CLI::IsMember({"best", "hint", "random"}));
    app.add_flag("--summary", request.IsSummary, "A line for each level in place of one for each run");
    // Returns from this function on a bad argument, and on --help.
    CLI11_PARSE(app, argc, argv);

    // The IsMember check has let only the three listed names through.
    request.Style = *ParseEnum<BotStyle>(style);
    // A single id is both front and back, so 12 becomes the range 12 to 12.
    if (!ids.empty()) request.Ids = {ids.front(), ids.back()};
    if (printsSource) {
        fmt::print("{}", MixedLevelsSource(request.Mixed));
        return EXIT_SUCCESS;
    }
    return PlayAll(request) ? EXIT_SUCCESS : EXIT_FAILURE;
}

const Verb verb("levels", "a goal-seeking bot plays levels", RunLevels);

}  // namespace
}  // namespace Kavro::Match3

/*
 * Turns the command line into a verb's run, and the run into an exit status. Verb objects fill a
 * shared table as they are constructed; RunPlaytest strips the options common to all verbs, looks
 * the name up and runs it under a log listener. The listener's counters are shared, so a verb can
 * read them while it runs.
 */
#include "Verbs.h"

#include <fmt/format.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <vector>

#include "ServicesHost.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "playtest/SaveCheck.h"

namespace Kavro {
namespace {

struct Entry {
    std::string_view summary;
    int (*run)(int argc, char** argv);
};

// Made on first use, because Verb objects in other files may be constructed before this file's own
// statics.
std::map<std::string_view, Entry>& Verbs() {
    static std::map<std::string_view, Entry> verbs;
    return verbs;
}

std::atomic<int> errorLines = 0, impossibleLines = 0;
std::atomic<bool> errorLinesExpected = false;

constexpr std::string_view ImpossibleLines[] = {
    "Impossible value", "The ledger can't explain", "The restart lost", "The sync took", "The sync gave",
    "The purchase ",    "The store charged"};

}  // namespace

Verb::Verb(std::string_view name, std::string_view summary, int (*run)(int argc, char** argv)) {
    // The views are kept without a copy, so the texts must outlive the table, as literals do. A
    // repeated name replaces the earlier entry.
    Verbs()[name] = {summary, run};
}

int ErrorLineCount() {
    return errorLines;
}

int ImpossibleLineCount() {
    return impossibleLines;
}

void ExpectErrorLines() {
    errorLinesExpected = true;
}

int RunPlaytest(int argc, char** argv) {
    // Every verb's game finds its services alike: hosted here, at --services URL, or none with --offline. Hosted
    // here, they offer what --calendar PATH holds, or else the shipped calendar.
    std::vector<char*> arguments;
    // Shared options may stand anywhere: "playtest town --offline 3" reaches the lookup as
    // "playtest town 3".
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--offline")
            ServicesHost::UseNoServices();
        else if (argument == "--services" && i + 1 < argc)
            ServicesHost::UseRunningServices(argv[++i]);
        else if (argument == "--calendar" && i + 1 < argc)
            ServicesHost::UseCalendarFile(argv[++i]);
        else
            arguments.push_back(argv[i]);
    }
    argc = static_cast<int>(arguments.size());
    argv = arguments.data();

    const auto verb = Verbs().find(argc > 1 ? argv[1] : "");
    if (verb == Verbs().end()) {
        fmt::print(stderr, "Usage: playtest VERB [--offline | --services URL | --calendar PATH] [--help]\n");
        for (const auto& [name, entry] : Verbs()) fmt::print(stderr, "  {:<10}{}\n", name, entry.summary);
        return 2;
    }

    // Standard output is for the verb's results.
    Log::SetHandler(nullptr);
    const bool verbose = std::getenv("HARROWMIRE_TEST_LOG");
    const Log::Listener listener([verbose](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) {
            ++errorLines;
            impossibleLines += TellsOfImpossibleValue(line);
        }
        if (level == LogLevel::Error || verbose)
            fmt::print(stderr, "{}{}\n", level == LogLevel::Error ? "error: " : "", line);
    });

    // Failure until the verb returns, so a run cut short by an exception does not count as
    // success.
    int status = 1;
    Guarded([&] { status = verb->second.run(argc - 1, argv + 1); });
    ResetProcess();
    // Read after the reset, so errors logged during it count too. A status of 0 with 3 error lines
    // becomes 1, unless the verb expected them; a non-zero status passes unchanged.
    return status == 0 && errorLines > 0 && !errorLinesExpected ? 1 : status;
}

}  // namespace Kavro

/*
 * Runs scripts by splitting each line into words, looking the first up in a shared table and
 * passing the rest to the function found there. The table is filled by ScriptVerb constructors as
 * the program's statics are set up, so it must be complete before RunScript reads a line. The
 * "script" verb of the command line checks its file, starts the game and hands both to RunScript.
 * A failure in a verb travels up as an exception and ends the script there.
 */
#include "Script.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <map>

#include "GameDriver.h"
#include "PlatformOption.h"
#include "Verbs.h"
#include "core/utils/EnumUtils.h"
#include "core/utils/Strings.h"
#include "platform/window/Screen.h"

namespace Kavro {
namespace {

using Arguments = ScriptVerb::Arguments;
using CommonUtils::GetFloat;
using CommonUtils::GetInt;

struct Entry {
    // Counted without the verb itself.
    size_t minArguments;
    void (*run)(GameDriver&, Arguments);
};

std::map<std::string_view, Entry>& ScriptVerbs() {
    // Made at the first call, so a ScriptVerb in another source file can register before this
    // file's own statics exist. The keys only view their names, which must outlive the table, as
    // literals do.
    static std::map<std::string_view, Entry> verbs;
    return verbs;
}

// Scripts count pixels from the top left, as a screenshot does.
Vec2 PointAt(Arguments words) {
    // The game counts y upwards: on a screen 1920 high, "tap 100 300" lands at y 1620.
    return {GetFloat(words[0]), static_cast<float>(Screen::Height()) - GetFloat(words[1])};
}

// Building the array is what registers these verbs. One word after "tap" is an ID, more are a
// point.
const ScriptVerb verbs[] = {
    {"wait", 1, [](GameDriver& game, Arguments words) { game.Wait(GetFloat(words[0])); }},
    {"tap", 1,
     [](GameDriver& game, Arguments words) { words.size() == 1 ? game.Tap(words[0]) : game.Tap(PointAt(words)); }},
    {"drag", 4, [](GameDriver& game, Arguments words) { game.Drag(PointAt(words), PointAt(words.subspan(2))); }},
    {"key", 1, [](GameDriver& game, Arguments words) { game.PressKey(CommonUtils::GetEnumFromString<Key>(words[0])); }},
    {"type", 1,
     [](GameDriver& game, Arguments words) {
         game.Type(Strings::Join({words.begin(), words.end()}, " "));
     }},
    {"resize", 2, [](GameDriver& game, Arguments words) { game.Resize(GetInt(words[0]), GetInt(words[1])); }},
    {"skip", 1, [](GameDriver& game, Arguments words) { game.Skip(std::chrono::seconds(GetInt(words[0]))); }},
    {"windows", 0, [](GameDriver& game, Arguments) { fmt::print("{}", game.DescribeScreen()); }},
    // Prints "ID at X Y", or "ID nowhere" when it can't be tapped now.
    {"where", 1,
     [](GameDriver& game, Arguments words) {
         const auto point = game.WhereToTap(words[0]);
         if (!point) return fmt::print("{} nowhere\n", words[0]);
         fmt::print("{} at {:.0f} {:.0f}\n", words[0], point->x, point->y);
     }},
    {"shot", 1, [](GameDriver& game, Arguments words) { game.Shot(words[0]); }},
};

void RunLine(GameDriver& game, Arguments words) {
    const auto verb = ScriptVerbs().find(words[0]);
    if (verb == ScriptVerbs().end()) throw std::invalid_argument("there is no such verb");
    // `words` still holds the verb, hence <= and not <: "drag 1 2 3" is four words against a
    // minimum of 4, and is refused.
    if (words.size() <= verb->second.minArguments) throw std::invalid_argument("too few arguments");
    verb->second.run(game, words.subspan(1));
}

int RunScriptVerb(int argc, char** argv) {
    std::string file, dataFolder, platform;
    bool inTown = false;

    CLI::App app("Starts the game and follows a script.");
    app.add_option("file", file, "The script, or - for standard input")->required();
    app.add_option("--data-dir", dataFolder, "Where the game keeps its files; a temporary folder when left out");
    app.add_flag("--town", inTown, "Begin in the town, past the terms, the intro and the tutorials");
    AddPlatformOption(app, platform);
    CLI11_PARSE(app, argc, argv);
    Constants::SetCurrentPlatformType(platform);

    std::ifstream script(file);
    // Checked before the game starts, so a wrong path fails at once. For "-" the state of this
    // stream doesn't matter, as standard input is read instead.
    if (file != "-" && !script) throw std::runtime_error("Can't open " + file);

    GameDriver game = dataFolder.empty() ? GameDriver() : GameDriver(dataFolder);
    inTown ? game.Boot() : game.Launch();
    RunScript(game, file == "-" ? std::cin : script);
    return 0;
}

const Verb scriptVerb("script", "starts the game and follows a script", RunScriptVerb);

}  // namespace

ScriptVerb::ScriptVerb(std::string_view name, size_t minArguments, void (*run)(GameDriver&, Arguments)) {
    // A name registered twice keeps the later entry.
    ScriptVerbs()[name] = {minArguments, run};
}

void RunScript(GameDriver& game, std::istream& script) {
    std::string line;
    // Empty lines and remarks are counted too, so the number in an error matches the one an editor
    // shows.
    for (int number = 1; std::getline(script, line); ++number) {
        const std::vector<std::string> words = Strings::SplitNonEmpty(Strings::Trim(line), " ");
        if (words.empty() || words[0].starts_with('#')) continue;

        try {
            RunLine(game, words);
        } catch (const std::exception& error) {
            throw std::runtime_error(fmt::format("Line {} ({}): {}", number, line, error.what()));
        }
    }
}

}  // namespace Kavro

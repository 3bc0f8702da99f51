// playtest monkey
#include <fmt/format.h>

#include <CLI/CLI.hpp>

#include "platform/base/Log.h"
#include "playtest/GameDriver.h"
#include "playtest/Monkey.h"
#include "playtest/Verbs.h"

namespace Kavro {
namespace {

int RunMonkeyVerb(int argc, char** argv) {
    std::string dataFolder, shot;
    std::uint32_t seed = 1;
    double minutes = 30;

    CLI::App app("Plays at random, and fails on an error line or on input that stays dead.");
    app.add_option("--data-dir", dataFolder, "Where the game keeps its files; a temporary folder when left out");
    app.add_option("--seed", seed, "Decides all that the monkey does");
    app.add_option("--minutes", minutes, "Of game time");
    app.add_option("--shot", shot, "A PNG file for the last screen");
    CLI11_PARSE(app, argc, argv);

    GameDriver game = dataFolder.empty() ? GameDriver() : GameDriver(dataFolder);
    MonkeyTotals totals;
    // The totals live outside the lambda, and RunMonkey updates them as it plays, so the line
    // printed below still tells how far a failed run got.
    const bool survived = Guarded([&] { RunMonkey(game, seed, minutes, totals); });
    // Taken after the run whether or not it survived, so a failure leaves a picture of the screen
    // it ended on.
    if (!shot.empty()) game.Shot(shot);
    // Doubled braces are how fmt writes a single one, so this prints one JSON object on one line,
    // for a failed run too.
    fmt::print(R"({{"levels_started":{},"levels_won":{},"windows_opened":{},"purchases":{},"quests":{}}})"
               "\n",
               totals.LevelsStarted, totals.LevelsWon, totals.WindowsOpened, totals.Purchases, totals.QuestsDone);
    return survived ? 0 : 1;
}

const Verb monkeyVerb("monkey", "plays at random", RunMonkeyVerb);

}  // namespace
}  // namespace Kavro

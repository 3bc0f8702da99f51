/*
 * Runs the bot's campaign from the command line and ends with one JSON line of totals. While the
 * game is played, the campaign calls back through Watch and Tell, which print progress, take
 * pictures and, when asked, kill the process at a chosen moment. The totals and the live tally
 * belong to the run and fill as the play goes, so the JSON can be printed even when the play stops
 * early. A relay may stand between game and services to damage replies; such a run is then judged
 * by its exit code.
 */
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <optional>
#include <ranges>
#include <set>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/window/Screen.h"
#include "playtest/Campaign.h"
#include "playtest/CampaignDays.h"
#include "playtest/DamagingRelay.h"
#include "playtest/Doings.h"
#include "playtest/GameDriver.h"
#include "playtest/PlatformOption.h"
#include "playtest/ServicesHost.h"
#include "playtest/Verbs.h"

namespace Kavro {
namespace {

// The side panel counts as open even while it is folded.
std::string TopWindow(const GameDriver& game) {
    std::vector<std::string> windows = game.Windows();
    // Otherwise a folded panel at the end of the list would be named as the top window.
    if (!game.FindControl("SettingsUI/veil")) std::erase(windows, "SettingsUI");
    return windows.empty() ? "none" : windows.back();
}

// Takes a picture of each window the first time it is on top, and again after each new building.
class Photographer {
public:
    explicit Photographer(std::filesystem::path folder) : _folder(std::move(folder)) {}

    void Look(GameDriver& game, const CampaignTotals& totals) {
        constexpr float SettleSeconds = 1.2f;

        // The building count is part of the name, so each restored building makes every window new
        // again: "02-none" and "03-none" are two pictures.
        const auto subject = [&] { return fmt::format("{:02}-{}", totals.BuildingsRestored, TopWindow(game)); };
        const std::string name = subject();
        if (_taken.contains(name)) return;

        game.Wait(SettleSeconds);
        // A window that changed during the wait is not marked as taken, so a later look can still
        // picture it.
        if (subject() != name) return;

        // Inserted before the shot because the set's size numbers the file: the first picture of a
        // town without windows is "001-00-none.png".
        _taken.insert(name);
        game.Shot(_folder / fmt::format("{:03}-{}.png", _taken.size(), name));
    }

private:
    std::filesystem::path _folder;
    std::set<std::string> _taken;
};

int RunCampaign(int argc, char** argv) {
    std::string dataFolder, shotsFolder;
    CampaignOptions options;
    bool isLandscape = false;
    std::string platform;
    int days = 0;
    bool isSayingDoings = false;
    std::string deathAim;
    double damage = 0;
    std::uint64_t damageSeed = 1;

    CLI::App app("The bot plays the whole game on from a data folder, by pointer input alone.");
    app.add_option("--data-dir", dataFolder, "Where the game keeps its files")->required();
    app.add_option("--levels", options.Levels, "Stop after so many wins, and not after the end of the town");
    app.add_option("--seed", options.Seed, "Of the bot's whims");
    app.add_option("--shots", shotsFolder, "A folder for pictures of the way");
    app.add_flag("--landscape", isLandscape, "Turn the screen on its side");
    app.add_option("--days", days, "Come back every day for so many days, a few sittings a day");
    app.add_flag(
        "--say-doing", isSayingDoings,
        "Print a line \"doing: ...\" whenever what the game is busy with changes, for a run that may be killed");
    app.add_option("--die-during", deathAim,
                   "Kill the game the first time it is busy with this (a word of the doing lines), for a kill test");
    app.add_flag("--other-devices", options.HasOtherDevices,
                 "The player plays on other devices too, through the same services: a sync may take or give items");
    app.add_option("--damage", damage,
                   "Put a relay between the game and the services hosted here that damages this share (0 to 1) of "
                   "their replies")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--damage-seed", damageSeed, "Of which replies the relay damages, and how");
    AddPlatformOption(app, platform);
    // On bad arguments or a call for help this macro returns from the function with CLI11's own
    // code, and nothing below runs.
    CLI11_PARSE(app, argc, argv);
    // Set before the play starts, since PlayDays reads the platform once and puts it back before
    // each sitting.
    Constants::SetCurrentPlatformType(platform);

    if (isLandscape) Screen::Resize(Screen::Height(), Screen::Width());

    CampaignTotals totals;
    Photographer photographer(shotsFolder);
    int buildingsTold = 0;
    // Aimed at an approval, the player leaves its purchases pending, so that there are approvals to die during.
    options.DefersPurchases = deathAim == "approval";
    Doings doings(options.DefersPurchases);
    std::string doing;
    // Standard error is not buffered, so the last line before a kill is what the game was doing then.
    const auto say = [&](std::string now) {
        // Watch and Tell share this one memory of the last doing, so a line is printed only when
        // the text differs from the last one either of them gave.
        if (isSayingDoings && doing != now) fmt::print(stderr, "doing: {}\n", now);
        doing = now;
        std::istringstream words(now);
        // Whole words are compared, so the aim "approval" is not met by "approvals". SIGKILL
        // cannot be caught: no destructor or handler runs, and the data folder stays as it was at
        // that instant.
        if (!deathAim.empty() && std::ranges::count(std::views::istream<std::string>(words), deathAim) > 0)
            std::raise(SIGKILL);
    };
    options.Tell = [&](std::string_view where) { say(std::string(where)); };
    options.Watch = [&](GameDriver& game) {
        say(doings.Look(game));
        if (!shotsFolder.empty()) photographer.Look(game, totals);
        // The exchange stores the new count and returns the old one: going from 2 to 3 prints a
        // line, and the next look, 3 against 3, returns here.
        if (std::exchange(buildingsTold, totals.BuildingsRestored) == totals.BuildingsRestored) return;

        fmt::print("{} buildings after {} wins in {} levels\n", buildingsTold, totals.LevelsWon, totals.LevelsFinished);
        // A kill would lose whatever still waits in the buffer, so the line is pushed out at once.
        std::fflush(stdout);
    };
    LiveTally live;
    std::optional<DamagingRelay> relay;
    if (damage > 0) {
        ExpectErrorLines();
        relay.emplace(damage, damageSeed);
        // The relay learns the services' real address and gives its own in exchange. The callback
        // refers to the local relay, so it has to be taken away before the relay is gone.
        ServicesHost::PutInFront([&relay](const std::string& origin) {
            relay->PassTo(origin);
            return relay->Url();
        });
    }
    // Only the rise above this count is charged to the campaign.
    const int impossibleBefore = ImpossibleLineCount();
    const bool isOver = Guarded([&] {
        // By days, every sitting stops after WinsASitting wins whatever --levels said, and the
        // seed is only the base from which each sitting's own is made. With three sittings a day,
        // --days 5 plays 15 of them.
        if (days > 0)
            PlayDays(dataFolder, days, options, totals, live);
        else
            PlayCampaign(dataFolder, options, totals);
    });

    std::string damaged;
    if (relay) {
        ServicesHost::PutInFront({});
        for (const auto& [kind, count] : relay->Damaged())
            damaged += fmt::format("{}\"{}\":{}", damaged.empty() ? "" : ",", kind, count);
        // The inner list is read before the variable is overwritten with the whole "damage"
        // object. Without a relay it stays empty.
        damaged = fmt::format(R"(,"damage":{{"passed":{},"damaged":{{{}}},"impossible":{}}})", relay->Passed(), damaged,
                              ImpossibleLineCount() - impossibleBefore);
    }
    // The damage and live parts bring their own leading comma, so the JSON stays well formed when
    // either is left out.
    fmt::print(R"({{"levels_won":{},"levels_finished":{},"buildings_restored":{},"purchases":{},"errors":{}{}{}}})"
               "\n",
               totals.LevelsWon, totals.LevelsFinished, totals.BuildingsRestored, totals.Purchases, ErrorLineCount(),
               damaged, days > 0 ? ",\"live\":" + live.ToJson() : "");
    if (!relay) return 0;
    relay.reset();
    // Under damage the game's own refusals are error lines; what fails the run is a game that led nowhere or threw out
    // of the campaign, or a value that should never have been believed.
    if (!isOver) {
        // Asked before the impossible values, so a run with both troubles returns 3, not 4.
        fmt::print(stderr, "error: the damaged campaign did not come to its end\n");
        return 3;
    }
    if (ImpossibleLineCount() > impossibleBefore) {
        fmt::print(stderr, "error: the damaged campaign found {} impossible values or losses\n",
                   ImpossibleLineCount() - impossibleBefore);
        return 4;
    }
    return 0;
}

const Verb campaignVerb("campaign", "plays the whole game on from a data folder", RunCampaign);

}  // namespace
}  // namespace Kavro

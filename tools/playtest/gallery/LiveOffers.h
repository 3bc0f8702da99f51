// What the pictures of the offers that live in levels share: a player far enough on for the calendar to offer them,
// and the wait for the bundle and the offer. The other live features' pictures relaunch the game as these do.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "platform/window/Screen.h"
#include "playtest/GameDriver.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"

namespace Kavro::GalleryOffers {

// Quits and launches the game again at the screen's size, into the town: how a changed progress takes effect.
inline void Relaunch(GameDriver& game) {
    const Vec2 size = Screen::Size();
    game.Quit();
    game.Launch();
    game.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
    game.WaitForState("TownState");
}

// Other offers, the battle pass and the tournaments open their scenes and windows by themselves now and then: they
// are skipped and closed.
inline void ClearTheWay(GameDriver& game, const std::string& keep = "") {
    for (int i = 0; i < 6 && game.ClearTheWay({keep}); ++i) game.Wait(0.5f);
}

// The tournaments' own first windows, of whichever kind, the pass's, and the offers that open by themselves meanwhile:
// closed for some seconds, as they keep coming.
inline void CloseCompetitionWindows(GameDriver& game) {
    for (int second = 0; second < 8; ++second) {
        ClearTheWay(game);
        for (const char* window : {"TOInfoPopup", "TORewardUI", "TOMInfoPopup", "TOMRewardUI", "TOAAirshipChoosePopup",
                                   "BPGoldPassUI", "BPMainUI"}) {
            if (game.IsOpen(window) && game.FindControl(std::string(window) + "/closeButton"))
                game.Tap(std::string(window) + "/closeButton");
        }
        if (game.FindControl("SettingsUI/veil")) game.Tap("SettingsUI/veil");
        game.Wait(1);
    }
}

// A few seconds for the other offers to have their say.
inline void LetOthersPass(GameDriver& game) {
    for (int second = 0; second < 4; ++second) {
        ClearTheWay(game);
        game.Wait(1);
    }
}

// A restored building with its levels past the first ones, and the puzzles open; then the wait until the kind's bundle
// is in, and the offer spawned: on the next entry to the town for a kind that spawns
// only then (`spawnsOnEntry`), else in the town's once-a-second update.
template <class Manager>
auto WaitForOffer(GameDriver& game, const char* what, bool spawnsOnEntry) {
    PlayerProgress& progress = game.Session().PlayerProgress();
    PassTheFirstLevels(progress);
    progress.PuzzlesState.SetIsUnlocked(true);
    progress.SavePlayerProgress();
    Relaunch(game);

    const auto hasConfig = [&] {
        const auto& repositories = game.Session().Managers.Get<Manager>().Repositories();
        return std::ranges::any_of(repositories, [](const auto& repository) { return repository->HasConfig(); });
    };
    // The bundles come two at each load of the manifest, every ten minutes, by the priority of their kinds: on a day
    // when many offers run, a kind far down the order waits well over an hour.
    game.WaitUntil(hasConfig, what, 7200);
    if (spawnsOnEntry) Relaunch(game);
    // Other offers may open their scenes and windows meanwhile, and the offers update only in a town at rest.
    const auto& manager = game.Session().Managers.Get<Manager>();
    game.WaitClearing([&] { return !manager.AllModels().empty(); }, what, 60);
    return manager.AllModels().front();
}

// The side panel scrolls its icons, and those of these kinds come after the shop's offers: it scrolls down until the
// kind's icon is in view.
// Without an icon, down to the end of the panel.
inline void ScrollToIcons(GameDriver& game, const std::string& icon = "") {
    LetOthersPass(game);
    if (game.FindControl("SettingsUI/veil")) game.Tap("SettingsUI/veil");
    game.Wait(1);
    // Down to the end of the panel, then back up, until the icon is in view.
    bool down = true;
    for (int i = 0; i < 16 && !game.FindControl(icon); ++i) {
        if (down && !game.FindControl("TownMainUI/scrollDown")) down = false;
        if (!down && icon.empty()) break;
        const char* arrow = down ? "TownMainUI/scrollDown" : "TownMainUI/scrollUp";
        if (!game.FindControl(arrow)) break;
        game.Tap(arrow);
        game.Wait(0.5f);
    }
    ClearTheWay(game);
}

// The kind's window, opened by a tap on its icon, while the other offers' windows that keep coming are closed.
inline void OpenFromIcon(GameDriver& game, const std::string& icon, const std::string& window) {
    Rounds rounds(40);
    for (int i = 0; !game.IsOpen(window) && rounds.Next(); ++i) {
        ClearTheWay(game, window);
        if (i % 8 != 0) {
            game.Wait(0.5f);
            continue;
        }
        // Another feature's icon that came meanwhile may have scrolled this one out of view.
        if (!game.FindControl(icon)) ScrollToIcons(game, icon);
        if (game.FindControl(icon)) game.Tap(icon);
        game.Wait(0.5f);
    }
    game.WaitForWindow(window);
}

// A tap on a control of the window, once the other offers' windows that keep coming are out of its way.
inline void TapClearing(GameDriver& game, const std::string& control, const std::string& window) {
    for (Rounds rounds(20); !game.FindControl(control) && rounds.Next();) {
        ClearTheWay(game, window);
        game.Wait(0.5f);
    }
    game.Tap(control);
}

// Waits for the window while the other offers' windows that keep coming are closed.
inline void WaitForWindowClearing(GameDriver& game, const std::string& window) {
    for (Rounds rounds(60); !game.IsOpen(window) && rounds.Next();) {
        ClearTheWay(game, window);
        game.Wait(0.5f);
    }
    game.WaitForWindow(window);
}

// A level of the town from its briefing, past the other offers' windows.
inline void StartLevelClearing(GameDriver& game, int levelId) {
    LevelDriver::QueueBriefing(game, LevelDriver::AssignLevel(game, levelId));
    WaitForWindowClearing(game, "BriefingUI");
    game.WaitUntil([&] { return game.FindControl("BriefingUI/playButton"); }, "the briefing");
    game.Tap("BriefingUI/playButton");
    // A feature's scene at the level's start is skipped too.
    game.WaitClearing([&] { return LevelDriver::IsBoardReady(game); }, "the board", 30, {"Match3MainUI"});
    game.Wait(0.1f);
}

// A level of the town won at once, past the other offers' windows, up to the win window that `window` names.
inline void WinLevelClearing(GameDriver& game, int levelId, const std::string& window) {
    StartLevelClearing(game, levelId);
    LevelDriver::WinAtOnce(game);
    game.WaitForWindow(window);
}

// Taps an offer's icon on the side panel, wherever the panel's scrolling has put it.
inline void TapIcon(GameDriver& game, const std::string& icon) {
    LetOthersPass(game);
    if (game.FindControl("SettingsUI/veil")) game.Tap("SettingsUI/veil");
    game.Wait(1);
    for (const char* scroll : {"TownMainUI/scrollDown", "TownMainUI/scrollUp"}) {
        for (int i = 0; i < 8 && !game.FindControl(icon) && game.FindControl(scroll); ++i) {
            game.Tap(scroll);
            game.Wait(0.5f);
        }
    }
    game.Tap(icon);
}

}  // namespace Kavro::GalleryOffers

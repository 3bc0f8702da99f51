// What the pictures of the offers that live in levels share: a player far enough on for the calendar to offer them,
// and the wait for the bundle and the offer.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "platform/window/Screen.h"
#include "playtest/GameDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"

namespace Kavro::GalleryOffers {

inline void Relaunch(GameDriver& game) {
    const Vec2 size = Screen::Size();
    game.Quit();
    game.Launch();
    game.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
    game.WaitForState("TownState");
}

// Other features open their scenes and windows by themselves now and then: they are skipped and closed.
inline void ClearTheWay(GameDriver& game) {
    for (int i = 0; i < 6 && game.ClearTheWay(); ++i) game.Wait(0.5f);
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
    BuildingState& building = progress.Buildings.States.front();
    building.State = BuildingsEnchantState::Disenchanted;
    building.LevelNumber = 12;
    progress.PuzzlesState.SetIsUnlocked(true);
    progress.SavePlayerProgress();
    Relaunch(game);

    const auto hasConfig = [&] {
        const auto& repositories = game.Session().Managers.Get<Manager>().Repositories();
        return std::ranges::any_of(repositories, [](const auto& repository) { return repository->HasConfig(); });
    };
    game.WaitUntil(hasConfig, what, 1900);
    if (spawnsOnEntry) Relaunch(game);
    // Other offers may open their scenes and windows meanwhile, and the offers update only in a town at rest.
    const auto& manager = game.Session().Managers.Get<Manager>();
    game.WaitClearing([&] { return !manager.AllModels().empty(); }, what, 60);
    return manager.AllModels().front();
}

// The side panel scrolls its icons, and those of these kinds come after the shop's offers.
inline void ScrollToIcons(GameDriver& game) {
    LetOthersPass(game);
    if (game.FindControl("SettingsUI/veil")) game.Tap("SettingsUI/veil");
    game.Wait(1);
    for (int i = 0; i < 6 && game.FindControl("TownMainUI/scrollDown"); ++i) {
        game.Tap("TownMainUI/scrollDown");
        game.Wait(0.5f);
    }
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

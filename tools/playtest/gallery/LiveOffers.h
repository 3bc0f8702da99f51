// What the pictures of the offers that live in levels share: a player far enough on for the calendar to offer them,
// and the wait for the bundle and the offer.
#pragma once

#include <algorithm>
#include <chrono>
#include <memory>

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

// A restored building with its levels past the first ones, and the puzzles open; then, day by day, until the calendar
// offers the kind and its bundle is in, and the offer spawned on the next entry to the town.
template <class Manager>
auto WaitForOffer(GameDriver& game, const char* what) {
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
    for (int day = 0; day < 10 && !hasConfig(); ++day) {
        game.Wait(30);
        if (!hasConfig()) game.Skip(std::chrono::hours(24));
    }
    game.WaitUntil(hasConfig, what, 600);
    Relaunch(game);
    // Other offers may open their scenes and windows meanwhile, and the offers update only in a town at rest.
    const auto& manager = game.Session().Managers.Get<Manager>();
    for (int second = 0; second < 60 && manager.AllModels().empty(); ++second) {
        if (game.IsOpen("CutsceneUI") && game.FindControl("skipButton")) game.Tap("skipButton");
        for (const std::string& window : game.Windows()) {
            if (window.ends_with("OfferUI") && game.FindControl(window + "/closeButton"))
                game.Tap(window + "/closeButton");
        }
        game.Wait(1);
    }
    game.WaitUntil([&] { return !manager.AllModels().empty(); }, what, 1);
    return manager.AllModels().front();
}

// The side panel scrolls its icons, and those of these kinds come after the shop's offers.
inline void ScrollToIcons(GameDriver& game) {
    game.Wait(1);
    if (game.FindControl("SettingsUI/veil")) game.Tap("SettingsUI/veil");
    game.Wait(1);
    for (int i = 0; i < 6 && game.FindControl("TownMainUI/scrollDown"); ++i) {
        game.Tap("TownMainUI/scrollDown");
        game.Wait(0.5f);
    }
}

}  // namespace Kavro::GalleryOffers

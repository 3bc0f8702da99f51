// The wait for a special event of the calendar, shared by the pictures of the events and by the tests that meet one.
#pragma once

#include <chrono>
#include <memory>
#include <string_view>

#include "events/SEManager.h"
#include "events/SEModel.h"
#include "gamedata/levels/LevelInfo.h"
#include "playtest/GameDriver.h"
#include "playtest/TownDriver.h"
#include "playtest/gallery/LiveOffers.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"

namespace Kavro::GalleryOffers {

// The calendar brings the events to a player past the first levels; the first event of the kind, once it runs.
template <class Model = SEModel>
std::shared_ptr<Model> WaitForEvent(GameDriver& game, const char* what = "a special event",
                                    std::string_view bundle = "se_harvest") {
    PlayerProgress& progress = game.Session().PlayerProgress();
    PassTheFirstLevels(progress);
    progress.SavePlayerProgress();
    // The orchard's keys come from the second building's levels, so it comes only once that building is restored; the
    // start-up would take back a restoration that no quest made, so it is made after each launch.
    const auto restoreSecond = [&game, bundle] {
        if (bundle != "se_orchard") return;
        if (BuildingState* second = game.Session().PlayerProgress().Buildings.FindBuildingState("2")) {
            second->State = BuildingsEnchantState::Disenchanted;
            if (!second->Match3LevelInfo())
                second->SetMatch3LevelInfoSilently(std::make_shared<LevelInfo>(13, "saga", 0));
        }
    };
    Relaunch(game);
    restoreSecond();
    // Each launch brings a manager of its own.
    const auto find = [&]() -> std::shared_ptr<Model> {
        for (const auto& model : game.Session().Managers.Get<SEManager>().AllModels()) {
            auto typed = std::dynamic_pointer_cast<Model>(model);
            if (typed && (bundle.empty() || typed->BundleId() == bundle)) return typed;
        }
        return nullptr;
    };
    // The events of other weeks come in their own time; each runs for five days at least.
    for (int step = 0; step < 10 && !find(); ++step) {
        // The offers update in a town at rest, so what the other features open meanwhile is closed.
        for (int i = 0; i < 120 && !find(); ++i) {
            game.ClearTheWay();
            game.Wait(1);
        }
        if (find()) break;
        game.Skip(std::chrono::hours(72));
        Relaunch(game);
        restoreSecond();
    }
    game.WaitClearing([&] { return find() != nullptr; }, what, 600);
    game.Wait(1);
    if (game.FindControl("SettingsUI/veil")) game.Tap("SettingsUI/veil");
    game.Wait(1);
    return find();
}

// The ferry's map as the win of its first crossing returns to it, which is when its tutorial comes: once its first
// window is open.
std::shared_ptr<SEModel> ReturnFromTheFirstCrossing(GameDriver& game);

}  // namespace Kavro::GalleryOffers

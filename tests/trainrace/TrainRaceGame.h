// The whole-game tests' way to a train race: a new player past the first levels, who has seen the races' welcome,
// waits for the calendar's first race.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "playtest/GameDriver.h"
#include "playtest/TownDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/train/TROManager.h"

namespace Kavro {

// `prepare` changes the new player's progress further before the game starts.
inline std::shared_ptr<TROModel> BootUntilTheFirstTrainRace(GameDriver& game,
                                                            const std::function<void(PlayerProgress&)>& prepare = {}) {
    game.Boot({.Prepare = [prepare](GameSession& session) {
        PlayerProgress& progress = session.PlayerProgress();
        PassTheFirstLevels(progress);
        progress.OffersState.TROWelcomeSceneSeen = true;
        if (prepare) prepare(progress);
    }});
    const auto& manager = game.Session().Managers.Get<TROManager>();
    // The calendar's first race starts a few days into the game, and its bundle comes last among the live content's.
    if (manager.AllModels().empty()) game.Skip(std::chrono::hours(24 * 4));
    game.WaitClearing([&] { return !manager.AllModels().empty(); }, "a train race", 5000);
    return manager.AllModels().front();
}

}  // namespace Kavro

// The train race in the campaign: the player opens the race from its icon after levels that brought tickets, watches
// the train on its map, picks a prize at every station, and goes back to play. Counted: races joined and finished,
// stations reached (each one's chest is paid as the map passes it), laps completed, and rewards: the stations' and the
// consolations; and the tickets that event levels and the saga's brought.
#include <fmt/format.h>

#include <map>
#include <set>

#include "playtest/GameDriver.h"
#include "playtest/live/LevelShares.h"
#include "playtest/live/LivePlays.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/train/TROManager.h"
#include "tournaments/train/TROWindows.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

class TrainRacePlay final : public LivePlay {
public:
    std::string Name() const override { return "train_offer"; }

    bool AnswerWindow(BotHands& hands, const std::string& window) override {
        if (window == "TROMainUI") return AnswerMap(hands);
        if (window == "TROStationRewardUI") {
            // Prizes more often than tickets.
            if (hands.OneIn(3) && hands.TryTap("variant2/variantButton")) return true;
            return hands.TryTap("variant1/variantButton");
        }
        if (window == "TROFinalStationRewardUI") return hands.TryTap("TROFinalStationRewardUI/veil");
        if (window == "TRONextIterationUI") return hands.TryTap("TRONextIterationUI/goButton");
        if (window == "TROConsolationRewardUI") {
            // The reward is paid as the window opens; each race's window counts once. A window is told by its race,
            // not by its address, where a later race's may come to lie.
            if (auto* shown = UiManager::GetUI<TROConsolationRewardUI>()) _consolations.insert(shown->OfferId());
            return hands.TryTap("TROConsolationRewardUI/veil");
        }
        if (window == "TROCountLevelUI") return hands.TryTap("TROCountLevelUI/veil");
        if (window == "TROInfoUI" || window == "TROLeaderboardUI") return hands.TryTap(window + "/closeButton");
        return false;
    }

    // After levels that brought tickets, and now and then otherwise, the player looks at the race.
    bool PlayTown(BotHands& hands) override {
        const auto model = Race(hands.Game());
        // In the results period the race is no longer entered; its consolation comes by itself.
        if (!model || model->IsResultsPeriod()) return false;
        const TROStateData& race = model->Race();
        const bool news = race.Score != race.LastScoreSeenOnMap || race.RewardPendingForStation != -1;
        if (!news && !hands.OneIn(12)) return false;
        return hands.TryTap("troIcon/button");
    }

    void Look(GameDriver& game) override {
        if (!game.Session().HasPlayerProgress()) return;
        const auto* manager = game.Session().Managers.TryGet<TROManager>();
        LevelShares::Values tickets;
        for (const auto& race : game.Session().PlayerProgress().OffersState.GetOffersByType<TROStateData>()) {
            tickets[race->Id] = race->Score;
            if (race->InitRewardTaken) _joined.insert(race->Id);
            if (race->IsFinished()) _finished.insert(race->Id);
            Seen& seen = _seen[race->Id];
            seen.Laps = std::max(seen.Laps, race->Iteration);
            seen.Tickets = std::max(seen.Tickets, race->Score);
            const auto repository = manager ? manager->GetRepository(race->Id, true) : nullptr;
            if (!repository) continue;
            // Every station whose total the map has passed was reached, and paid.
            const TROConfig& config = *repository->Config();
            int reached = 0;
            for (int lap = 0; lap <= race->Iteration; ++lap) {
                for (int s = 0; s < TROHelper::GetStationsCount(config, lap); ++s) {
                    if (TROHelper::GetTicketsNeededForStation(config, lap, s) <= race->LastScoreSeenOnMap) ++reached;
                }
            }
            seen.Stations = std::max(seen.Stations, reached);
        }
        _tickets.Look(tickets);
    }

    std::string ToJson() const override {
        int stations = 0, laps = 0, tickets = 0;
        for (const auto& [id, seen] : _seen) {
            stations += seen.Stations;
            laps += seen.Laps;
            tickets += seen.Tickets;
        }
        return fmt::format(R"({{"joined":{},"finished":{},"stations_reached":{},"laps":{},"tickets":{},"rewards":{},)"
                           R"("consolations":{},"tickets_by_level":{}}})",
                           _joined.size(), _finished.size(), stations, laps, tickets, stations + _consolations.size(),
                           _consolations.size(), _tickets.ToJson());
    }

private:
    struct Seen {
        int Stations = 0, Laps = 0, Tickets = 0;
    };

    static std::shared_ptr<TROModel> Race(GameDriver& game) {
        const auto* manager = game.Session().Managers.TryGet<TROManager>();
        return manager ? manager->FirstModel() : nullptr;
    }

    // While the train drives the window takes no input; once it stands, the player goes back to play.
    bool AnswerMap(BotHands& hands) {
        const auto* main = UiManager::GetUI<TROMainUI>();
        if (!main || !main->IsInteractive()) return false;
        // The race on the map: after the clock went back, another one may run beside it.
        const auto* manager = hands.Game().Session().Managers.TryGet<TROManager>();
        const auto model = manager ? manager->GetModel(main->OfferId()) : nullptr;
        if (model && model->Race().Score != model->Race().LastScoreSeenOnMap) return false;
        if (hands.OneIn(8) && hands.TryTap("TROMainUI/leaderboardButton")) return true;
        if (hands.TryTap("panelVert/playButton") || hands.TryTap("panelHor/playButton")) return true;
        return hands.TryTap("TROMainUI/closeButton");
    }

    std::set<std::string> _joined, _finished;
    std::map<std::string, Seen> _seen;
    // The races whose consolation window was seen.
    std::set<std::string> _consolations;
    LevelShares _tickets;
};

}  // namespace

std::unique_ptr<LivePlay> PlayTrainRace() {
    return std::make_unique<TrainRacePlay>();
}

}  // namespace Kavro

// The colour, bonus and medal tournaments and the airship race: the player joins when the entry score is in, watches
// the board now and then, and takes the chest of the final place; each kind counts how its tournaments went and where
// they left the player, and how much of its score (colours, bonuses, medals or airships) event levels and the saga's
// brought.
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "playtest/GameDriver.h"
#include "playtest/live/LevelShares.h"
#include "playtest/live/LivePlays.h"
#include "playtest/live/StatesOfType.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/TOHelper.h"
#include "tournaments/TOStateDataBase.h"
#include "tournaments/TOWindows.h"
#include "tournaments/airships/TOAWindows.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

class TournamentPlay final : public LivePlay {
public:
    explicit TournamentPlay(std::string type) : _type(type), _states(std::move(type)) {}

    std::string Name() const override { return _type; }

    bool AnswerWindow(BotHands& hands, const std::string& window) override {
        const std::string kind = Medals() ? "TOM" : Airships() ? "TOA" : "TO";
        // The race is joined with an airship, any one of them.
        if (Airships() && window == "TOAAirshipChoosePopup") {
            const auto* choice = UiManager::GetUI<TOAAirshipChoosePopup>();
            if (!choice || choice->Items().empty()) return true;
            const auto& items = choice->Items();
            const auto* pick = &items.front();
            for (const auto& item : items) {
                if (hands.OneIn(3)) {
                    pick = &item;
                    break;
                }
            }
            if (*pick) hands.TryTap(window + "/" + (*pick)->GetNode().Id() + "/button");
            return hands.TryTap(window + "/chooseButton") || true;
        }
        if (Airships() && (window == "TOAPersonalRewardUI" || window == "TOAInitialInfoPopup"))
            return hands.TryTap(window + "/veil") || true;
        // The board replays what changed since the last look; in the results its end leads on to the chest.
        if (window == kind + "LeaderboardPopup") {
            const auto* board = UiManager::GetUI<TOLeaderboardPopup>();
            // An airship race flies its airships for up to six seconds first; a board that the services can't give
            // is waited for a while longer, and then left.
            if (_boardTurns++ < (board && !board->IsBuilt() ? 40 : 12)) return true;
            _boardTurns = 0;
            return hands.TryTap(window + "/closeButton");
        }
        // The chest opens by itself, and takes a tap once it has.
        if (window == kind + "RewardUI" || window == "TOMScoreRewardUI") return hands.TryTap(window + "/veil") || true;
        if (window == kind + "LeagueChangePopup" || window == kind + "LeagueChampionPopup")
            return hands.TryTap(window + "/veil") || true;
        // The medal tournament's first page leads to the next level; its rules are read and closed.
        if ((Medals() && (window == "TOMInfoPopup" || window == "TOMHelpUI")) ||
            (Airships() && window == "TOAInfoPopup"))
            return hands.TryTap(window + "/closeButton") || true;
        return false;
    }

    bool PlayTown(BotHands& hands) override {
        return hands.OneIn(14) && hands.TryTap(Medals()     ? "tomIcon/button"
                                               : Airships() ? "toaIcon/button"
                                                            : "toIcon/button");
    }

    void Look(GameDriver& game) override {
        if (!game.Session().HasPlayerProgress()) return;
        const PlayerProgress& progress = game.Session().PlayerProgress();
        LevelShares::Values scores;
        for (const auto& offer : _states.In(progress.OffersState)) {
            const auto* state = dynamic_cast<const TOStateDataBase*>(offer.get());
            if (!state) continue;
            scores[state->Id] = state->Score;
            _spawned.insert(state->Id);
            if (state->InitRewardTaken) _joined.insert(state->Id);
            if (state->IsActive() && state->InitRewardTaken && state->Place > 0) {
                auto& places = _placesSeen[state->Id];
                if (places.empty() || places.back() != state->Place) places.push_back(state->Place);
            }
            if (state->FinishReason == OfferFinishReason::Expired) _expired.insert(state->Id);
            if (state->FinishRewardTaken && _finished.insert(state->Id).second) {
                const int league = League(progress);
                const int change = _league ? league - *_league : 0;
                ++_leagueChanges[change > 0 ? "promotions" : change < 0 ? "demotions" : "stays"];
                ++_rewards[TOHelper::GetPlaceString(state->Place)];
                if (state->Place > 0) _bestPlace = _bestPlace ? std::min(*_bestPlace, state->Place) : state->Place;
            }
        }
        _league = League(progress);
        _scores.Look(scores);
    }

    std::string ToJson() const override {
        int moves = 0;
        for (const auto& [id, places] : _placesSeen) moves += static_cast<int>(places.size()) - 1;
        std::string rewards;
        for (const auto& [kind, count] : _rewards)
            rewards += fmt::format("{}\"{}\":{}", rewards.empty() ? "" : ",", kind, count);
        const auto count = [this](const char* key) {
            const auto found = _leagueChanges.find(key);
            return found == _leagueChanges.end() ? 0 : found->second;
        };
        return fmt::format(
            "{{\"spawned\":{},\"joined\":{},\"finished\":{},\"expired\":{},\"best_place\":{},\"board_moves\":{},"
            "\"promotions\":{},\"stays\":{},\"demotions\":{},\"rewards\":{{{}}},\"score_by_level\":{}}}",
            _spawned.size(), _joined.size(), _finished.size(), _expired.size(), _bestPlace.value_or(-1), moves,
            count("promotions"), count("stays"), count("demotions"), rewards, _scores.ToJson());
    }

private:
    bool Medals() const { return _type == "tournament_offer_medals"; }
    bool Airships() const { return _type == "tournament_offer_airships"; }
    // Each kind keeps a league of its own.
    int League(const PlayerProgress& progress) const {
        return Medals() ? progress.LeagueMedals : Airships() ? progress.LeagueAirships : progress.League;
    }

    std::string _type;
    StatesOfType _states;
    std::set<std::string> _spawned, _joined, _finished, _expired;
    std::map<std::string, std::vector<int>> _placesSeen;
    std::map<std::string, int> _leagueChanges, _rewards;
    std::optional<int> _bestPlace, _league;
    int _boardTurns = 0;
    LevelShares _scores;
};

}  // namespace

std::unique_ptr<LivePlay> PlayTournaments(std::string manifestType) {
    return std::make_unique<TournamentPlay>(std::move(manifestType));
}

}  // namespace Kavro

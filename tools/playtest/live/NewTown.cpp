// The second town: the player sails when the ferry is ready, waits at the ferry while the town downloads, and now and
// then sails home for a short visit. Counted are the trips each way and the houses restored over there.
#include <fmt/format.h>

#include <algorithm>

#include "playtest/TownDriver.h"
#include "playtest/live/LivePlays.h"
#include "progress/PlayerProgress.h"
#include "progress/town/BuildingsHelper.h"
#include "session/GameSession.h"
#include "town/screen/TownHelper.h"

namespace Kavro {
namespace {

constexpr char Town[] = "NTVoredezedav";
constexpr char WayHome[] = "town_gate_in";

class NewTownPlay final : public LivePlay {
public:
    std::string Name() const override { return "new_town"; }

    bool AnswerWindow(BotHands& hands, const std::string& window) override {
        if (window == "NewTownUI") return hands.TryTap("NewTownUI/okButton");
        if (window != "NewTownLoadingUI") return false;
        // The button is there once the town has arrived; until then the player looks at the bar for a while.
        if (hands.TryTap("NewTownLoadingUI/okButton")) return true;
        ++_waits;
        return hands.OneIn(8) && hands.TryTap("NewTownLoadingUI/closeButton");
    }

    bool PlayTown(BotHands& hands) override {
        const GameSession& session = hands.Game().Session();
        const PlayerProgress& progress = session.PlayerProgress();
        if (BuildingsHelper::GetActiveTown(progress) != Town) {
            // Once the first town is restored the player makes for the ferry, straight away the first time that the
            // town over there has come, and a visit home is short, while houses over there still wait under the frost.
            const bool waiting =
                TownHelper::IsTownCompleted(session.GameData, progress) &&
                !BuildingsHelper::GetBuildingsOfState(progress, BuildingsEnchantState::Enchanted).empty();
            const bool firstTrip =
                std::ranges::count(progress.TownsState.Seen, Town) == 0 && TownHelper::IsTownLoaded(session, Town);
            return waiting && (firstTrip || hands.OneIn(2)) && hands.TryTap("questButton");
        }
        if (!hands.OneIn(150)) return false;
        TapBuilding(hands.Game(), WayHome);
        return true;
    }

    void Look(GameDriver& game) override {
        if (!game.Session().HasPlayerProgress()) return;
        const PlayerProgress& progress = game.Session().PlayerProgress();
        const std::string town = BuildingsHelper::GetActiveTown(progress);
        if (_town && *_town != town) ++(town == Town ? _out : _home);
        _town = town;

        int restored = 0;
        for (const BuildingTemplate& building : game.Session().GameData.Templates().GetAllBuildingsTemplates()) {
            // Its first house stands restored on arrival.
            if (building.Town == Town && building.QuestsToDisenchant.size() > 0 &&
                progress.Buildings.GetEnchantState(building.Id) == BuildingsEnchantState::Disenchanted)
                ++restored;
        }
        _restored = std::max(_restored, restored);
    }

    std::string ToJson() const override {
        return fmt::format(R"({{"trips_out":{},"trips_home":{},"waits_for_download":{},"restored_there":{}}})", _out,
                           _home, _waits, _restored);
    }

private:
    std::optional<std::string> _town;
    int _out = 0, _home = 0, _waits = 0, _restored = 0;
};

}  // namespace

std::unique_ptr<LivePlay> PlayNewTown() {
    return std::make_unique<NewTownPlay>();
}

}  // namespace Kavro

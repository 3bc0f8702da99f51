// The second town: the player sails when the ferry is ready, waits at the ferry while the town downloads, sails home
// for a short visit once half of the houses over there stand restored, and now and then on a whim. Counted are the
// trips each way and the houses restored over there.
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

struct Houses {
    int Restored = 0, All = 0;
};

// The houses of the second town; its first house stands restored on arrival and is not counted.
Houses HousesThere(const GameSession& session) {
    const PlayerProgress& progress = session.PlayerProgress();
    Houses houses;
    for (const BuildingTemplate& building : session.GameData.Templates().GetAllBuildingsTemplates()) {
        if (building.Town != Town || building.QuestsToDisenchant.empty()) continue;
        ++houses.All;
        if (progress.Buildings.GetEnchantState(building.Id) == BuildingsEnchantState::Disenchanted) ++houses.Restored;
    }
    return houses;
}

// Half of the houses over there stand restored, and some still wait.
bool IsHalfway(const GameSession& session) {
    const Houses houses = HousesThere(session);
    return houses.Restored * 2 >= houses.All && houses.Restored < houses.All;
}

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
            const bool isHalfway = IsHalfway(session);
            if (isHalfway) _hasBeenHomeHalfway = true;
            return waiting && (firstTrip || isHalfway || hands.OneIn(2)) && hands.TryTap("questButton");
        }
        if (!IsErrandDue(hands.Game()) && !hands.OneIn(150)) return false;
        TapBuilding(hands.Game(), WayHome);
        return true;
    }

    // The whim alone comes seldom in a town whose houses take only a few wins each: a player halfway through looks
    // in at home once before finishing over there, and the look-in is short.
    bool IsErrandDue(const GameDriver& game) const override {
        const GameSession& session = game.Session();
        if (!session.HasPlayerProgress() || !IsHalfway(session)) return false;
        const bool isThere = BuildingsHelper::GetActiveTown(session.PlayerProgress()) == Town;
        return isThere ? !_hasBeenHomeHalfway : TownHelper::IsTownLoaded(session, Town);
    }

    void Look(GameDriver& game) override {
        if (!game.Session().HasPlayerProgress()) return;
        const PlayerProgress& progress = game.Session().PlayerProgress();
        const std::string town = BuildingsHelper::GetActiveTown(progress);
        if (_town && *_town != town) ++(town == Town ? _out : _home);
        _town = town;
        if (town != Town && IsHalfway(game.Session())) _hasBeenHomeHalfway = true;

        _restored = std::max(_restored, HousesThere(game.Session()).Restored);
    }

    std::string ToJson() const override {
        return fmt::format(R"({{"trips_out":{},"trips_home":{},"waits_for_download":{},"restored_there":{}}})", _out,
                           _home, _waits, _restored);
    }

private:
    std::optional<std::string> _town;
    bool _hasBeenHomeHalfway = false;
    int _out = 0, _home = 0, _waits = 0, _restored = 0;
};

}  // namespace

std::unique_ptr<LivePlay> PlayNewTown() {
    return std::make_unique<NewTownPlay>();
}

}  // namespace Kavro

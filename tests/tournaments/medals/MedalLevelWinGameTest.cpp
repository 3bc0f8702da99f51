// Two medal tournaments at once in the whole game: a won level lets each forget its starts of that level, in the order
// of the tournaments, until the first one that plays for no medal.
#include "app/GameTest.h"
#include "platform/storage/Files.h"
#include "playtest/LevelDriver.h"
#include "playtest/ServicesHost.h"
#include "playtest/TownDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/medals/TOMManager.h"

namespace Kavro {
namespace {

// Only two medal tournaments in the calendar, both running from before the game's clock begins, on the shipped bundle.
class TwoMedalMeets {
protected:
    TwoMedalMeets() {
        const auto calendar = Files::DataFolder() / "calendars" / "two_medal_meets.json";
        std::filesystem::create_directories(calendar.parent_path());
        std::string entries;
        for (const char* id : {"tom_first", "tom_second"}) {
            entries += std::string(entries.empty() ? "" : ",") + R"({"type": "tournament_offer_medals", "id": ")" + id +
                       R"(", "bundle": "tom_medal_meet", "version": 2, "distribution": "fixed", "active": true,
                "schedule": {"first_start": "2026-01-01T00:00:00Z", "duration": "3650d"}})";
        }
        Files::WriteAtomic(calendar, R"({"entries": [)" + entries + "]}");
        ServicesHost::UseCalendarFile(calendar);
    }
    ~TwoMedalMeets() { ServicesHost::UseCalendarFile({}); }
};

class MedalLevelWin : private TwoMedalMeets, public GameTest {};

TEST_F(MedalLevelWin, TheWalkEndsAtTheFirstTournamentThatPlaysForNoMedal) {
    game.Boot({.Prepare = [](GameSession& session) {
        PlayerProgress& progress = session.PlayerProgress();
        PassTheFirstLevels(progress);
        progress.OffersState.TOMWelcomeSceneSeen = true;
    }});
    const auto& manager = game.Session().Managers.Get<TOMManager>();
    game.WaitClearing([&] { return manager.AllModels().size() == 2; }, "two medal meets", 1900);
    for (int i = 0; i < 8; ++i) {
        game.ClearTheWay();
        game.Wait(0.5f);
    }
    const auto first = manager.AllModels()[0];
    const auto second = manager.AllModels()[1];
    // The first has not been looked at, so nothing is at stake in it; the second plays for gold.
    first->State->WindowWasOpened = false;
    second->State->WindowWasOpened = true;

    LevelDriver::OpenBriefing(game, LevelDriver::AssignLevel(game, 30));
    game.Tap("playButton");
    game.WaitClearing([&] { return LevelDriver::IsBoardReady(game); }, "the board");
    EXPECT_EQ(first->CurrentTOMedalType(), TournamentMedalTypes::None);
    ASSERT_EQ(second->CurrentTOMedalType(), TournamentMedalTypes::GoldMedal);
    ASSERT_EQ(second->TypedState().LevelsAttempts.size(), 1u);

    const int finished = game.Session().PlayerProgress().Match3Levels.FinishLevelsCount;
    LevelDriver::WinAtOnce(game);
    game.WaitClearing([&] { return game.Session().PlayerProgress().Match3Levels.FinishLevelsCount > finished; },
                      "the level's result");
    // Behind a tournament that plays for no medal, the next one keeps its count: its next start plays for silver.
    EXPECT_EQ(second->TypedState().LevelsAttempts.size(), 1u);
}

}  // namespace
}  // namespace Kavro

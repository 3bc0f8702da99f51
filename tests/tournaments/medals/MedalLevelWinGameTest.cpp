// Two medal tournaments at once in the whole game: a won level lets each forget its starts of that level, in the order
// of the tournaments, until the first one that plays for no medal; and a level that a special event rolled back was
// won before, and plays for nothing.
#include "app/GameTest.h"
#include "core/time/TimeHelper.h"
#include "events/SEState.h"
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

// The game's own rule of what a roll-back event's player has won before, as the running game plugs it in.
TEST_F(MedalLevelWin, AfterARollBackTheBestLevelWonBeforeEarnsNoSecondMedal) {
    game.Boot({.Prepare = [](GameSession& session) {
        PlayerProgress& progress = session.PlayerProgress();
        PassTheFirstLevels(progress);
        progress.OffersState.TOMWelcomeSceneSeen = true;
    }});
    const auto& manager = game.Session().Managers.Get<TOMManager>();
    game.WaitClearing([&] { return manager.AllModels().size() == 2; }, "two medal meets", 1900);
    const auto tournament = manager.AllModels()[1];
    tournament->State->WindowWasOpened = true;

    // The event's player won up to its level 4, and the event rolled back to its first.
    auto event = std::make_shared<SEStateRollBack>("se_ferry", ManifestEntry());
    event->LevelsComplete = 4;
    event->UpdateMaxLevelsComplete();
    event->LevelsComplete = 0;
    event->RollbackLoopId = 1;
    game.Session().PlayerProgress().OffersState.AddOffer(event, false);

    for (const int level : {1, 4}) {
        EXPECT_TRUE(tournament->IsLevelCompleteBefore(LevelInfo(level, "se_ferry", 0))) << level;
        EXPECT_EQ(tournament->GetMedalType(LevelInfo(level, "se_ferry", 0)), TournamentMedalTypes::None) << level;
    }
    EXPECT_EQ(tournament->GetMedalType(LevelInfo(5, "se_ferry", 0)), TournamentMedalTypes::GoldMedal);
    // A saga level of the same number, and a level of an event that never rolled back, were not.
    EXPECT_EQ(tournament->GetMedalType(LevelInfo(4, "saga", 0)), TournamentMedalTypes::GoldMedal);
    EXPECT_EQ(tournament->GetMedalType(LevelInfo(4, "se_other", 0)), TournamentMedalTypes::GoldMedal);
    // Once the event is over, its levels are no longer its own.
    event->Finish(OfferFinishReason::Success, TimeHelper::NowTotalSeconds());
    EXPECT_EQ(tournament->GetMedalType(LevelInfo(4, "se_ferry", 0)), TournamentMedalTypes::GoldMedal);
}

}  // namespace
}  // namespace Kavro

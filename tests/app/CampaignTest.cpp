#include "playtest/Campaign.h"

#include <gmock/gmock.h>

#include <csignal>
#include <optional>

#include "core/Constants.h"
#include "core/json/JsonValue.h"
#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "platform/store/LocalStore.h"
#include "playtest/CampaignBot.h"
#include "playtest/CampaignDays.h"
#include "playtest/LevelDriver.h"
#include "playtest/SaveCheck.h"
#include "playtest/TownDriver.h"
#include "playtest/live/LivePlay.h"
#include "progress/PlayerProgress.h"
#include "progress/levels/Match3LevelsHelper.h"
#include "progress/town/BuildingsHelper.h"
#include "progress/town/QuestsHelper.h"
#include "session/GameSession.h"
#include "support/ExpectedErrors.h"
#include "support/TestEnvironment.h"
#include "town/screen/TownHelper.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {
namespace {

int framesToLive = 0;

// A process of its own cannot report its failures, so it dies differently when it has any.
const FrameSystem reaper(FramePhase::End, [] {
    if (framesToLive > 0 && --framesToLive == 0) std::raise(testing::Test::HasFailure() ? SIGABRT : SIGKILL);
});

CampaignTotals Play(int levels, std::uint32_t seed = 1) {
    CampaignTotals totals;
    PlayCampaign(Files::DataFolder() / "player", {.Levels = levels, .Seed = seed}, totals);
    return totals;
}

TEST(Campaign, ANewPlayerRestoresTheFirstHousesByPointerAlone) {
    const CampaignTotals totals = Play(8);

    EXPECT_EQ(totals.LevelsWon, 8);
    EXPECT_GE(totals.BuildingsRestored, 4);
}

TEST(CampaignDeathTest, APlayerWhoseGameIsKilledAgainAndAgainLosesNothing) {
    for (const int frames : {20, 700, 1100, 1500, 1900, 2300, 2700, 3100}) {
        const auto playUntilKilled = [frames] {
            framesToLive = frames;
            Play(100, frames);
        };
        ASSERT_EXIT(playUntilKilled(), testing::KilledBySignal(SIGKILL), "") << frames;
    }

    const int winsKept = Play(0).LevelsWon;
    EXPECT_GE(winsKept, 3);
    EXPECT_GT(Play(1).LevelsWon, winsKept);
}

// A day's sittings of the web build are all of the web build, whose save is on its server: a sitting of the mobile
// build would find none in the folder and begin anew, and the next sitting notice the loss.
TEST(Campaign, TheWebBuildsSittingsPlayOnFromEachOther) {
    Constants::SetCurrentPlatformType(Constants::SN_Facebook);
    CampaignTotals totals;
    LiveTally tally;
    PlayDays(Files::DataFolder() / "player", 1, {.Seed = 7}, totals, tally);
    EXPECT_GE(totals.LevelsWon, 4);
    EXPECT_FALSE(std::filesystem::exists(Files::DataFolder() / "player" / Constants::PlayerProgressFileName))
        << "the save went to the server alone";
}

// The days bring the time away: a seed whose first whim would keep the player away for weeks before every sitting
// keeps to the day's calendar.
TEST(Campaign, ADaysSittingsKeepToItsCalendarWhateverTheSeed) {
    TestClock().Set(ManualClock::DefaultStart);
    CampaignTotals totals;
    LiveTally tally;
    PlayDays(Files::DataFolder() / "player", 1, {.Seed = 6}, totals, tally);

    const auto clock = Files::Read(Files::DataFolder() / "player" / "playtest-clock", 64).value_or("");
    ASSERT_FALSE(clock.empty());
    const auto passed = WallTime::duration(std::stoll(clock)) - ManualClock::DefaultStart.time_since_epoch();
    EXPECT_LT(passed, std::chrono::days(2));
}

TEST(Campaign, NoticesASaveThatWentBack) {
    const auto save =
        Files::DataFolder() / "player" / std::filesystem::path(Constants::GetPlayerProgressPath()).filename();
    Play(1);
    const std::string earlier = Files::Read(save, 64 << 20).value();
    Play(1);
    Files::WriteAtomic(save, earlier);

    const ExpectedErrors losses{"The restart lost"};
    Play(0);
    EXPECT_THAT(losses.Lines(), testing::Contains(testing::HasSubstr("lost wins")));
}

// A purchase that the store charged and the game had not finished when it died is granted by the next sitting, once;
// one that never arrives is reported.
TEST(Campaign, NoticesAChargedPurchaseThatWasNotGranted) {
    const auto ledger = Files::DataFolder() / "player" / LocalStore::LedgerFileName;
    const int purchases = Play(1).Purchases;
    Files::WriteAtomic(ledger, "local-00000000000000a1 rubies_pouch\n");
    EXPECT_EQ(Play(0).Purchases, purchases + 1);
    EXPECT_EQ(Files::Read(ledger, 64 << 20).value_or(""), "");

    Files::WriteAtomic(ledger, "local-00000000000000a2 no_such_product\n");
    const ExpectedErrors errors{"unknown product", "The store charged"};
    Play(0);
    EXPECT_THAT(
        errors.Lines(),
        testing::Contains(testing::HasSubstr("The store charged local-00000000000000a2 and it was not granted")));
}

constexpr char SecondTown[] = "NTVoredezedav";

// A player who has restored the first town whole and the second one up to its quest `questId`, which is open, and
// stands in the second.
BootOptions InTheSecondTownUpTo(std::string questId) {
    return {.Prepare = [first = FirstTownDone().Prepare, questId = std::move(questId)](GameSession& session) {
        first(session);
        const GameData& data = session.GameData;
        PlayerProgress& progress = session.PlayerProgress();
        progress.TownsState.ActiveTown = SecondTown;
        progress.TownsState.Seen = {SecondTown};
        for (int quests = 0;
             const BuildingState* building = BuildingsHelper::GetCurrentBuildingToDisenchant(data, progress);
             ++quests) {
            const std::string quest = BuildingsHelper::GetCurrentQuestId(data, progress).value();
            if (quest == questId) break;
            if (quests == 10000) throw std::runtime_error("The quests did not lead to " + questId);
            QuestsHelper::UpdateProgressOnQuestComplete(data, progress,
                                                        *data.Templates().GetBuildingTemplate(building->Id), quest,
                                                        QuestStateChangeReason::GameLoading);
        }
        // The quests have queued their story scenes.
        TownActionQueueManager::Instance().ClearActions();
    }};
}

// Both towns restored, with the saga played to its last level and the last building's level one past the number of
// levels in the set, where the wins of a long campaign bring it.
BootOptions PastTheLastLevel() {
    return {.Prepare = [restored = InTheSecondTownUpTo("").Prepare](GameSession& session) {
        restored(session);
        PlayerProgress& progress = session.PlayerProgress();
        const auto& saga = session.GameData.Match3Levels().Levels;
        progress.Match3Levels.NextLevelId = saga.rbegin()->first;
        BuildingState* last = progress.Buildings.FindBuildingState("46");
        if (!last) throw std::runtime_error("The second town has no building 46");
        last->LevelNumber = static_cast<int>(saga.size()) + 1;
    }};
}

// Waits at home until the second town's content has come.
void AwaitTheSecondTown(GameDriver& game) {
    game.WaitUntil([&] { return TownHelper::IsTownLoaded(game.Session(), SecondTown); }, "the second town's content",
                   60);
}

// A game that starts over there while the second town's content is still on its way starts at home: it sails.
void BeInTheSecondTown(GameDriver& game) {
    if (BuildingsHelper::GetActiveTown(game.Session().PlayerProgress()) != SecondTown) SailTo(game, SecondTown);
}

// The restored town stays playable; past it the ferry takes the player on once the second town has come, and the
// campaign ends once the second town is restored too. The way is played in stretches, each from a save restored up to
// where it starts, so that they run side by side.
struct Stretch {
    const char* name;
    BootOptions (*start)();
    // What the player does before the stretch, in the game that prepared its save.
    void (*arrive)(GameDriver&);
    // Wins to play; none to play on until the campaign ends.
    std::optional<int> levels;
    // Whether the stretch is played in the second town.
    bool overThere = true;
};

void PrintTo(const Stretch& stretch, std::ostream* out) {
    *out << stretch.name;
}

class RestoredTown : public testing::TestWithParam<Stretch> {};

TEST_P(RestoredTown, StaysPlayable) {
    const Stretch& stretch = GetParam();
    const auto folder = Files::DataFolder() / "player";
    CampaignTotals before;
    {
        GameDriver prepared(folder);
        prepared.Boot(stretch.start());
        if (stretch.arrive) stretch.arrive(prepared);
        const PlayerProgress& progress = prepared.Session().PlayerProgress();
        before = {.LevelsWon = Match3LevelsHelper::GetCompletedSagaLevelCount(progress),
                  .BuildingsRestored = BuildingsHelper::GetDisenchantedBuildingsCount(progress),
                  .QuestsDone = progress.Quests.GetCompletedQuestsCount()};
    }

    CampaignTotals totals;
    PlayCampaign(folder, {.Levels = stretch.levels}, totals);

    GameDriver game(folder);
    game.Boot();
    const PlayerProgress& progress = game.Session().PlayerProgress();
    if (stretch.levels) {
        EXPECT_EQ(totals.LevelsWon, before.LevelsWon + *stretch.levels);
    }
    if (!stretch.overThere) {
        EXPECT_EQ(BuildingsHelper::GetActiveTown(progress), "");
        return;
    }
    // Now and then the player sails home for a visit; it has been over there.
    EXPECT_THAT(progress.TownsState.Seen, testing::Contains(SecondTown));
    if (!stretch.levels) {
        EXPECT_GT(totals.QuestsDone, before.QuestsDone);
        EXPECT_GT(totals.BuildingsRestored, before.BuildingsRestored);
        EXPECT_THAT(BuildingsHelper::GetBuildingsOfState(progress, BuildingsEnchantState::Enchanted),
                    testing::IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Campaign, RestoredTown,
    testing::Values(Stretch{"AtHome", [] { return RestoredUpTo(""); }, nullptr, 5, false},
                    Stretch{"OnToTheFerry", FirstTownDone, AwaitTheSecondTown, 4},
                    Stretch{"FromHouse30", [] { return InTheSecondTownUpTo("quest30_1"); }, BeInTheSecondTown, 5},
                    Stretch{"FromHouse35", [] { return InTheSecondTownUpTo("quest35_1"); }, BeInTheSecondTown, 5},
                    Stretch{"FromHouse40", [] { return InTheSecondTownUpTo("quest40_1"); }, BeInTheSecondTown, 5},
                    Stretch{"ToTheEnd", [] { return InTheSecondTownUpTo("quest46_4"); }, BeInTheSecondTown}),
    [](const testing::TestParamInfo<Stretch>& info) { return std::string(info.param.name); });

// Past the last level of the set the levels come round again, and each win goes on raising its building's level past
// the number of levels in the set: the checks of what the player holds believe it, as the game's own readers do.
TEST(Campaign, AWinPastTheLastLevelRaisesTheLastBuildingsLevelAndIsNoImpossibleValue) {
    GameDriver game(Files::DataFolder() / "player");
    game.Boot(PastTheLastLevel());
    BeInTheSecondTown(game);
    const PlayerProgress& progress = game.Session().PlayerProgress();
    const int before = progress.Buildings.FindBuildingState("46")->LevelNumber;

    LevelDriver::OpenBriefing(game, "46");
    game.Tap("BriefingUI/playButton");
    LevelDriver::WaitForBoard(game);
    LevelDriver::WinAtOnce(game);
    game.WaitUntil([&] { return progress.Buildings.FindBuildingState("46")->LevelNumber == before + 1; }, "the win",
                   30);

    EXPECT_THAT(FindImpossibleValues(game.Session().GameData, progress, TimeHelper::NowTotalSeconds()),
                testing::IsEmpty());
}

// Half of the houses over there stand restored: the player looks in at home once and sails back to finish them.
TEST(Campaign, HalfwayThroughTheSecondTownThePlayerSailsHomeForAVisitAndBack) {
    const auto folder = Files::DataFolder() / "player";
    {
        GameDriver prepared(folder);
        prepared.Boot(InTheSecondTownUpTo("quest38_1"));
        BeInTheSecondTown(prepared);
    }

    const std::vector<std::unique_ptr<LivePlay>> plays = MakeLivePlays();
    CampaignTotals totals;
    const auto look = [&plays](GameDriver& game) {
        for (const auto& play : plays) play->Look(game);
    };
    PlayCampaign(folder, {.Levels = 4, .Watch = look, .Plays = &plays}, totals);

    const auto newTown = std::ranges::find_if(plays, [](const auto& play) { return play->Name() == "new_town"; });
    ASSERT_NE(newTown, plays.end());
    const JsonValue counts = JsonValue::Parse((*newTown)->ToJson());
    EXPECT_EQ(counts["trips_home"].AsInt(), 1);
    EXPECT_EQ(counts["trips_out"].AsInt(), 1);
}

}  // namespace
}  // namespace Kavro

// The train race's track, its commands from a level's tickets to a new lap, its flags across races, its end, and a
// restart between two stations.
#include <pugixml.hpp>

#include "core/json/JsonHelper.h"
#include "platform/input/Input.h"
#include "platform/scene/Stage.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "progress/SessionTest.h"
#include "server/bundles/LoadableContentManager.h"
#include "server/manifest/ManifestManager.h"
#include "tournaments/train/TROCommands.h"
#include "tournaments/train/TROManager.h"
#include "tournaments/train/TROMap.h"

namespace Kavro {
namespace {

using namespace testing;

// Both constants are in seconds, the unit of the entry's duration and of the tests' Skip calls;
// the entry's from and till are in milliseconds, hence the factor of 1000 there.
constexpr std::int64_t Day = 86400;
constexpr std::int64_t Start = 1767614400;

// Builds the manifest entry by writing its XML and parsing it back, so the tests go through the
// entry's own reader. The window opens a day before Start and closes `days` days after it: with
// the default 7 it spans eight days, while the duration says seven. The id goes into the XML
// unescaped, so it must hold no quotes or markup.
ManifestEntry Entry(const std::string& id, const std::string& distribution = "fixed", std::int64_t days = 7) {
    pugi::xml_document document;
    const std::string xml = "<entry id=\"" + id + "\" bundleId=\"train_offer\" type=\"train_offer\" version=\"1\" " +
                            "url=\"http://x/train\"><distribution type=\"" + distribution +
                            "\" audience=\"all\" from=\"" + std::to_string((Start - Day) * 1000) + "\" till=\"" +
                            std::to_string((Start + days * Day) * 1000) + "\" duration=\"" +
                            std::to_string(days * Day) + "\"/></entry>";
    document.load_string(xml.c_str());
    ManifestEntry entry;
    entry.InitFromXml(document.first_child());
    return entry;
}

OfferResourcesConfig Resources() {
    OfferResourcesConfig resources({OfferGenerationConfig()});
    resources.Initialize(0);
    return resources;
}

// One preset lap of three stations at 10, 25 and 45 tickets; later laps place theirs at 15, 35 and 60 from their start.
std::shared_ptr<TROConfig> Config() {
    // Stations 0 and 1 offer a choice between rubies and tickets, the last station rubies alone.
    // The ruby counts 5, 7 and 20 all differ, so a test can tell from the player's count which
    // stations were paid. Each call returns a fresh object that a test may change without touching
    // another's.
    auto config = std::make_shared<TROConfig>();
    JsonHelper::Populate(R"({"_takeRewardSeconds":86400,"_ticketsChipAppearProbability":20,
        "_consolationRewardsNoProgress":["Item=coin=10"],"_consolationRewardsSomeProgress":["Item=coin=50"],
        "_defaultIterationTicketsNeededDelta":[15,35,60],
        "_presetIterations":[{"_stations":[
          {"stationNum":0,"ticketsNeededTotal":10,"_positionOnProgressBar":0.25,"_rewardVariants":[
            {"_rewards":["Item=ruby=5"]},{"_ticketsReward":15}]},
          {"stationNum":1,"ticketsNeededTotal":25,"_positionOnProgressBar":0.6,"_rewardVariants":[
            {"_rewards":["Item=ruby=7"]},{"_ticketsReward":5}]},
          {"stationNum":2,"ticketsNeededTotal":45,"_positionOnProgressBar":1,"_rewardVariants":[
            {"_rewards":["Item=ruby=20"]}]}]}]})",
                         *config);
    return config;
}

// The manager, with the race's configuration as if its bundle had come.
class TestTROManager : public TROManager {
public:
    using TROManager::TROManager;
    // Opens the base class's HoldRepository to the tests, which puts a configuration in place with
    // no bundle loaded.
    void Hold(const ManifestEntry& entry, std::shared_ptr<TROConfig> config) {
        HoldRepository(std::make_shared<TRORepository>(entry, std::move(config), Resources()));
    }
};

// Runs the race's commands against a session with the real managers. Spawn puts a race into the
// player's progress, Race looks it up there again, and Variant picks the reward that a station's
// command is to pay. The tests then read the race's state directly, so each expectation shows what
// a command wrote.
class TrainRace : public SessionTest {
protected:
    TrainRace() {
        session.Managers.Add(std::make_unique<ManifestManager>(session));
        session.Managers.Add(std::make_unique<LoadableContentManager>());
        // The manager is registered as TROManager, the type that the game's code asks for, while
        // the object made is a TestTROManager; this is what makes the downcast valid and Hold
        // reachable.
        _manager =
            &static_cast<TestTROManager&>(session.Managers.Add<TROManager>(std::make_unique<TestTROManager>(session)));
    }

    // Holds the configuration first and then runs the spawn command with the same entry and
    // configuration. The reference returned points into the player's progress, so it must not be
    // used once that progress is replaced; a test that reloads the save calls Race again.
    TROStateData& Spawn(const std::string& id = "train_1", const std::string& distribution = "fixed") {
        const ManifestEntry entry = Entry(id, distribution);
        _manager->Hold(entry, config);
        EXPECT_TRUE(Run(SpawnTROCommand(entry, config)));
        return *Race(id);
    }
    std::shared_ptr<TROStateData> Race(const std::string& id = "train_1") {
        return Progress().OffersState.GetActiveOffer<TROStateData>(id);
    }
    // Returns a reference into the fixture's configuration, always from the preset lap. Neither
    // index is checked: stations run from 0 to 2, and station 2 has variant 0 alone.
    const StationRewardVariant& Variant(int station, int variant) {
        return config->_presetIterations[0]
            ._stations[static_cast<std::size_t>(station)]
            ._rewardVariants[static_cast<std::size_t>(variant)];
    }

    std::shared_ptr<TROConfig> config = Config();
    SentAnalytics analytics;
    TestTROManager* _manager;
};

TEST(TrainTrack, StationsOfLaterLapsFollowTheDeltas) {
    const auto config = Config();
    // The preset lap ends at 45 and the last delta is 60, so lap 1 ends at 45 + 60 = 105. Laps
    // count from 0, the preset one.
    EXPECT_EQ(TROHelper::GetTicketsNeededForLastStation(*config, 1), 105);
    EXPECT_EQ(TROHelper::GetStationsCount(*config, 5), 3);
    // Deltas count from the end of the lap before, not from the previous station: lap 1 has 45 +
    // 15 = 60 and 45 + 35 = 80, and lap 2 ends at 105 + 60 = 165.
    EXPECT_THAT((std::vector{TROHelper::GetTicketsNeededForStation(*config, 1, 0),
                             TROHelper::GetTicketsNeededForStation(*config, 1, 1),
                             TROHelper::GetTicketsNeededForStation(*config, 2, 2)}),
                ElementsAre(60, 80, 165));

    // One preset lap ending at 100 and the deltas 30, 60, 100.
    config->_presetIterations[0]._stations[2].ticketsNeededTotal = 100;
    config->_defaultIterationTicketsNeededDelta = {30, 60, 100};
    // Lap 1 now starts from 100 and gives 130, 160 and 200; lap 2 starts from 200, so its station
    // 1 is at 200 + 60 = 260.
    EXPECT_THAT((std::vector{TROHelper::GetTicketsNeededForStation(*config, 1, 0),
                             TROHelper::GetTicketsNeededForStation(*config, 1, 1),
                             TROHelper::GetTicketsNeededForStation(*config, 1, 2),
                             TROHelper::GetTicketsNeededForStation(*config, 2, 1)}),
                ElementsAre(130, 160, 200, 260));
}

TEST(TrainTrack, ATicketCountPutsTheTrainBetweenTwoStations) {
    const auto config = Config();
    struct Case {
        int tickets, lap, previous, previousTotal, next, nextTotal;
        float fraction;
    };
    // A count that equals a station's total has reached it: 25 tickets stand at station 1 with
    // fraction 0. At a lap's end, 45 belongs to the next lap already, whose start is station -1 at
    // 45 tickets. Between stations the fraction is the share of the gap: 17 gives (17 - 10) / (25
    // - 10) = 7/15, and 110 gives (110 - 105) / (120 - 105) = 1/3.
    for (const Case& c :
         {Case{0, 0, -1, 0, 0, 10, 0}, Case{17, 0, 0, 10, 1, 25, 7.0f / 15}, Case{45, 1, -1, 45, 0, 60, 0},
          Case{110, 2, -1, 105, 0, 120, 1.0f / 3}, Case{25, 0, 1, 25, 2, 45, 0}}) {
        SCOPED_TRACE(c.tickets);
        const auto segment = TROHelper::GetWaySegmentDataForTickets(*config, c.tickets);
        EXPECT_EQ(segment.iterationNum, c.lap);
        EXPECT_EQ(segment.prevStationConfig.stationNum, c.previous);
        EXPECT_EQ(segment.prevStationConfig.ticketsNeededTotal, c.previousTotal);
        EXPECT_EQ(segment.nextStationConfig.stationNum, c.next);
        EXPECT_EQ(segment.nextStationConfig.ticketsNeededTotal, c.nextTotal);
        EXPECT_FLOAT_EQ(segment.progressBetweenStationsNormalized, c.fraction);
    }
    // Progress begins with the first station, at 10 tickets: 9 still earn the smaller consolation
    // of 10 coins, 10 earn the 50.
    EXPECT_EQ(TROHelper::GetConsolationReward(*config, 9).front().Count, 10);
    EXPECT_EQ(TROHelper::GetConsolationReward(*config, 10).front().Count, 50);
}

TEST(TrainTrack, ABundleWhoseTrackCannotBeDrivenMakesNoRace) {
    auto config = Config();
    EXPECT_EQ(config->Problem({}), "");
    // Station 1 now needs the same 10 tickets as station 0. Totals have to rise strictly, since
    // equal ones would leave a stretch of zero length to divide by.
    config->_presetIterations[0]._stations[1].ticketsNeededTotal = 10;
    EXPECT_THAT(config->Problem({}), HasSubstr("no more tickets"));
    config = Config();
    config->_defaultIterationTicketsNeededDelta.clear();
    EXPECT_THAT(config->Problem({}), HasSubstr("_defaultIterationTicketsNeededDelta"));
}

// A map that lacks a station of the configuration cannot show the race, which then does not start.
TEST(TrainMap, KnowsWhetherItHoldsEveryStationOfALap) {
    std::string xml = "<TROMapController><Node id=\"train\"/>";
    // Station 2 is left out on purpose. The map has three stations, yet a lap of three needs
    // numbers 0, 1 and 2, so counting the nodes would not be enough.
    for (int n : {0, 1, 3}) {
        xml += "<TROMapStation stationNumber=\"" + std::to_string(n) +
               "\"><Node id=\"startLocator\"/><Node id=\"finishLocator\" x=\"4\"/><TROMapChest id=\"chest\">"
               "<Node id=\"tooltipLocator\"/><Node id=\"arrowLocator\"/></TROMapChest></TROMapStation>";
    }
    Node& map = Template::Parse(xml + "</TROMapController>").Instantiate();
    const auto& controller = map.Require<TROMapController>();
    EXPECT_TRUE(controller.HasStations(2));
    EXPECT_FALSE(controller.HasStations(3));
    map.Destroy();
}

// A station's chest leaps onto the train: it rises 3 units over the higher of the two, steadily across, drops towards
// the viewer and lands on the train, and only then is the station's reward due.
TEST(TrainMap, AStationsChestLeapsOntoTheTrainInAnArc) {
    Node& station = Template::Parse(
                        "<TROMapStation><Node id=\"startLocator\"/><Node id=\"finishLocator\" x=\"4\"/>"
                        "<TROMapChest id=\"chest\"><Node id=\"tooltipLocator\"/><Node id=\"arrowLocator\"/>"
                        "</TROMapChest></TROMapStation>")
                        .Instantiate();
    Node& train = Node::Create("train");
    // The train stands lower than the chest, which starts at height 0. The arc's top is therefore
    // 0 + 3 = 3, measured from the chest and not from the train's -2, and halfway across x is 5.
    train.SetWorldPosition(Vec2(10, -2));
    Node& chest = station.ById("chest");
    const float z = chest.WorldPosition().z;
    bool landed = false;
    station.Require<TROMapStation>().CollectChest(0, train, [&] { landed = true; });

    // The chest waits for ChestJumpDelay before it leaves, so the middle of the flight comes at
    // the delay plus half the flight. The second run adds a tenth of a second to get past the
    // landing.
    Stage::Run(TROMapStation::ChestJumpDelay + TROMapStation::ChestFlightSeconds / 2);
    EXPECT_NEAR(chest.WorldPosition().x, 5, 0.3f);
    EXPECT_NEAR(chest.WorldPosition().y, 3, 0.1f);
    EXPECT_FALSE(landed);

    Stage::Run(TROMapStation::ChestFlightSeconds / 2 + 0.1f);
    EXPECT_TRUE(landed);
    EXPECT_NEAR(chest.WorldPosition().x, 10, 1e-3f);
    EXPECT_NEAR(chest.WorldPosition().y, -2, 1e-3f);
    EXPECT_NEAR(chest.WorldPosition().z, z - 2, 1e-3f);
    station.Destroy();
    train.Destroy();
}

// A quick tap on a map's chest asks for the station's tooltip; a drag of more than a fifth of an inch, or a release
// while a second finger is down, only moves the map.
TEST(TrainMap, OnlyAQuickTapOnAChestAsksForItsTooltip) {
    Node& chestNode = Template::Parse(
                          "<TROMapChest><Node id=\"tooltipLocator\" x=\"3\"/><Node id=\"arrowLocator\"/>"
                          "</TROMapChest>")
                          .Instantiate();
    auto& chest = chestNode.Require<TROMapChest>();
    chest.Initialize(TROMapStationState::NotCollected);
    int taps = 0;
    chest.OnChestClickAction = [&](Vec3 at) {
        // The position handed over is that of tooltipLocator, set at x = 3 in the template, and
        // not the chest's own.
        EXPECT_EQ(at.x, 3);
        ++taps;
    };
    // The drag limit is a length on the glass, so the test converts inches to pixels. A screen
    // that reports no density counts as 100 dots per inch.
    const float inch = Screen::Dpi() == 0 ? 100 : Screen::Dpi();
    // Calls the chest's handlers directly, in the order of a real touch: down, drag, click. The
    // two fingers go through Input instead, and are released only after the click, so that both
    // are still down when the chest decides.
    const auto tap = [&](float dragged, bool secondFinger) {
        if (secondFinger) {
            Input::Press(Vec2(10, 10), 0);
            Input::Press(Vec2(50, 50), 1);
        }
        Stage::Step();
        chest.OnPointerDown({});
        PointerEvent drag;
        drag.dragging = true;
        drag.delta = Vec2(dragged * inch, 0);
        chest.OnDrag(drag);
        chest.OnPointerClick({});
        if (secondFinger) {
            Input::Release(Vec2(10, 10), 0);
            Input::Release(Vec2(50, 50), 1);
        }
        Stage::Run(0.1f);
    };
    tap(0.1f, false);
    EXPECT_EQ(taps, 1);
    tap(0.3f, false);
    EXPECT_EQ(taps, 1);
    tap(0, true);
    EXPECT_EQ(taps, 1);
    // A plain tap counts again after the refused ones: neither the long drag nor the second finger
    // leaves anything behind that blocks the next tap.
    tap(0, false);
    EXPECT_EQ(taps, 2);
    chestNode.Destroy();
}

TEST_F(TrainRace, AFixedRaceStartsAtOnceAndAFloatOneWaits) {
    EXPECT_TRUE(Spawn("fixed_race").IsStarted());
    // -1 means that no station's reward is pending; 0 cannot serve for that, as it is the first
    // station's number.
    EXPECT_EQ(Race("fixed_race")->RewardPendingForStation, -1);
    EXPECT_EQ(Race("fixed_race")->TakeRewardSeconds, 86400);
    EXPECT_FALSE(Spawn("float_race", "float").IsStarted());
    // The same id is refused while its race is still there, so a manifest entry seen twice does
    // not start a second race or reset the first.
    EXPECT_EQ(Refusal(SpawnTROCommand(Entry("fixed_race"), config)), RequirementCheckResult::OfferWasSpawnedBefore);
}

TEST_F(TrainRace, TicketsMarkOneStationAtATimeAndTakingItMarksTheNext) {
    TROStateData& race = Spawn();
    EXPECT_EQ(Refusal(TROAddTicketsCommand(nullptr, race.Id, 0)), RequirementCheckResult::NotEnoughItems);

    // Past two stations: only the first is pending.
    ASSERT_TRUE(Run(TROAddTicketsCommand(nullptr, race.Id, 27)));
    EXPECT_EQ(race.RewardPendingForStation, 0);
    ASSERT_TRUE(Run(TROAddTicketsCommand(nullptr, race.Id, 1)));
    EXPECT_EQ(race.Score, 28);
    EXPECT_EQ(race.RewardPendingForStation, 0);
    EXPECT_THAT(analytics.Values("trainScore", "total_score"), ElementsAre("27", "28"));

    const int rubies = Count("ruby");
    ASSERT_TRUE(Run(TROApplyPendingStationRewardCommand(race.Id, Variant(0, 0))));
    EXPECT_EQ(Count("ruby"), rubies + 5);
    // Taking a station sets the score seen on the map to that station's total, 10, and not to the
    // full 28, so the map still has the way from there to show. As 28 also covers station 1 at 25,
    // the same command marks it next.
    EXPECT_EQ(race.LastScoreSeenOnMap, 10);
    EXPECT_EQ(race.RewardPendingForStation, 1);

    ASSERT_TRUE(Run(TROApplyPendingStationRewardCommand(race.Id, Variant(1, 1))));
    // The variant's 5 tickets go into the score, 28 + 5 = 33, which is short of station 2 at 45,
    // so nothing is pending.
    EXPECT_EQ(race.Score, 33);
    EXPECT_EQ(race.RewardPendingForStation, -1);
    ASSERT_TRUE(Run(TROSetLastTicketsSeenOnMapCommand(race.Id, 33)));
    ASSERT_TRUE(Run(TROAddTicketsCommand(nullptr, race.Id, 12)));
    EXPECT_EQ(race.RewardPendingForStation, 2);
    ASSERT_TRUE(Run(TROApplyPendingStationRewardCommand(race.Id, Variant(2, 0))));
    // Station 2 ended the lap and the next station is at 60, so with 45 tickets nothing is pending
    // and the same reward cannot be paid twice.
    EXPECT_EQ(Refusal(TROApplyPendingStationRewardCommand(race.Id, Variant(2, 0))),
              RequirementCheckResult::NoTROPendingReward);

    // A variant of tickets can carry the score past the next station by itself.
    TROStateData& other = Spawn("train_2");
    ASSERT_TRUE(Run(TROAddTicketsCommand(nullptr, other.Id, 12)));
    ASSERT_TRUE(Run(TROApplyPendingStationRewardCommand(other.Id, Variant(0, 1))));
    // 12 + 15 = 27, which is past station 1 at 25: the check for the next station has to come
    // after the reward's tickets are added.
    EXPECT_EQ(other.Score, 27);
    EXPECT_EQ(other.RewardPendingForStation, 1);
}

TEST_F(TrainRace, TheLastStationOfALapStartsTheNext) {
    TROStateData& race = Spawn();
    race.WindowWasOpened = true;
    // The window flag and the collections belong to one lap. Both are set here so that the
    // expectations below can show the new lap clearing them.
    race.Collections.emplace(3);
    ASSERT_TRUE(Run(TROAddTicketsCommand(nullptr, race.Id, 45)));
    for (int station = 0; station < 3; ++station) {
        ASSERT_EQ(race.RewardPendingForStation, station);
        ASSERT_TRUE(Run(TROApplyPendingStationRewardCommand(race.Id, Variant(station, 0))));
    }
    EXPECT_EQ(race.Iteration, 1);
    EXPECT_TRUE(race.NextIterationPopupPending);
    EXPECT_FALSE(race.WindowWasOpened);
    EXPECT_FALSE(race.Collections.has_value());
    EXPECT_EQ(race.LastScoreSeenOnMap, 45);
    ASSERT_TRUE(Run(TROSetNextIterationPopupSeenCommand(race.Id)));
    EXPECT_FALSE(race.NextIterationPopupPending);

    // The first station of the new lap is 15 tickets on.
    ASSERT_TRUE(Run(TROAddTicketsCommand(nullptr, race.Id, 15)));
    EXPECT_EQ(race.RewardPendingForStation, 0);
}

TEST_F(TrainRace, TheWelcomeRepeatsThreeTimesAcrossRaces) {
    EXPECT_EQ(Refusal(TROWelcomeRepeatSceneSeenCommand(Spawn("train_0").Id)),
              RequirementCheckResult::WelcomeSceneIsNotSeen);
    ASSERT_TRUE(Run(TROWelcomeSceneSeenCommand("train_0")));
    // The first race had its welcome: no repeat for it.
    EXPECT_EQ(Refusal(TROWelcomeRepeatSceneSeenCommand("train_0")),
              RequirementCheckResult::WelcomeRepeatSceneIsAlreadySeen);
    for (int i = 1; i <= 4; ++i) {
        const std::string id = "train_" + std::to_string(i);
        Spawn(id);
        // The count of repeats belongs to the player and not to a race: races 1 to 3 use it up,
        // and race 4 is refused although it has shown no repeat itself.
        EXPECT_EQ(Run(TROWelcomeRepeatSceneSeenCommand(id)), i <= 3) << id;
    }
    EXPECT_EQ(Progress().OffersState.TROWelcomeRepeatSceneSeenCount, 3);
    EXPECT_EQ(Refusal(TROWelcomeRepeatSceneSeenCommand("train_4")),
              RequirementCheckResult::WelcomeRepeatSceneIsAlreadySeen);
}

TEST_F(TrainRace, ARaceNotOpenedInItsLapEndsAsTheResultsPeriodBegins) {
    TROStateData& race = Spawn();
    // The race ends seven days on and its last day, the 86400 seconds of _takeRewardSeconds, is
    // the results period, which thus begins after six. The two skips stand a minute before and a
    // minute after that moment.
    Skip(6 * Day - 60);
    EXPECT_EQ(Refusal(FinishExpiredTROCommand(race.Id)), RequirementCheckResult::OfferIsNotYetExpired);
    Skip(120);
    ASSERT_TRUE(race.IsInExtraTime());
    // Opening the window in the current lap keeps the race through the results period; without it
    // the race finishes as soon as that period begins.
    race.WindowWasOpened = true;
    EXPECT_EQ(Refusal(FinishExpiredTROCommand(race.Id)), RequirementCheckResult::OfferIsNotYetExpired);
    race.WindowWasOpened = false;
    EXPECT_TRUE(Run(FinishExpiredTROCommand(race.Id)));
    EXPECT_EQ(race.FinishReason, OfferFinishReason::Expired);
}

TEST_F(TrainRace, TheConsolationIsPaidOnlyInTheResultsPeriod) {
    TROStateData& race = Spawn();
    auto model = std::make_shared<TROModel>(session, config, Race(), Resources());
    // The score is 0, so these are the rewards the race would really owe, 10 coins. The refusal is
    // then due to the time alone.
    const auto rewards = TROHelper::GetConsolationReward(*config, race.Score);
    EXPECT_EQ(Refusal(TROApplyConsolationReward(race.Id, rewards, false)), RequirementCheckResult::NotInResultsPeriod);
    model->Dispose();
}

// A player who quits while the train drives between stations has the stations already taken paid once, and those
// still ahead once, whatever the map showed before the restart.
TEST_F(TrainRace, ARestartBetweenStationsPaysEachStationOnce) {
    Spawn();
    ASSERT_TRUE(Run(TROAddTicketsCommand(nullptr, "train_1", 30)));
    const int rubies = Count("ruby");
    ASSERT_TRUE(Run(TROApplyPendingStationRewardCommand("train_1", Variant(0, 0))));

    // The game is killed on the way to station 1, and read back from its save.
    session.SetPlayerProgress(PlayerProgress::Deserialize(Progress().Serialize()));
    session.SetCommandProcessor();
    auto race = Race();
    ASSERT_TRUE(race);
    EXPECT_EQ(race->RewardPendingForStation, 1);
    race->RewardPendingForStation = -1;  // as if the save had been written before the mark
    // The validation puts the lost mark back: the score of 30 covers station 1 at 25, whose reward
    // has not been taken. Station 0 was paid before the restart and must not be marked again.
    Run(ValidateTROCommand(race, config));
    EXPECT_EQ(race->RewardPendingForStation, 1);

    ASSERT_TRUE(Run(TROApplyPendingStationRewardCommand("train_1", Variant(1, 0))));
    EXPECT_FALSE(Run(TROApplyPendingStationRewardCommand("train_1", Variant(1, 0))));
    // Validating once more after station 1 is paid must not bring its mark back. The total below,
    // 5 + 7 rubies, would show a second payment of either station.
    Run(ValidateTROCommand(race, config));
    EXPECT_FALSE(Run(TROApplyPendingStationRewardCommand("train_1", Variant(1, 0))));
    EXPECT_EQ(Count("ruby"), rubies + 5 + 7);
}

}  // namespace
}  // namespace Kavro

/*
 * Runs old train race records through ConvertTROOffer and checks where each part lands. The race's
 * own values go into a TROStateData found by the offer's id, while the scenes and the tutorial
 * seen go into flags the player keeps across races. Those shared flags also feed back into the
 * conversion, since an earlier welcome turns the next one into a repeat. A record that lacks its
 * id or either end of its window must change neither place.
 */
#include <gmock/gmock.h>

#include "core/xml/Xml.h"
#include "gamedata/GameData.h"
#include "legacy/offers/OfferConversions.h"
#include "platform/base/Clock.h"
#include "progress/PlayerProgress.h"
#include "tournaments/train/TROConfig.h"

namespace Kavro {
namespace {

using AirToVelqorMigrateHelper::ConvertTROOffer;

// A window around the test clock's start.
constexpr const char* Window = R"(id="tro_1" from="1767600000" till="1767900000")";

// Nothing is filled in by default, so a test can leave out an attribute just by not passing it.
XmlElement Offer(std::string_view attributes, std::string_view custom) {
    return XmlElement::Parse(
        fmt::format("<OfferData {}><customData><fx:Object {}/></customData></OfferData>", attributes, custom));
}

TEST(TrainConversion, AnOldRaceKeepsItsTicketsLapBoardAndWhatTheMapShowed) {
    ManualClock clock;
    PlayerProgress progress;
    // The key spellings, welcomeCseneSeen among them, are part of the old format and must stay as
    // they are. The visit time has a fraction, which must not stop it from counting as a visit.
    ConvertTROOffer(Offer(fmt::format(R"({} lastVisit="1767610000.5" activatedSec="1767600100")", Window),
                          R"(welcomeCseneSeen="true" tutorialComplete="true" firstStationCseneSeen="true" )"
                          R"(score="140" iteration="1" lastSeenScore="120" internalUserID="7" leaderboardID="3")"),
                    progress, GameData());

    const auto race = progress.OffersState.GetOffer<TROStateData>("tro_1");
    ASSERT_TRUE(race);
    // The record gives no such value; 86400 seconds is one day.
    EXPECT_EQ(race->TakeRewardSeconds, 86400);
    EXPECT_EQ(race->StartedSec, 1767600100);
    EXPECT_TRUE(race->WindowWasOpened);
    EXPECT_TRUE(race->IsWelcomeScreenSeen);
    EXPECT_EQ(race->Score, 140);
    EXPECT_EQ(race->Iteration, 1);
    EXPECT_EQ(race->LastScoreSeenOnMap, 120);
    EXPECT_EQ(race->InternalUserID, 7);
    EXPECT_EQ(race->LeaderboardID, 3);
    // No key in the record names these two scenes, yet both come over as seen for this welcomed
    // race.
    EXPECT_TRUE(race->TrainSceneSeen);
    EXPECT_TRUE(race->WelcomeRepeatSceneSeen);
    EXPECT_EQ(race->RewardPendingForStation, -1);
    EXPECT_EQ(race->Manifest.Type(), "train_offer");
    EXPECT_EQ(race->Manifest.BundleId(), "SB_TRO_Trains");

    EXPECT_TRUE(progress.OffersState.TROWelcomeSceneSeen);
    // The first welcome only raises the flag; the count grows when the flag was already up, as the
    // next test shows with 1 becoming 2.
    EXPECT_EQ(progress.OffersState.TROWelcomeRepeatSceneSeenCount, 0);
    EXPECT_TRUE(progress.TutorialsState.TROMapTutorialCompleted);
    EXPECT_TRUE(progress.OffersState.TROFirstStationSceneSeen);
    EXPECT_FALSE(progress.OffersState.TROFinalStationSceneSeen);
}

TEST(TrainConversion, ASecondWelcomedRaceCountsARepeatAndAnUnvisitedOneKeepsTheFlagsDown) {
    ManualClock clock;
    PlayerProgress progress;
    progress.OffersState.TROWelcomeSceneSeen = true;
    progress.OffersState.TROWelcomeRepeatSceneSeenCount = 1;
    ConvertTROOffer(Offer(Window, R"(welcomeCseneSeen="true")"), progress, GameData());
    EXPECT_EQ(progress.OffersState.TROWelcomeRepeatSceneSeenCount, 2);

    const auto race = progress.OffersState.GetOffer<TROStateData>("tro_1");
    ASSERT_TRUE(race);
    // This record has no lastVisit, so the window counts as unopened even though the welcome was
    // seen.
    EXPECT_FALSE(race->WindowWasOpened);
    EXPECT_FALSE(progress.TutorialsState.TROMapTutorialCompleted);
}

TEST(TrainConversion, ARaceWithoutItsWindowOrIdIsLeftOut) {
    ManualClock clock;
    // The three records lack from, till and id in turn.
    for (const char* attributes : {R"(id="tro_1" till="1767900000")", R"(id="tro_1" from="1767600000")",
                                   R"(from="1767600000" till="1767900000")"}) {
        PlayerProgress progress;
        ConvertTROOffer(Offer(attributes, R"(welcomeCseneSeen="true")"), progress, GameData());
        // The lookup goes by type because the last record has no id to search for.
        EXPECT_TRUE(progress.OffersState.GetOffersByType<TROStateData>().empty()) << attributes;
        EXPECT_FALSE(progress.OffersState.TROWelcomeSceneSeen) << attributes;
    }
}

}  // namespace
}  // namespace Kavro

// The older client's special events: which kind each becomes, what its element and custom block carry over, and how
// its finish follows from the old flags and window.
#include <gmock/gmock.h>

#include "core/xml/Xml.h"
#include "events/Marathon.h"
#include "events/SEState.h"
#include "gamedata/GameData.h"
#include "gamedata/ShippedGameData.h"
#include "legacy/offers/OfferConversions.h"
#include "platform/base/Clock.h"
#include "progress/PlayerProgress.h"

namespace Kavro {
namespace {

using namespace AirToVelqorMigrateHelper;

// Noon on 5 January 2026, the test clock's start, in epoch seconds.
constexpr std::int64_t Now = 1767614400;

// Built on the first call and shared by all the tests here; it is const, so no test can change it
// for another.
const GameData& Data() {
    static const GameData data = ShippedGameData();
    return data;
}

// Wraps the events in the elements the converter looks them up by. The result is added to the
// given progress, and an exception from the conversion passes on to the caller.
void Convert(PlayerProgress& progress, const std::string& events) {
    ConvertSpecialEventStates(XmlElement::Parse("<State><specialEventsData>" + events + "</specialEventsData></State>"),
                              progress, Data());
}

// The first argument becomes attributes of the event's own element, the second those of the object
// in its custom block. Both are pasted in as they are, so they must already be valid XML
// attributes.
std::string Event(const std::string& attributes, const std::string& custom = "") {
    return "<SpecialEventData " + attributes + "><customData><fx:Object " + custom +
           "/></customData></SpecialEventData>";
}

TEST(SpecialEventConversion, AStagedEventKeepsItsProgressAndFinishesByItsFlagOrItsWindow) {
    ManualClock clock;
    // With the clock at Now, this window opened 14400 seconds ago and closes in 85600, so an event
    // in it is still running unless a flag says otherwise.
    const std::string window = R"(from="1767600000" till="1767700000")";
    PlayerProgress progress;
    Convert(
        progress,
        Event(R"(eventID="se_1" startedTime="1767600100" welcomeSceneSeen="true" levelsComplete="4" lastVisit="2.5" )" +
              window) +
            Event(R"(eventID="se_2" completed="true" )" + window) +
            Event(R"(eventID="se_3" from="1767500000" till="1767600000")") +
            Event(R"(eventID="se_4" till="1767700000")") + Event(R"(eventID="" )" + window));

    const auto running = progress.OffersState.GetOffer<SEStateDefault>("se_1");
    ASSERT_TRUE(running);
    EXPECT_EQ(running->Manifest.Type(), "special_event_staged_default");
    EXPECT_EQ(running->Manifest.BundleId(), "se_1");
    EXPECT_EQ(running->StartedSec, 1767600100);
    EXPECT_TRUE(running->WelcomeSceneSeen);
    EXPECT_EQ(running->LevelsComplete, 4);
    EXPECT_TRUE(running->WindowWasOpened);
    EXPECT_FALSE(running->IsFinished());

    const auto won = progress.OffersState.GetOffer<SEStateDefault>("se_2");
    ASSERT_TRUE(won);
    // The completed flag wins although the window is still open. The old record gives no time of
    // finishing, so the time of the conversion is taken.
    EXPECT_EQ(won->FinishReason, OfferFinishReason::Success);
    EXPECT_EQ(won->FinishedSec, Now);
    const auto over = progress.OffersState.GetOffer<SEStateDefault>("se_3");
    ASSERT_TRUE(over);
    // There is no flag here, but the window closed before Now. The finish is dated to the window's
    // end, 1767600000, and not to the conversion.
    EXPECT_EQ(over->FinishReason, OfferFinishReason::Expired);
    EXPECT_EQ(over->FinishedSec, 1767600000);
    // Without a window or an id an event is left out.
    EXPECT_FALSE(progress.OffersState.GetOffer<SEStateBase>("se_4"));
    // Five events went in. The count also shows that the one with the empty id was dropped, which
    // a lookup by id would not tell.
    EXPECT_EQ(progress.OffersState.GetOffersByType<SEStateBase>().size(), 3u);
}

TEST(SpecialEventConversion, AMarathonKeepsItsStagesItsScenesAndItsRewards) {
    ManualClock clock;
    PlayerProgress progress;
    Convert(
        progress,
        Event(
            R"(eventID="mr_1" postscript="true" welcomeSceneSeen="true" levelsComplete="9" from="1767600000" till="1767700000")",
            R"(levelsComplete="10, 4,," introSceneSeen="1,0,1" rewardsAcquired="0,1" lastSeenCurrency="12" lastSeenStageIndex="1")"));
    const auto marathon = progress.OffersState.GetOffer<SEStateMarathon>("mr_1");
    ASSERT_TRUE(marathon);
    EXPECT_EQ(marathon->Manifest.Type(), "special_event_marathon");
    EXPECT_TRUE(marathon->WelcomeSceneSeen);
    // The 9 on the event's own element is not carried over: a marathon counts its levels by stage,
    // from the custom block.
    EXPECT_EQ(marathon->LevelsComplete, 0);
    // The position in the list is the stage, so "10, 4,," gives 10 for stage 0 and 4 for stage 1.
    // The space is accepted, and the empty entries at the end make no stages.
    EXPECT_EQ(marathon->LevelsCompleteInStage, (std::map<int, int>{{0, 10}, {1, 4}}));
    // The old lists hold a flag for each stage, the new ones the indexes of those that are set:
    // "1,0,1" becomes 0 and 2, and the rewards' "0,1" becomes 1.
    EXPECT_EQ(marathon->StageWelcomeCutscenesSeen, (std::vector<int>{0, 2}));
    EXPECT_EQ(marathon->RewardsTaken, (std::vector<int>{1}));
    EXPECT_EQ(marathon->LastSeenLevelsComplete, 12);
    EXPECT_EQ(marathon->LastSeenStage, 1);
    // No start time was given, and the stage's start is the beginning of the window.
    EXPECT_EQ(marathon->CurrentStageStartTime, 1767600000);
    // The stage last seen, 1, does not set the current stage, which stays at -1.
    EXPECT_EQ(marathon->CurrentStage, -1);

    // A stage's count that is not a number is a damaged save.
    PlayerProgress damaged;
    // The first count is good and the second is not; the error is thrown to the caller instead of
    // the bad entry being skipped like an empty one.
    EXPECT_THROW(Convert(damaged, Event(R"(eventID="mr_2" postscript="true" from="1767600000" till="1767700000")",
                                        R"(levelsComplete="3,x")")),
                 std::invalid_argument);
}

TEST(SpecialEventConversion, TheKindOfAStagedEventComesFromItsIdAndBringsItsOwnFields) {
    ManualClock clock;
    const std::string window = R"( from="1767600000" till="1767700000")";
    PlayerProgress progress;
    Convert(progress,
            Event(R"(eventID="se_orchard_3")" + window, R"(keys="7" unblockedStageIndex="1" lastSeenIconKeys="7")") +
                Event(R"(eventID="old_se_ferry_2" customTime="1767600500")" + window,
                      R"(loopId="3" defeatSceneSeen="true" tutorialRevertWithLivesSEWinComplete="true" )"
                      R"(levelsCompleteBestResultForRevert="5")") +
                Event(R"(eventID="se_harvest_9")" + window));

    const auto blockers = progress.OffersState.GetOffer<SEStateBlockers>("se_orchard_3");
    ASSERT_TRUE(blockers);
    // The old save holds the number of keys last seen, the new state only whether they were
    // enough: 7 seen with 7 collected gives true.
    EXPECT_EQ(
        std::tuple(blockers->BlockerKeysCollected, blockers->LastUnlockedStageInd, blockers->LastSeenIsEnoughKeys),
        std::tuple(7, 1, true));
    // The "old_" in front of the id does not hide the event's kind.
    const auto rollBack = progress.OffersState.GetOffer<SEStateRollBack>("old_se_ferry_2");
    ASSERT_TRUE(rollBack);
    // The time of the last level change comes from customTime on the event's element; the other
    // four values come from the custom block.
    EXPECT_EQ(std::tuple(rollBack->RollbackLoopId, rollBack->LevelFailedSceneSeen, rollBack->MapTutorialCompleted,
                         rollBack->MaxLevelsComplete, rollBack->LastLevelChangeSeconds),
              std::tuple(3, true, true, 5, std::int64_t{1767600500}));
    // Asking for the base class finds an event of any kind, so the casts below are needed to show
    // that it is neither of the two special ones.
    const auto simple = progress.OffersState.GetOffer<SEStateBase>("se_harvest_9");
    ASSERT_TRUE(simple);
    EXPECT_FALSE(dynamic_cast<const SEStateBlockers*>(simple.get()));
    EXPECT_FALSE(dynamic_cast<const SEStateRollBack*>(simple.get()));
}

}  // namespace
}  // namespace Kavro

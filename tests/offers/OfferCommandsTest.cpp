// The commands and checks that every kind of offer shares, on a progress of a few offers.
#include <gmock/gmock.h>

#include "core/Constants.h"
#include "core/json/JsonTypes.h"
#include "core/managers/ManagersHub.h"
#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "offers/OfferLevelChecks.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "support/ExpectedErrors.h"
#include "support/TestEnvironment.h"

namespace Kavro {
namespace {

using namespace testing;
using Result = RequirementCheckResult;
namespace RC = RequirementChecks;

// Drives the shared offer commands and checks against a progress held in memory, with the clock
// moved by hand so that ends and timeouts are met to the second. Tests put offers in through `Add`
// or `Running`, move time with `Skip` or `TestClock().Set`, then either execute a command through
// `_processor` or ask `Why` it would be refused. No manager runs here, so an offer whose time is
// over stays active until a command finishes it. The class below adds nothing to the base state,
// which keeps the tests to the behaviour that the kinds share.
class ScratchOffer : public OfferStateBase {
public:
    ScratchOffer() = default;
    ScratchOffer(std::string id, bool lastChance, ManifestEntry manifest)
        : OfferStateBase(std::move(id), lastChance, std::move(manifest)) {}
};

const JsonSubclass<ScratchOffer, OfferStateBase> scratchType("ScratchOffer");

std::int64_t Now() {
    return TimeHelper::NowTotalSeconds();
}

// Moves the clock that `Now` reads. Times taken earlier in a test keep their values, which is why
// the tests save `started` or `spawned` before they skip.
void Skip(std::int64_t seconds) {
    TestClock().Skip(std::chrono::seconds(seconds));
}

class OfferCommands : public Test {
protected:
    // The returned pointer shares the state with the progress, so a test sees on it what a command
    // later changes.
    std::shared_ptr<ScratchOffer> Add(const std::string& id, bool lastChance, ManifestEntry entry) {
        auto offer = std::make_shared<ScratchOffer>(id, lastChance, std::move(entry));
        _progress.OffersState.AddOffer(offer, true);
        return offer;
    }

    // A fixed offer that ends in `seconds`, started now.
    std::shared_ptr<ScratchOffer> Running(const std::string& id, std::int64_t seconds, bool lastChance = true) {
        // With 100 seconds the entry runs from 10 seconds ago to 100 seconds from now. The
        // duration stays 0 because a fixed entry ends at its own closing time, whenever it was
        // started.
        auto offer = Add(id, lastChance, ManifestEntry("fixed", Now() - 10, Now() + seconds, 0));
        offer->Start();
        return offer;
    }

    // Runs only the preconditions and returns the first that fails, so the progress stays as it
    // was. When several would fail, the order in which the command lists them decides the result
    // that a test expects.
    template <class Command>
    Result Why(const Command& command) {
        const std::vector<Result> results = command.CheckPreconditions(_processor.Context());
        for (Result result : results) {
            if (result != Result::Ok) return result;
        }
        return Result::Ok;
    }

    ManagersHub _managers;
    GameData _gameData;
    PlayerProgress _progress{"player"};
    // Built from the three members above, so it has to stay declared after them.
    CommandProcessor _processor{_managers, _gameData, _progress};
};

TEST_F(OfferCommands, StartsOnceAndLogsTheCommandName) {
    const auto offer = Add("a", false, ManifestEntry("float", 0, 0, 100));
    EXPECT_EQ(StartOfferCommand("a").Serialize(), "CommandName: Kavro.Game.Commands.StartOfferCommand, ");
    EXPECT_TRUE(_processor.TryExecute(StartOfferCommand("a")));
    const std::int64_t started = offer->StartedSec;
    EXPECT_EQ(started, Now());

    // The five seconds make a wrongly accepted second start visible: it would move the start by 5
    // and the end from `started + 100` to `started + 105`.
    Skip(5);
    EXPECT_EQ(Why(StartOfferCommand("a")), Result::OfferIsNotReadyToStart);
    EXPECT_FALSE(_processor.TryExecute(StartOfferCommand("a")));
    EXPECT_EQ(offer->StartedSec, started);
    EXPECT_EQ(offer->GetExpireTime(), started + 100);
}

TEST_F(OfferCommands, AFloatOffersEndCountsFromItsStartNotItsSpawn) {
    const std::int64_t month = 30 * TimeHelper::DAY_IN_S;
    // The entry stays open for 900 seconds, far beyond the run of 100, so the two ends cannot be
    // mistaken for each other.
    const auto offer = Add("a", false, ManifestEntry("float", 0, Now() + 900, 100));
    const std::int64_t spawned = Now();
    EXPECT_EQ(offer->GetExpireTime(), OfferStateBase::NEVER) << "not while it waits to be started";

    // Waiting 40 seconds sets the two possible ends apart: 100 seconds after the spawn, or 140
    // when counted from the start.
    Skip(40);
    ASSERT_TRUE(_processor.TryExecute(StartOfferCommand("a")));
    const std::int64_t started = Now();
    // Were both times equal, the checks below would pass whichever of them the end was counted
    // from.
    ASSERT_NE(offer->SpawnedSec, offer->StartedSec);
    EXPECT_EQ(offer->GetExpireTime(), started + 100);

    // This is 60 seconds into the run, so 40 are still left.
    TestClock().Set(WallTime(std::chrono::seconds(spawned + 100)));
    EXPECT_EQ(RC::OfferIsExpired(_progress, "a"), Result::OfferIsNotYetExpired);
    // The offer counts as expired in the very second of its end, not one later.
    TestClock().Set(WallTime(std::chrono::seconds(started + 100)));
    EXPECT_EQ(RC::OfferIsExpired(_progress, "a"), Result::Ok);

    // The same 40 seconds separate the two readings of the 30 days, which also have to count from
    // the end of the started run.
    TestClock().Set(WallTime(std::chrono::seconds(spawned + 100 + month)));
    EXPECT_EQ(RC::OfferIsExpiredLongAgo(_progress, "a"), Result::OfferIsNotExpiredLongAgo);
    TestClock().Set(WallTime(std::chrono::seconds(started + 100 + month)));
    EXPECT_EQ(RC::OfferIsExpiredLongAgo(_progress, "a"), Result::Ok);
}

TEST_F(OfferCommands, AnExpiredOfferWithALastChanceWaitsForItUntilTheTimeoutHasPassed) {
    const auto offer = Running("a", 100);
    EXPECT_EQ(Why(FinishExpiredOfferCommand("a")), Result::OfferIsNotYetExpired);
    EXPECT_EQ(Why(ActivateOfferLastChanceMode("a")), Result::OfferIsNotYetExpired);

    // Now the offer is exactly at its end: it is expired, but its unused last chance holds back
    // the finish.
    Skip(100);
    EXPECT_EQ(Why(FinishExpiredOfferCommand("a")), Result::OfferHasLastChance);
    Skip(Constants::OfferLastChanceTimeoutSeconds);
    EXPECT_EQ(Why(ActivateOfferLastChanceMode("a")), Result::Ok) << "exactly at the timeout it may still be taken";
    // One second past the timeout the last chance is lost, and that is what lets the finish below
    // go through.
    Skip(1);
    EXPECT_EQ(Why(ActivateOfferLastChanceMode("a")), Result::OfferDoesntHaveUnusedLastChance);
    EXPECT_TRUE(_processor.TryExecute(FinishExpiredOfferCommand("a")));
    EXPECT_EQ(offer->FinishReason, OfferFinishReason::Expired);
    EXPECT_FALSE(offer->IsActive());
}

TEST_F(OfferCommands, ALastChanceRunsFifteenSecondsAndOnceUsedLetsTheOfferFinish) {
    const auto offer = Running("a", 100);
    // The offer ended 100 seconds ago, so the activation below needs a last chance timeout of at
    // least 100 seconds.
    Skip(200);
    ASSERT_TRUE(_processor.TryExecute(ActivateOfferLastChanceMode("a")));
    // The end is counted anew from the activation and replaces the one that has passed.
    EXPECT_EQ(offer->GetExpireTime(), Now() + Constants::OfferLastChanceDurationSeconds);
    EXPECT_TRUE(_processor.TryExecute(SetOfferLastChanceWindowWasOpened("a")));
    EXPECT_EQ(Why(SetOfferLastChanceWindowWasOpened("a")), Result::OfferLastChanceWindowWasOpened);
    EXPECT_EQ(Why(SetOfferWindowWasOpened("a")), Result::OfferIsUsingLastChanceNow);

    Skip(60);
    EXPECT_EQ(Why(FinishExpiredOfferCommand("a")), Result::OfferHasLastChance) << "not while it is being used";
    // No offer "b" was added, so there is nothing to finish and the command is refused.
    EXPECT_TRUE(_processor.TryExecute(FinishExpiredLastChanceOfferCommand("b")) == false);
    // Has to come before the finish: until the last chance is marked as used, the offer is still
    // held by it.
    EXPECT_TRUE(_processor.TryExecute(SetOfferLastChanceModeUsed("a")));
    EXPECT_TRUE(_processor.TryExecute(FinishExpiredOfferCommand("a")));
    EXPECT_EQ(offer->FinishReason, OfferFinishReason::Expired);
}

TEST_F(OfferCommands, TheWindowIsRecordedOnceAndTheLastChanceWindowApart) {
    const auto offer = Running("a", 100);
    EXPECT_TRUE(_processor.TryExecute(SetOfferWindowWasOpened("a")));
    EXPECT_EQ(Why(SetOfferWindowWasOpened("a")), Result::OfferWindowWasOpened);

    // The window seen before the expiry does not stand for the one seen in the last chance.
    Skip(200);
    ASSERT_TRUE(_processor.TryExecute(ActivateOfferLastChanceMode("a")));
    EXPECT_TRUE(_processor.TryExecute(SetOfferLastChanceWindowWasOpened("a")));
    EXPECT_TRUE(offer->WindowWasOpenedWithLastChance);
}

TEST_F(OfferCommands, ChecksOfTheFirstStateJudgeAnOlderFinishedOneOfTheSameId) {
    // Two states share the id from here on: this one, finished at once, and a running one added
    // after it.
    const auto old = Running("a", 100, false);
    old->Finish(OfferFinishReason::Applied, 0);
    Running("a", 100, false);

    EXPECT_EQ(Why(SetOfferWindowWasOpened("a")), Result::OfferIsAlreadyFinished);
    // This check and the next both pass, since one state of the id is running and another is
    // finished. With a repeated id they are not opposites.
    EXPECT_EQ(RC::CheckOfferIsNotFinished(_progress, "a"), Result::Ok);
    EXPECT_EQ(RC::CheckOfferIsFinished(_progress, "a"), Result::Ok);
    EXPECT_EQ(RC::CheckOfferHasNotBeenSpawnedBefore(_progress, "a"), Result::OfferWasSpawnedBefore);
}

TEST_F(OfferCommands, DeactivatesOnlyForAnInactiveEntryAndKeepsTheLatestEntry) {
    const auto offer = Running("a", 100);
    // The flag is the entry's active state, so `true` refuses the command even though the offer
    // itself could be finished.
    EXPECT_EQ(Why(DeactivateOfferCommand("a", true)), Result::ManifestEntryIsNotDeactivated);

    const ManifestEntry latest("a", "regular_offer", 7, "http://x/a");
    // Replaces the entry of a running offer without ending it.
    EXPECT_TRUE(_processor.TryExecute(SetOfferStateManifestCommand("a", latest)));
    EXPECT_EQ(offer->Manifest.Version(), 7);
    EXPECT_EQ(SetOfferStateManifestCommand("a", latest).Serialize(),
              "CommandName: Kavro.Game.Commands.SetOfferStateManifestCommand, offer id: a");

    EXPECT_TRUE(_processor.TryExecute(DeactivateOfferCommand("a", false)));
    EXPECT_EQ(offer->FinishReason, OfferFinishReason::DeactivatedInManifest);
    // The reason given does not matter any more: the offer has been finished, so no active one is
    // found.
    EXPECT_EQ(Why(FinishDeletedOfferCommand("a", OfferFinishReason::Synced)), Result::OfferIsNotActive);
}

TEST_F(OfferCommands, ForceFinishesThirtyDaysAfterTheEndOfTheRun) {
    const std::int64_t month = 30 * TimeHelper::DAY_IN_S;
    struct Case {
        const char* id;
        ManifestEntry entry;
        bool start;
        // From now to the end of the run; NEVER for none.
        std::int64_t end;
    };
    // A fixed offer ends when its entry closes, a started float one after its duration, here 70
    // and not 900. A float one that was never started has no run to count, so the close of its
    // entry at 900 stands in.
    const std::vector<Case> cases = {
        {"fixed", ManifestEntry("fixed", 0, Now() + 50, 0), true, 50},
        {"float started", ManifestEntry("float", 0, Now() + 900, 70), true, 70},
        {"float waiting", ManifestEntry("float", 0, Now() + 900, 70), false, 900},
        {"permanent", ManifestEntry("permanent", 0, 0, 0), true, OfferStateBase::NEVER},
    };
    for (const Case& c : cases) {
        const auto offer = Add(c.id, false, c.entry);
        if (c.start) offer->Start();
    }
    EXPECT_EQ(ForceFinishExpiredOfferCommand("fixed").Serialize(),
              "CommandName: Kavro.Game.Commands.ForceFinishExpiredOfferCommand, offerId: fixed");

    // Taken once, before the loop moves the clock, because every `end` in the table is relative to
    // this moment.
    const std::int64_t start = Now();
    for (const Case& c : cases) {
        if (c.end == OfferStateBase::NEVER) continue;
        // For "fixed" this is 50 seconds plus 30 days less one second after `start`, the last
        // second in which it must be refused.
        TestClock().Set(WallTime(std::chrono::seconds(start + c.end + month - 1)));
        EXPECT_EQ(RC::OfferIsExpiredLongAgo(_progress, c.id), Result::OfferIsNotExpiredLongAgo) << c.id;
        TestClock().Set(WallTime(std::chrono::seconds(start + c.end + month)));
        EXPECT_TRUE(_processor.TryExecute(ForceFinishExpiredOfferCommand(c.id))) << c.id;
        // Looks among all states, since the offer is no longer active once the command has run.
        EXPECT_EQ(_progress.OffersState.FindOffer(c.id)->FinishReason, OfferFinishReason::ForceExpired);
    }
    Skip(100 * month);
    EXPECT_EQ(RC::OfferIsExpiredLongAgo(_progress, "permanent"), Result::OfferIsNotExpiredLongAgo);
}

TEST_F(OfferCommands, ChecksWithoutAnActiveOfferSayItIsNotActive) {
    // The list compiles only while these checks share one signature, taking the progress and an
    // id.
    for (auto check : {RC::OfferIsExpired, RC::OfferIsExpiredLongAgo, RC::OfferDoesntHaveLastChance,
                       RC::OfferHasUnusedLastChance, RC::OfferIsUsingLastChance, RC::OfferIsNotUsingLastChance,
                       RC::OfferHasUsedLastChance, RC::CheckOfferIsNotStarted, RC::CheckOfferIsActive}) {
        EXPECT_EQ(check(_progress, "none"), Result::OfferIsNotActive);
    }
    // Kept out of the loop because it answers differently when the offer is missing.
    EXPECT_EQ(RC::OfferIsNotExpired(_progress, "none"), Result::OfferNotExists);
}

TEST_F(OfferCommands, TheDistributionWindowHoldsBothEnds) {
    const std::int64_t now = Now();
    // A window that opens and closes in the current second still holds it; the next two miss it by
    // one second on either side.
    EXPECT_EQ(RC::DistributionTimeIsSuitable(now, now), Result::Ok);
    EXPECT_EQ(RC::DistributionTimeIsSuitable(now + 1, now + 5), Result::DistributionTimeNotSuitable);
    EXPECT_EQ(RC::DistributionTimeIsSuitable(now - 5, now - 1), Result::DistributionTimeNotSuitable);
}

TEST_F(OfferCommands, AnOfferFinishedExactlyAtTheBoundStillCountsAsActiveInThePeriod) {
    const auto offer = Running("a", 100, false);
    EXPECT_EQ(RC::NoOfferWasActiveDuringPeriodSec<ScratchOffer>(_progress, 60), Result::OfferWasActiveDuringPeriod);
    offer->Finish(OfferFinishReason::Applied, 0);
    // The offer finished exactly 60 seconds ago, which still lies in a period of 60; only at 61
    // does it drop out.
    Skip(60);
    EXPECT_EQ(RC::NoOfferWasActiveDuringPeriodSec<ScratchOffer>(_progress, 60), Result::OfferWasActiveDuringPeriod);
    Skip(1);
    EXPECT_EQ(RC::NoOfferWasActiveDuringPeriodSec<ScratchOffer>(_progress, 60), Result::Ok);
}

TEST_F(OfferCommands, FindsStatesByTheManifestsNameOfTheirKind) {
    // A known kind without states gives an empty list, while an unknown name throws, so a misspelt
    // kind is not taken for one without offers.
    EXPECT_THAT(_progress.OffersState.GetOffersByType("regular_offer"), IsEmpty());
    EXPECT_THAT([&] { _progress.OffersState.GetOffersByType("lantern_offer"); },
                ThrowsMessage<std::logic_error>(StrEq("Unknown offer type 'lantern_offer'")));
}

// A level that lets one kind of offer act in it.
class LanternLevel : public Match3::SandboxM3Context {
public:
    LanternLevel() : SandboxM3Context(Kavro::LevelInfo(1, "saga", 1), {}, nullptr, 1, 1) {}
    bool IsOfferActiveInMatch3Context(OfferType type) const override { return type == OfferType::LO; }
};

TEST_F(OfferCommands, AnOfferActsInALevelOnlyWhereTheLevelLetsItsKind) {
    const LanternLevel level;
    // The answer comes from the level and the kind alone; no offer has been added to the progress.
    EXPECT_EQ(RC::CheckOfferActiveInMatch3Context(level, OfferType::LO), Result::Ok);
    EXPECT_EQ(RC::CheckOfferActiveInMatch3Context(level, OfferType::CO), Result::OfferIsNotValidInMatch3Context);
}

}  // namespace
}  // namespace Kavro

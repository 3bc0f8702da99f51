/*
 * Grants, spends and sells things in a test session and checks the counts, times, events and log
 * lines that result. Most tests write rewards as text, one "type=id=count" per line, which is
 * parsed and applied to the shared progress as one batch. Lives and unlimited times depend on the
 * clock, so the tests move it and read the state again. The payment and offer tests at the end
 * need no session and build their states by hand.
 */
#include "core/CountBounds.h"
#include "progress/LateGameProgress.h"
#include "progress/SessionTest.h"
#include "progress/items/Consumables.h"
#include "progress/items/ItemEvents.h"
#include "progress/items/RewardHelper.h"
#include "progress/puzzles/PuzzlesState.h"
#include "progress/town/TownEvents.h"

namespace Kavro {

namespace {

using testing::ElementsAre;
using Rewards = std::vector<Reward>;

Rewards Parse(std::string_view lines) {
    return GameDataDeserializeHelper::DeserializeToListReward(lines);
}

class ItemsTest : public SessionTest {
protected:
    // Fixes the two numbers that the expected counts and seconds are worked out from: 5 lives, and
    // 1800 seconds for each.
    ItemsTest() {
        Constants::MaxLives = 5;
        Constants::SecondsForRefillOneLife = 1800;
    }

    void Apply(std::string_view rewards, ItemChangeReasonType reason) {
        RewardHelper::ApplyRewards(Progress(), data, Parse(rewards), reason);
    }

    // Bound once, when the fixture is built; it refers to the lives of the progress that the
    // session holds at that moment.
    LivesState& lives = Progress().LivesState;
};

TEST_F(ItemsTest, LivesRefillOneAtATimeAndExtraOnesGoFirst) {
    lives.RemoveOneLife();
    lives.RemoveOneLife();
    EXPECT_EQ(lives.GetCurrentLives(), 3);
    // At the very start of a refill the time left reads 0, not 1800. After 1799 seconds it reads
    // 1, and one second later the life is there.
    EXPECT_EQ(lives.GetSecondsLeftToNextLife(), 0);
    Skip(1799);
    EXPECT_EQ(lives.GetCurrentLives(), 3);
    EXPECT_EQ(lives.GetSecondsLeftToNextLife(), 1);
    Skip(1);
    EXPECT_EQ(lives.GetCurrentLives(), 4);

    // 4 + 2 gives 6, one above the maximum. The next life taken is the extra one, so 5 remain and
    // no refill starts; -1 means that none is running.
    lives.AddLives(2, false);
    EXPECT_EQ(lives.GetCurrentLives(), 6);
    lives.RemoveOneLife();
    EXPECT_EQ(lives.GetCurrentLives(), 5);
    EXPECT_EQ(lives.GetSecondsLeftToNextLife(), -1);
}

TEST_F(ItemsTest, AClockSetBackDoesNotSwallowBoughtLives) {
    lives.RemoveOneLife();
    // The refill now seems to have begun 30 days in the future. The count must stop at 0 rather
    // than go far below it, or the two lives added next would vanish in the deficit.
    Skip(-30 * TimeHelper::DAY_IN_S);
    EXPECT_EQ(lives.GetCurrentLives(), 0);
    lives.AddLives(2, false);
    EXPECT_EQ(lives.GetCurrentLives(), 2);

    // A refill time of zero must give the "no refill" answer and not be divided by.
    Constants::SecondsForRefillOneLife = 0;
    EXPECT_EQ(lives.GetSecondsLeftToNextLife(), -1);
}

TEST_F(ItemsTest, UnlimitedTimeAddsUpAndNothingIsSpentDuringIt) {
    const int bombs = Count("bomb");
    lives.RemoveOneLife();
    // Two grants of 60 seconds make 120, so at 119 both the lives and the bombs are still
    // unlimited.
    Apply("InfiniteLives=0=60\nInfiniteLives=0=60\nInfiniteItem=bomb=120", ItemChangeReasonType::Admin);
    Skip(119);
    lives.RemoveOneLife();
    // During unlimited time a bomb taken is not subtracted, but bombs given are kept: bombs + 2
    // afterwards, not bombs + 1. While it lasts, both counts read 999.
    Apply("Item=bomb=-1\nItem=bomb=2\nLife=0=1", ItemChangeReasonType::InternalLogic);
    EXPECT_EQ(Count("bomb"), 999);
    EXPECT_EQ(lives.GetCurrentLives(), 999);

    Skip(1);
    EXPECT_EQ(Count("bomb"), bombs + 2);
    // One life was taken before the unlimited time and one during it. Only the first counts: 5 - 1
    // + 1 = 5.
    EXPECT_EQ(lives.GetCurrentLives(), 5);

    lives.Sync(TimeHelper::NowTotalSeconds() + 50);
    // A sync with an earlier end does not shorten the time: 50 seconds remain, not 20.
    lives.Sync(TimeHelper::NowTotalSeconds() + 20);
    EXPECT_EQ(lives.GetSecondsOfRemainInfinity(), 50);
}

// An unlimited time that a damaged save left at the end of its number stays unlimited when more is added, and so does a
// count of lives added past the end of its own.
// A grant stops at the bound that every reply is held to, with an error line, and so never wraps: a count at the most
// that a sync answer may hold, an unlimited time at 366 days from now. One already past it, from an earlier build, is
// not moved.
TEST_F(ItemsTest, UnlimitedTimeAndLivesStopAtTheBound) {
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const std::int64_t bound = TimeHelper::NowTotalSeconds() + CountBounds::MaxUnlimitedSeconds;
    const ExpectedErrors errors{"it stops there"};
    // Ten seconds below the largest value, so adding 3600 would overflow.
    Progress().Items.GetItemState("bomb").InfiniteTimeEnd = most - 10;
    Apply("InfiniteItem=bomb=3600\nInfiniteLives=0=3600\nInfiniteItem=star=" +
              std::to_string(CountBounds::MaxUnlimitedSeconds),
          ItemChangeReasonType::Admin);
    EXPECT_EQ(Progress().Items.GetInfiniteTimeEnd("bomb"), most - 10);
    EXPECT_EQ(Progress().Items.GetInfiniteTimeEnd("star"), bound);
    lives.AddInfiniteLives(most);
    EXPECT_EQ(lives.GetInfiniteTimeEnd(), bound);

    lives.AddLives(std::numeric_limits<int>::max(), false);
    EXPECT_EQ(lives.GetFiniteLivesCount(), CountBounds::MaxCount);
    // The three lines come from the bomb, the unlimited lives and the added lives. The star's
    // grant lands exactly on the bound and logs nothing.
    EXPECT_EQ(errors.Lines().size(), 3u);
}

// Lives above the maximum that only an outside progress could hold (the older client's, converted) are counted where
// the sum cannot overflow: the most lives plus 2147483647 wrapped to a negative count, and the gifts' window took
// "more than the maximum less a negative" for a size.
TEST_F(ItemsTest, LivesAboveTheMaximumAtTheIntsLimitCountWithoutWrapping) {
    lives.ForceAirToVelqorMigrationUpdate(0, std::numeric_limits<int>::max(), 0);
    EXPECT_EQ(lives.GetFiniteLivesCount(), CountBounds::MaxCount);
    EXPECT_EQ(lives.GetSecondsLeftToNextLife(), -1);
    // The stored number is still above the bound after one life is gone, so the count reads the
    // same.
    lives.RemoveOneLife();
    EXPECT_EQ(lives.GetCurrentLives(), CountBounds::MaxCount);
}

// A negative reward of lives takes them, as the tutorial takes one, but never more than are held: one of any size
// leaves none, refilled in the time that all of them take. A negative count of puzzle pieces places none, and a
// puzzle already past its pieces gives none back.
TEST_F(ItemsTest, ANegativeGrantTakesNoMoreThanIsHeld) {
    lives.AddLives(1, false);
    // 5 + 1 - 1 leaves 5, and the two lives taken next leave 3 for the huge negative grant.
    Apply("Life=0=-1", ItemChangeReasonType::InternalLogic);
    EXPECT_EQ(lives.GetCurrentLives(), 5);
    lives.RemoveOneLife();
    lives.RemoveOneLife();
    const ExpectedErrors errors{"it stops at none", "it gives none"};
    // The smallest int, written as a subtraction because 2147483648 does not fit an int. It has no
    // positive counterpart, so code that simply negated it would overflow.
    lives.AddLives(-2147483647 - 1, false);
    EXPECT_EQ(lives.GetCurrentLives(), 0);
    // With no lives left, all five have to be refilled: 5 * 1800 = 9000 seconds.
    EXPECT_EQ(lives.GetSecondsToRefillAllLives(), 5 * 1800);

    PuzzlesState& puzzles = Progress().PuzzlesState;
    puzzles.ActivePuzzleAssembledPiecesCount = 3;
    EXPECT_EQ(puzzles.AssemblePiecesToActivePuzzle(-4), 0);
    EXPECT_EQ(puzzles.ActivePuzzleAssembledPiecesCount, 3);
    puzzles.ActivePuzzleAssembledPiecesCount = PuzzlesState::GetMaxPuzzlePiecesCount() + 5;
    EXPECT_EQ(puzzles.AssemblePiecesToActivePuzzle(10), 0);
    // Three calls are cut short above, but only two lines are logged.
    EXPECT_EQ(errors.Lines().size(), 2u);
}

TEST_F(ItemsTest, ACountStopsAtZeroAndAtTheBound) {
    Give("nails", 10);
    Heard<ItemCountChangedEvent> changes;
    Progress().Items.SetAmount("nails", -5, {});
    EXPECT_EQ(Count("nails"), 0);
    EXPECT_EQ(changes.at(0).Delta, -15);

    // Reaches the bound exactly, before any error is expected; only going past it logs a line,
    // once for the nails and once for the rubies.
    Give("nails", static_cast<int>(CountBounds::MaxCount));
    EXPECT_EQ(Count("nails"), CountBounds::MaxCount);
    const ExpectedErrors errors{"it stops there"};
    Give("nails", 1);
    Give("ruby", std::numeric_limits<int>::max());
    EXPECT_EQ(Count("nails"), CountBounds::MaxCount);
    EXPECT_EQ(Count("ruby"), CountBounds::MaxCount);
    EXPECT_EQ(errors.Lines().size(), 2u);
}

TEST_F(ItemsTest, ABatchIsAnnouncedInSavedOrderAndSkipsWhatCannotBeGiven) {
    const SentAnalytics analytics;
    Heard<ItemsCountChangedEvent> batches;
    Heard<RewardsAppliedEvent> applied;
    ExpectedErrors errors{"ApplyReward: unknown type: RandomRequiredBuildingMaterial"};

    // An empty batch announces nothing: the single batch and the first applied event below belong
    // to the next call.
    Apply("", ItemChangeReasonType::Admin);
    Apply("Item=glove=1\nItem=ruby=5\nRandomRequiredBuildingMaterial=0=1\nItem=ruby=-3", ItemChangeReasonType::Admin);

    ASSERT_EQ(batches.size(), 1u);
    // The two ruby rewards are merged into one change, 5 - 3 = 2, and ruby comes before glove
    // although glove was granted first. The applied event keeps the order of the rewards.
    EXPECT_THAT(batches[0].Changes, ElementsAre(ItemChange{"ruby", 2}, ItemChange{"glove", 1}));
    EXPECT_EQ(applied.at(0).ChangedItemIds.at(0), "glove");
    EXPECT_TRUE(Progress().BonusesState.TrickGloveUnlocked);
    // Analytics report the rubies taken by themselves, 3, not the net change of 2.
    EXPECT_THAT(analytics.Values("rubySpend", "amount"), ElementsAre("3"));
}

TEST_F(ItemsTest, UnlocksHappenOnceAndBoughtLivesAreCounted) {
    Heard<CollectionUnlockedEvent> collections;
    Heard<PremiumAvatarUnlockedEvent> avatars;
    // The second round repeats the unlocks, which must raise no further events, while the lives
    // bought add up: 2 + 2 = 4.
    for (int i = 0; i < 2; ++i)
        Apply("UnlockCollection=set_2=1\nPremiumAvatar=10=1\nLife=0=2", ItemChangeReasonType::Purchase);

    EXPECT_EQ(collections.size(), 1u);
    EXPECT_EQ(avatars.size(), 1u);
    EXPECT_EQ(Progress().OrangesState.PayLivesCount, 4);
}

TEST_F(ItemsTest, OnlyItemsAreSummed) {
    // Only the ruby items merge, 1 + 2 = 3. The unlimited hummer and the counted one are different
    // rewards and stay apart, as do the two Life entries. What the second list adds follows the
    // first.
    EXPECT_EQ(RewardHelper::SumRewards(Parse("InfiniteItem=hummer=60\nItem=ruby=1\nLife=0=1"),
                                       Parse("Item=hummer=3\nItem=ruby=2\nLife=0=1")),
              Parse("InfiniteItem=hummer=60\nItem=ruby=3\nLife=0=1\nItem=hummer=3\nLife=0=1"));
}

TEST_F(ItemsTest, RewardsAreCutToWhatThePlayerCanUse) {
    const Rewards offered = Parse("PuzzlePiece=0=5\nUnlockCollection=set_2=1\nUnlockCollection=set_1=1");
    const auto usable = [&] {
        return RewardHelper::ReplaceWithBackupRewards(offered, data, Progress(), Reward::FromCell("Item=ruby=1"));
    };
    // Before the features are open the offer shrinks to nothing, and the backup ruby is not given
    // either.
    EXPECT_EQ(usable(), Rewards());

    Progress().TutorialsState.CollectionsNewTutorialCompleted = true;
    Progress().PuzzlesState.SetIsUnlocked(true);
    Progress().PuzzlesState.ActivatePuzzle("puzzle_1");
    Give("puzzlePiece", 32);
    // With 32 pieces held, 3 of the 5 offered are still of use, which puts the limit at 35. Once
    // it is reached, the backup takes the place of the pieces.
    EXPECT_EQ(usable(), Parse("PuzzlePiece=0=3\nUnlockCollection=set_2=1"));
    Give("puzzlePiece", 3);
    EXPECT_EQ(usable(), Parse("Item=ruby=1\nUnlockCollection=set_2=1"));
}

TEST_F(ItemsTest, OnlyACountGetsThePrefix) {
    const auto text = [&](const char* reward) {
        return RewardHelper::GetRewardLocalizedTextData(data, Reward::FromCell(reward), "x",
                                                        RewardHelper::RewardDescriptionType::SHORT)
            .GetText();
    };
    EXPECT_EQ(text("Item=ruby=5"), "x5");
    // 7200 seconds are shown as a duration of 2 hours, so the text starts with the number and not
    // with the "x".
    EXPECT_THAT(text("InfiniteLives=0=7200"), testing::StartsWith("2"));
    EXPECT_EQ(text("UnlockCollection=set_2=1"), "");

    ExpectedErrors errors{"Unknown reward type"};
    EXPECT_EQ(text("RandomRequiredBuildingMaterial=0=1"), "");
}

TEST_F(ItemsTest, ExtraMovesCostHalfAsMuchAgainEachTime) {
    SetSetting(GameSettingId::ExtraTurnsInMatch3Price, "ruby=9");
    std::vector<int> prices;
    // The price is 9 * 1.5^n, rounded down: 13.5 gives 13, 20.25 gives 20, and 68.34 gives 68. It
    // is worked out from the base each time, as 13 * 1.5 would give 19. After 200 purchases it no
    // longer fits and stays at the largest int.
    for (const int bought : {0, 1, 2, 5, 200}) prices.push_back(PriceHelper::GetBuyExtraTurnsPrice(data, bought).Count);
    EXPECT_THAT(prices, ElementsAre(9, 13, 20, 68, std::numeric_limits<int>::max()));
}

TEST(PaymentsTest, SegmentsFollowTheCompletedPaymentsOfTheirPeriods) {
    struct Case {
        float usd;
        int daysAgo;
        std::string_view segment;
        int cohort;
    };
    // The segment and the cohort look back over different periods: 101 paid 30 days ago still
    // makes a whale but is too old for a cohort, and after 180 days the segment is gone too.
    for (const Case& c : std::initializer_list<Case>{{0.05f, 0, "paying_minnow", 0},
                                                     {5, 29, "paying_minnow", 1},
                                                     {10, 0, "paying_minnow", 2},
                                                     {30, 0, "paying_dolphine", 3},
                                                     {101, 30, "paying_whale", 0},
                                                     {1001, 0, "paying_extra_whale", 4},
                                                     {50, 180, "non_paying", 0}}) {
        PaymentsState payments;
        const std::int64_t then = TimeHelper::NowTotalSeconds() - c.daysAgo * TimeHelper::DAY_IN_S;
        payments.AddPayLog({"pack", "pack", c.usd, then, PayLogStatus::CompletedFromSync});
        // A larger and later payment that was only begun must not change the segment, the cohort
        // or the time since the last payment.
        payments.AddPayLog({"pack", "pack", 5000, then + 1, PayLogStatus::Inited});

        EXPECT_EQ(payments.GetPayerType(), c.segment) << c.usd;
        EXPECT_EQ(payments.GetPayerCohort(), c.cohort) << c.usd;
        EXPECT_EQ(payments.GetSecondsSinceLastPayment(), c.daysAgo * TimeHelper::DAY_IN_S);
    }
}

TEST(PaymentsTest, OfTwoEqualLogsTheLaterIsFoundAndRemoved) {
    PaymentsState payments;
    // The reference is to the log kept in the state, and the next line adds an equal log from it.
    const PayLog& first = payments.AddPayLog({"pack", "pack", 1, 1, PayLogStatus::Inited});
    payments.AddPayLog(first);

    payments.RemovePayLog(*payments.GetPayLogByProductId("pack", false));
    // The logs are equal in value, so the test compares addresses: the one left must be the first.
    EXPECT_THAT(payments.GetNotCompletedPayLogs(), ElementsAre(&first));
}

TEST(OffersTest, AnOfferExpiresByItsDistributionAndMayComeAgainOnceFinished) {
    const auto offer = std::make_shared<PlainOfferState>("a", true, ManifestEntry("float", 0, 0, 100));
    OffersState offers;
    offers.AddOffer(offer, true);
    // The 100 seconds of the "float" distribution count from Start, so an offer not yet started
    // has no expiry.
    EXPECT_EQ(offer->GetExpireTime(), OfferStateBase::NEVER);

    offer->Start();
    // At 100 seconds plus the timeout the last chance is still open; one second later it is over.
    TestClock().Skip(std::chrono::seconds(100 + Constants::OfferLastChanceTimeoutSeconds));
    EXPECT_TRUE(offer->IsInLastChanceCooldownTime());
    TestClock().Skip(std::chrono::seconds(1));
    EXPECT_FALSE(offer->CanActivateLastChance());

    ExpectedErrors errors{"multiple add OfferState: a"};
    const auto again = std::make_shared<PlainOfferState>("a", false, ManifestEntry("permanent", 0, 0, 0));
    // The first offer has run out of time but is not finished, so a second with the same id is
    // refused with an error. Finish is what makes room for it.
    offers.AddOffer(again, true);
    offer->Finish(OfferFinishReason::Expired, 0);
    offers.AddOffer(again, true);
    again->Start();
    // The finished offer is still found by its id, while the search for an active one gives its
    // successor.
    EXPECT_EQ(offers.FindOffer("a"), offer);
    EXPECT_EQ(offers.FindActiveOffer("a"), again);
    EXPECT_EQ(again->GetExpireTime(), OfferStateBase::NEVER);
}

}  // namespace

}  // namespace Kavro

/*
 * Runs the town's commands on a session's progress and checks what each one pays, takes and
 * refuses: level results, quests, collections, return visits, daily bonuses and the mates a level
 * offers. Play() carries a level of building "1" from assignment to its result, while Hold() and
 * ExpectPaid() compare the player's holdings before and after a payout. Tests bend the design data
 * or settings to their case before running the command that reads them, and pass time with Skip().
 */
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "progress/SessionTest.h"
#include "progress/items/BoosterHelper.h"
#include "progress/levels/LevelCommands.h"
#include "progress/levels/LevelEvents.h"
#include "progress/town/TownEvents.h"
#include "support/ExpectedErrors.h"
#include "town/collections/CollectionCommands.h"
#include "town/dailybonus/DailyBonus.h"
#include "town/levels/FinishMatch3Command.h"
#include "town/mates/MateHelper.h"
#include "town/quests/QuestCommands.h"
#include "town/returnvisit/ReturnVisitCommands.h"

namespace Kavro {

namespace {

using enum Match3GameResult;
using enum RequirementCheckResult;
using testing::ElementsAre;

class MetaRulesTest : public SessionTest {
protected:
    /// Starts and finishes the level of the first building.
    void Play(Match3GameResult result, bool isPrizePieceOnBoard = false) {
        // The outcome is not checked, since a building may already have its level: a loss leaves
        // it in place, and a test may have set one itself.
        Run(AssignMatch3LevelForBuildingCommand("1"));
        const auto level = Progress().Buildings.GetMatch3Level("1");
        // A failed ASSERT returns from Play() only; the test that called it goes on.
        ASSERT_TRUE(Run(StartMatch3Command(level, {})));

        // The level result holds a pointer to these statistics, so they have to live until the
        // finish command has run. The outcome is written both here and in the result, and the two
        // must agree.
        Match3::Match3GameStatistics statistics;
        statistics.GameResultState = result;
        const Match3::LevelResult levelResult{.LevelInfo = *level,
                                              .BuildingId = "1",
                                              .Result = result,
                                              .IsPrizePieceOnBoard = isPrizePieceOnBoard,
                                              .Statistics = &statistics};
        // The same two nets are offered with each result, so a test can tell from their count
        // whether the result was paid.
        EXPECT_TRUE(Run(FinishMatch3Command(levelResult, {{RewardType::Item, "material_net", 2}})));
    }

    /// Replaces the first `from` in the shipped main set, which falls into its first level.
    void EditFirstLevel(std::string_view from, std::string_view to) {
        // The text must contain `from`: otherwise find() gives npos and replace() throws
        // out_of_range.
        std::string text = Resources::Read("levels.xml").value();
        data.SetMatch3Levels(GameDataLoading::ParseLevels(text.replace(text.find(from), from.size(), to)));
    }

    // Takes the bonus of the current day and returns what it was. The update comes first because
    // it settles the cycle and day, and the reward is read before the bonus is applied because
    // taking it moves Day on.
    Reward TakeDailyBonus() {
        EXPECT_TRUE(Run(UpdateDailyBonusStateCommand()));
        const Reward reward = DailyBonusHelper::DailyBonusReward(data, Progress(), daily.Day);
        EXPECT_TRUE(Run(ApplyDailyBonusCommand(DailyBonusState::Today() + 1)));
        return reward;
    }

    /// What the player holds that a payout may change.
    struct Holdings {
        std::map<std::string, int> Counts;  // Items held, by id; none of those at 0.
        std::int64_t InfiniteLivesEnd = 0;
    };

    Holdings Hold() {
        Holdings holdings{.InfiniteLivesEnd = Progress().LivesState.GetInfiniteTimeEnd()};
        for (const ItemState& state : Progress().Items.States) {
            // An item spent down to 0 may keep its state, while one never held has none. Leaving
            // out zeros makes the two compare equal.
            if (state.Count != 0) holdings.Counts[state.Id] = state.Count;
        }
        return holdings;
    }

    /// Checks that the holdings changed from `before` by exactly the template's rewards, less what it took.
    void ExpectPaid(Holdings before, std::span<const Reward> rewards, std::span<const Price> taken = {}) {
        // `before` is a copy and is turned into the expected holdings: prices off first, then
        // rewards on. An item missing from the map starts at 0.
        for (const Price& price : taken) before.Counts[price.ItemId] -= price.Count;
        for (const Reward& reward : rewards) {
            switch (reward.Type) {
                case RewardType::Item: before.Counts[reward.Id] += reward.Count; break;
                case RewardType::InfiniteLives:
                    // Unlimited time is added to what is still running, or counts from now if it
                    // has run out. At time 1000, a reward of 3600 gives an end of 4600 if the old
                    // end was 0, and 8600 if it was 5000.
                    before.InfiniteLivesEnd =
                        std::max(before.InfiniteLivesEnd, TimeHelper::NowTotalSeconds()) + reward.Count;
                    break;
                // A reward type added to the data later fails here instead of passing unchecked.
                default: ADD_FAILURE() << "This test has no check for the reward " << reward.Serialize();
            }
        }
        // Matches Hold(), which lists no zeros: 3 held less 3 taken must vanish from the map, not
        // stay as an entry of 0.
        std::erase_if(before.Counts, [](const auto& entry) { return entry.second == 0; });

        const Holdings after = Hold();
        EXPECT_EQ(after.Counts, before.Counts);
        EXPECT_EQ(after.InfiniteLivesEnd, before.InfiniteLivesEnd);
    }

    // References into the session's progress, so they show each command's changes without being
    // fetched again.
    DailyBonusState& daily = Progress().DailyBonusState;
    const Match3LevelsState& levels = Progress().Match3Levels;
};

TEST_F(MetaRulesTest, AWinPaysGivesTheLifeBackAndMovesTheBuildingOn) {
    // Added out of order, as features register; they run in the order of the stages, and within a stage as added.
    std::vector<std::string> order;
    // The name is captured by copy because the parameter is gone by the time the step runs;
    // `order` is captured by reference and must outlive the steps. Each entry notes the count of
    // finished levels, which already includes the level being handled.
    const auto step = [&](LevelResultStage stage, std::string name) {
        LevelResultSteps::Add(stage, name, [&, name](const CommandContext& context, const Match3::LevelResult& result) {
            order.push_back(fmt::format("{} {} {}", name, EnumName(result.Result),
                                        context.Progress.Match3Levels.FinishLevelsCount));
        });
    };
    step(LevelResultStage::MedalTournaments, "medals");
    step(LevelResultStage::CasketOffers, "caskets");
    step(LevelResultStage::PrizePiece, "prize");
    step(LevelResultStage::BattlePass, "pass");
    step(LevelResultStage::Tournaments, "tournaments");
    step(LevelResultStage::Tournaments, "colours");
    // Starts at 1 so that a win that reset the count to 0 would show.
    Progress().OrangesState.PayLivesCount = 1;

    Heard<OnMatch3GameResultEvent> results;
    Play(PlayerWin);
    EXPECT_EQ(Count("material_net"), 2);
    EXPECT_EQ(Progress().LivesState.GetCurrentLives(), Constants::MaxLives);
    EXPECT_EQ(Progress().OrangesState.PayLivesCount, 1);
    // A win takes the level off the building; the next Play() assigns a new one.
    EXPECT_FALSE(Progress().Buildings.GetMatch3Level("1"));
    EXPECT_EQ(Progress().Buildings.FindBuildingState("1")->LevelNumber, 2);

    const SentAnalytics analytics;
    Play(PlayerLose);
    Play(PlayerExit);
    EXPECT_EQ(Count("material_net"), 2);
    EXPECT_EQ(Progress().LivesState.GetCurrentLives(), Constants::MaxLives - 2);
    EXPECT_EQ(Progress().Buildings.GetMatch3Level("1")->Attempts, 2);
    EXPECT_EQ(std::pair(levels.WinInRowCount, levels.LoseInRowCount), std::pair(0, 2));
    // Two lives are gone, but only one spend is reported.
    EXPECT_THAT(analytics.Values("itemSpend", "reason"), ElementsAre("level_loss"));
    // The win runs all six steps, with "colours" after "tournaments" as they were added to the
    // same stage. The loss and the exit run the prize step alone.
    EXPECT_THAT(order,
                ElementsAre("tournaments PlayerWin 1", "colours PlayerWin 1", "pass PlayerWin 1", "prize PlayerWin 1",
                            "caskets PlayerWin 1", "medals PlayerWin 1", "prize PlayerLose 2", "prize PlayerExit 3"));
    EXPECT_EQ(results.size(), 3u);
}

TEST_F(MetaRulesTest, TheBuildingsLevelEventNamesTheLevelAsPlayed) {
    Heard<BuildingLevelCompletedEvent> completed;
    Run(AssignMatch3LevelForBuildingCommand("1"));
    const auto stored = Progress().Buildings.GetMatch3Level("1");
    ASSERT_TRUE(Run(StartMatch3Command(stored, {})));
    LevelInfo played = *stored;
    // Puts the played copy five attempts ahead of the stored level, so an event built from the
    // building's own level would show a smaller number.
    played.Attempts += 5;

    Match3::Match3GameStatistics statistics;
    statistics.GameResultState = PlayerWin;
    EXPECT_TRUE(Run(FinishMatch3Command(
        {.LevelInfo = played, .BuildingId = "1", .Result = PlayerWin, .Statistics = &statistics}, {})));
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].BuildingId, "1");
    EXPECT_EQ(completed[0].LevelInfo->Attempts, played.Attempts);
}

// Losses in a row bring the briefing's booster hint: in the town after three, over a lost level after two. The win
// that ends them starts the streak of wins afresh, and takes the hint away until three more losses.
TEST_F(MetaRulesTest, AWinAfterLossesInARowEndsTheirCountAndTheBoosterHint) {
    Progress().TutorialsState.UnlockBlastTutorialCompleted = true;
    Give("blast", 50);
    const auto hint = [this](bool overALostLevel) {
        return BoosterHelper::GetBoosterUseHint(Progress(), data, overALostLevel);
    };
    const auto streaks = [this] { return std::pair(levels.WinInRowCount, levels.LoseInRowCount); };

    Play(PlayerWin);
    // The middle one is an exit, which lengthens the streak of losses just as a loss does.
    for (int i = 0; i < 3; ++i) Play(i == 1 ? PlayerExit : PlayerLose);
    EXPECT_EQ(streaks(), std::pair(0, 3));
    EXPECT_EQ(hint(false), BoosterId::BLAST);

    Play(PlayerWin);
    // The win from before the losses is not carried over, or this would be 2.
    EXPECT_EQ(streaks(), std::pair(1, 0));
    EXPECT_EQ(hint(false), std::nullopt);
    EXPECT_EQ(hint(true), std::nullopt);
    Play(PlayerWin);
    EXPECT_EQ(streaks(), std::pair(2, 0));

    Play(PlayerLose);
    Play(PlayerLose);
    EXPECT_EQ(streaks(), std::pair(0, 2));
    // Two losses are too few for the town's hint but enough for the one over a lost level.
    EXPECT_EQ(hint(false), std::nullopt);
    EXPECT_EQ(hint(true), BoosterId::BLAST);
    // Wins, losses and exits all count: 1 + 3 + 1 + 1 + 2.
    EXPECT_EQ(levels.FinishLevelsCount, 8);
}

TEST_F(MetaRulesTest, OnlyLevelsPlayedOutWithoutAPieceCountTowardsTheNextPrize) {
    Play(PlayerWin);
    EXPECT_EQ(Progress().PrizePieceState.Attempts, 0);

    Run(DropPrizePieceCommand());
    // A piece was on the board, so this loss does not count, and neither does the exit after it.
    // The later loss without a piece is the first to raise the count.
    Play(PlayerLose, true);
    Play(PlayerExit);
    EXPECT_EQ(Progress().PrizePieceState.Attempts, 0);
    Play(PlayerLose);
    EXPECT_EQ(Progress().PrizePieceState.Attempts, 1);
}

TEST_F(MetaRulesTest, AHardLevelOpensThePuzzlesAndALevelOutsideTheMainSetIsNotHard) {
    // A level the main set lacks is told as an error, and its win goes on to its last step.
    Progress().Buildings.FindBuildingState("1")->SetMatch3LevelInfo(std::make_shared<LevelInfo>(99999, "easy", 1));
    int results = 0;
    LevelResultSteps::Add(LevelResultStage::MedalTournaments, "counted",
                          [&](const CommandContext&, const Match3::LevelResult&) { ++results; });
    {
        // The expected error is confined to this block, so it covers the first win only.
        const ExpectedErrors errors{"There Is no level structure with id: 99999"};
        Play(PlayerWin);
    }
    EXPECT_EQ(results, 1);
    EXPECT_FALSE(Progress().PuzzlesState.GetIsUnlocked());

    // The win above took level 99999 off the building, so the next Play() is given a level of the
    // main set, whose first one is now hard.
    EditFirstLevel("<task ", R"(<task hard="true" )");
    Play(PlayerWin);
    EXPECT_TRUE(Progress().PuzzlesState.GetIsUnlocked());
    EXPECT_GT(Count("puzzlePiece"), 0);
}

TEST_F(MetaRulesTest, AQuestTakesItsMaterialsAndPaysItsRewards) {
    EditTable("QuestTemplates", [](JsonValue::Array& rows) {
        rows[0].Set("RequiredItems", "material_wood=2");
        rows[0].Set("Rewards", "Item=material_rope=3");
    });
    const CompleteCurrentBuildingQuestCommand complete("2");
    Give("material_wood", 1);
    EXPECT_EQ(Refusal(complete), NotEnoughItems);

    // Makes 3 with the one already held; the quest takes 2 and leaves 1.
    Give("material_wood", 2);
    EXPECT_TRUE(Run(complete));
    EXPECT_EQ(Count("material_wood"), 1);
    EXPECT_EQ(Count("material_rope"), 3);
    // The list has a result for each check, not just the first refusal. This one quest was enough
    // to disenchant the building, so completing again fails on two counts.
    EXPECT_THAT(complete.CheckPreconditions(Context()),
                ElementsAre(Ok, BuildingIsNotEnchanted, AllBuildingDisenchantQuestsAreComplete));
}

TEST_F(MetaRulesTest, AssemblingTakesOneFullSetAndLeavesTheRest) {
    const Price element = data.Templates().GetCollectionTemplate("collection_1")->RequiredItems[0];
    // One more than a full set needs, so that a remainder is left to check.
    Give(element.ItemId, element.Count + 1);
    // Tops up what is lacking rather than adding a whole set: the element above is already there
    // in full and gets no more, which is why exactly 1 is left at the end.
    EXPECT_TRUE(Run(AddCollectionRequiredElementsCommand("collection_1")));
    EXPECT_EQ(Refusal(AddCollectionRequiredElementsCommand("collection_1")), EnoughItems);

    const SentAnalytics analytics;
    Run(CollectionGiftSeenCommand("collection_1"));
    // Seeing the gift again sends no second event.
    Run(CollectionGiftSeenCommand("collection_1"));
    EXPECT_TRUE(Run(AssembleCollectionCommand("collection_1")));
    EXPECT_EQ(Refusal(AssembleCollectionCommand("collection_1")), NotEnoughItems);

    EXPECT_EQ(Count(element.ItemId), 1);
    // Assembling clears the mark, so the next full set starts with its gift unseen.
    EXPECT_FALSE(Progress().CollectionsState.GetCollectionState("collection_1").GiftSeen);
    EXPECT_EQ(analytics.Values("seenCompleted", "type").size(), 1u);
    EXPECT_EQ(analytics.Values("itemSpend", "amount").at(0), std::to_string(element.Count));
}

TEST_F(MetaRulesTest, EachCollectionPaysItsRewardsItemByItemForOneSetOfItsElements) {
    for (const CollectionTemplate& collection : data.Templates().GetAllCollections()) {
        SCOPED_TRACE(collection.Id);
        ASSERT_TRUE(Run(AddCollectionRequiredElementsCommand(collection.Id)));
        // Taken after the elements are added and before they are spent, so that the required items
        // count as the price.
        const Holdings before = Hold();
        ASSERT_TRUE(Run(AssembleCollectionCommand(collection.Id)));
        ExpectPaid(before, collection.Rewards, collection.RequiredItems);
    }
}

TEST_F(MetaRulesTest, EachReturnVisitPaysItsRewardsItemByItemOnce) {
    for (const ReturnVisitTemplate& visit : data.Templates().GetReturnVisitTemplates()) {
        SCOPED_TRACE(visit.Id);
        Progress().ReturnVisitState.SetPendingReturnVisit(visit.Id);
        const Holdings before = Hold();
        ASSERT_TRUE(Run(ApplyReturnVisitRewardCommand()));
        ExpectPaid(before, visit.Rewards);

        // The first run used up the pending reward. Setting the next visit makes one pending
        // again.
        EXPECT_EQ(Refusal(ApplyReturnVisitRewardCommand()), NoPendingReturnVisit);
    }
}

TEST_F(MetaRulesTest, DailyBonusDaysChangeAtLocalMidnightAndAMissedOneStartsAnotherCycle) {
    EXPECT_EQ(Refusal(UpdateDailyBonusStateCommand()), DailyBonusNotUnlocked);
    SetSetting(GameSettingId::DailyBonusLevelCondition, "0");
    // Moves local midnight away from midnight UTC, so days counted in UTC would change at the
    // wrong moment.
    TestClock().SetZoneOffset(std::chrono::hours(-5));
    // Stops 59 seconds before local midnight.
    Skip(TimeHelper::SecondsLeftToNextDay() - 59);

    EXPECT_EQ(TakeDailyBonus().Type, RewardType::InfiniteLives);
    EXPECT_EQ(Refusal(UpdateDailyBonusStateCommand()), DailyBonusIsAlreadyTaken);
    const int cycle = daily.DailyBonusTemplate;

    // Now 61 seconds past midnight: two minutes after the first bonus it is another day, and the
    // cycle goes on to its second.
    Skip(120);
    TakeDailyBonus();
    EXPECT_EQ(std::pair(daily.DailyBonusTemplate, daily.Day), std::pair(cycle, 2));

    // Skips over one whole day without a bonus. The cycle is broken, so a different one begins at
    // its first day.
    Skip(2 * TimeHelper::DAY_IN_S);
    TakeDailyBonus();
    EXPECT_NE(daily.DailyBonusTemplate, cycle);
    EXPECT_EQ(daily.Day, 1);
}

TEST_F(MetaRulesTest, ASingleDailyCycleRepeatsAndItsMaterialIsOneThatIsNeeded) {
    SetSetting(GameSettingId::DailyBonusLevelCondition, "0");
    EditTable("DailyBonusTemplates",
              [](JsonValue::Array& rows) { rows = {JsonValue::Parse(R"({"Id": "only", "RewardsByDay": "0"})")}; });
    // Three days in a row are taken from the only cycle there is. It starts over each time, so the
    // index stays 0 and Day ends at 1 instead of 3.
    for (int day = 0; day < 3; ++day) {
        TakeDailyBonus();
        Skip(TimeHelper::DAY_IN_S);
    }
    EXPECT_EQ(std::pair(daily.DailyBonusTemplate, daily.Day), std::pair(0, 1));

    Progress().Quests.SetCompleteState("quest9_1", QuestCompleteState::Active, {});
    const std::string needed = data.Templates().GetQuestTemplate("quest9_1")->RequiredItems[0].ItemId;
    // The id "material" stands for no fixed item: it is replaced by one the active quest requires,
    // and the amount of 2 is kept.
    EXPECT_EQ(DailyBonusHelper::PrepareReward(data, Progress(), {RewardType::Item, "material", 2}),
              Reward(RewardType::Item, needed, 2));
}

TEST_F(MetaRulesTest, AReturnGivesTheOpenedBuildingAnEasyLevelAndDropsTheOthers) {
    Progress().Buildings.SetEnchantState("2", "", BuildingsEnchantState::Disenchanted);
    // Both buildings get a level, so there is one to replace and one to drop.
    for (const char* building : {"1", "2"}) Run(AssignMatch3LevelForBuildingCommand(building));

    Progress().ReturnVisitState.SetPendingReturnVisit("after_a_month");
    EXPECT_TRUE(Run(ApplyReturnVisitLevelsEasingCommand("2")));
    EXPECT_EQ(Progress().Buildings.GetMatch3Level("2")->LevelGroup, "easy");
    EXPECT_FALSE(Progress().Buildings.GetMatch3Level("1"));
    // The easing is spent on the first building opened, while the visit's gift is a separate
    // matter and still waits.
    EXPECT_EQ(Refusal(ApplyReturnVisitLevelsEasingCommand("1")), NoPendingReturnVisit);
    EXPECT_TRUE(Progress().ReturnVisitState.HasPendingReward());

    // The design data has no such visit. The command still succeeds, and the pending gift goes
    // with it.
    Progress().ReturnVisitState.SetPendingReturnVisit("withdrawn");
    EXPECT_TRUE(Run(ApplyReturnVisitLevelsEasingCommand("1")));
    EXPECT_FALSE(Progress().ReturnVisitState.HasPendingReward());
}

TEST_F(MetaRulesTest, ALevelsOwnCatIsFreeAndOtherMatesLastWhileTheirItemsDo) {
    // Lists the mates for the main set's first level, in the order the helper gives them, each
    // followed by a space and marked when free.
    const auto mates = [&] {
        std::string names;
        for (const auto& mate :
             MateHelper::GetAvailableMates(Progress(), data, *data.Match3Levels().GetLevelStructure(0))) {
            names += fmt::format("{}{} ", mate->IsFree ? "free " : "", mate->Id);
        }
        return names;
    };

    for (const char* item : {"monkey", "cat"}) Progress().Items.AddInfinite(item, 60);
    EXPECT_EQ(mates(), "Cat Monkey ");
    // With this parameter the level has the cat as its own, so the cat becomes free even while its
    // item is still running.
    EditFirstLevel("<parameters>", R"(<parameters><param name="hatMax" value="9"/>)");
    EXPECT_EQ(mates(), "free Cat Monkey ");
    // Exactly 60 seconds on, both items have run out: the end of the time no longer counts as
    // held. The monkey goes and the cat stays, because it no longer depends on its item.
    Skip(60);
    EXPECT_EQ(mates(), "free Cat ");
}

}  // namespace

}  // namespace Kavro

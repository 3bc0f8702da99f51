/*
 * Checks how buildings get match-3 levels, how the levels repeat once the last is passed, and how
 * wins are counted by day. The tests set the number of levels and NextLevelId, then ask the levels
 * manager or run the assignment command. Levels from 20 up form the loop, and a level's Cycle
 * tells which round of the loop it belongs to. The wins test instead publishes events and moves
 * the clock on.
 */
#include "progress/SessionTest.h"
#include "progress/levels/M3WinsManager.h"
#include "progress/levels/Match3LevelsHelper.h"
#include "progress/town/BuildingCommands.h"
#include "progress/town/BuildingsHelper.h"

namespace Kavro {

namespace {

class LevelChainTest : public SessionTest {
protected:
    // Disenchants the building first, since the command refuses one that is not, and returns a
    // copy of the level that the command stored.
    LevelInfo Assign(const std::string& buildingId) {
        Progress().Buildings.SetEnchantState(buildingId, "", BuildingsEnchantState::Disenchanted);
        EXPECT_TRUE(Run(ReassignMatch3LevelForBuildingCommand(buildingId)));
        return *Progress().Buildings.GetMatch3Level(buildingId);
    }

    LevelsManager& levels = session.Managers.Get<LevelsManager>();
    Match3LevelsState& state = Progress().Match3Levels;
};

TEST_F(LevelChainTest, ABuildingKeepsItsLevelUntilItIsWon) {
    Heard<NextLevelIdChanged> changes;
    EXPECT_TRUE(Run(AssignMatch3LevelForBuildingCommand("1")));
    EXPECT_EQ(Refusal(AssignMatch3LevelForBuildingCommand("1")), RequirementCheckResult::BuildingAlreadyHasMatch3Level);
    EXPECT_EQ(Refusal(AssignMatch3LevelForBuildingCommand("2")), RequirementCheckResult::BuildingIsNotDisenchanted);
    EXPECT_EQ(state.NextLevelId, 1);
    // One successful assignment and two refused ones make a single event between them.
    EXPECT_EQ(changes.size(), 1u);

    EXPECT_EQ(BuildingsHelper::GetBuildingOfLevel(Progress(), LevelInfo(0, "saga", 99)).Id, "1");
    EXPECT_THROW(BuildingsHelper::GetBuildingOfLevel(Progress(), LevelInfo(0, 0, "saga", 1, 0)), std::logic_error);
}

TEST_F(LevelChainTest, EachLoopHasEveryLaterLevelOnceInAnOrderThatSurvivesARestart) {
    SetLevelCount(40);
    // With 40 levels, ids 0 to 39, the next id 40 is past the end. The argument false asks for a
    // new level only, so there is none; true allows the loop.
    state.NextLevelId = 40;
    EXPECT_FALSE(levels.GetNextLevelInfo(false));

    std::vector<int> loops[2];
    for (int i = 0; i < 40; ++i) {
        // A new manager for each draw stands for a restart: the order can only come from the game
        // data and the progress, not from a manager's memory.
        const LevelInfo level = LevelsManager(data, Progress()).GetNextLevelInfo(true).value();
        // Draws 0 to 19 belong to cycle 0 and draws 20 to 39 to cycle 1.
        ASSERT_EQ(level.Cycle, i / 20);
        loops[i / 20].push_back(level.LevelId);
    }

    EXPECT_NE(loops[0], loops[1]);
    EXPECT_EQ(loops[1], levels.ReshuffledLevels());
    // The two loops differ in order but hold the same levels.
    EXPECT_THAT(loops[0], testing::UnorderedElementsAreArray(loops[1]));
    EXPECT_EQ(std::ranges::min(loops[0]), 20);
    EXPECT_EQ(state.NextLevelId, 40);
}

TEST_F(LevelChainTest, MoreBuildingsThanLoopLevelsStillGetDistinctOnes) {
    // Only levels 20 and 21 are in the loop here, so five buildings need several cycles, and a
    // level is told from its repeat by the pair of id and cycle.
    SetLevelCount(22);
    state.NextLevelId = 22;

    std::set<std::pair<int, int>> assigned;
    for (int building = 1; building <= 5; ++building) {
        const LevelInfo level = Assign(std::to_string(building));
        assigned.emplace(level.LevelId, level.Cycle.value());
    }
    EXPECT_EQ(assigned.size(), 5u);
}

TEST_F(LevelChainTest, ASmallSetHasNoLoop) {
    SetLevelCount(20);
    state.NextLevelId = 20;
    EXPECT_FALSE(Match3LevelsHelper::GetNextLevelInfo(levels, Progress(), true));
}

TEST_F(LevelChainTest, WinsAreCountedByLocalDayForFourWeeks) {
    const M3WinsManager wins(session);
    const auto win = [] { GlobalEventManager::Publish(Match3WonEvent{}); };
    // A reference to the stored list itself, so the checks below see each change made to it in
    // place.
    const auto& saved = *Progress().M3WinsState.GetWins();

    win();
    win();
    Skip(TimeHelper::DAY_IN_S);
    win();
    // Two wins on the first day and one on the next, spread over all 14 days and not just the two
    // with wins.
    EXPECT_FLOAT_EQ(wins.GetAverageWinsCount(14), 3.0f / 14);

    Skip(27 * TimeHelper::DAY_IN_S);
    win();
    EXPECT_EQ(saved.size(), 3u);
    // This is day 28, counting the first as day 0. The average covers days 1 to 28 and so leaves
    // out the first two wins, though their entry is still stored.
    EXPECT_FLOAT_EQ(wins.GetAverageWinsCount(28), 2.0f / 28);

    Skip(TimeHelper::DAY_IN_S);
    win();
    // On day 29 the entry with two wins is gone, and the list begins with one of a single win.
    EXPECT_EQ(saved.front().WinsCount, 1);
}

}  // namespace

}  // namespace Kavro

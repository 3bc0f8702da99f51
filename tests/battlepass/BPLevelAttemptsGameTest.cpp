// The pass's "win within three tries" task in the whole game: each start of a level's board while the season runs is
// a try, a lost level tried again from its briefing is another, and a win on the third try counts.
#include "app/GameTest.h"
#include "battlepass/BPManager.h"
#include "battlepass/BPModel.h"
#include "battlepass/BPStateData.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

using BPLevelAttempts = GameTest;

TEST_F(BPLevelAttempts, AWinOnTheThirdTryCountsForTheTask) {
    game.Boot({.Prepare = [](GameSession& session) { PassTheFirstLevels(session.PlayerProgress()); }});
    const auto& manager = game.Session().Managers.Get<BPManager>();
    game.WaitClearing([&] { return !manager.AllModels().empty(); }, "the pass's season", 1900);
    for (int i = 0; i < 8; ++i) {
        game.ClearTheWay();
        game.Wait(0.5f);
    }
    const std::shared_ptr<BPModel> model = manager.AllModels()[0];
    const std::shared_ptr<BPStateData> state = model->TypedState();
    state->BPWelcomeSceneSeen = true;

    // Today's task is the one of the pool that asks for a win within three tries.
    const std::vector<BPTask> pool = model->TypedConfig()->GetDailyTasks(state->Cohort);
    const auto found = std::ranges::find(pool, BPTaskType::level_3_attempts, &BPTask::Type);
    ASSERT_NE(found, pool.end());
    ASSERT_TRUE(state->UseNewTasksState);
    std::erase_if(state->TasksState, [](const BPTaskStateData& record) { return !record.Weekly; });
    const BPTaskStateData record{.Index = static_cast<int>(found - pool.begin()), .Cohort = state->Cohort};
    state->TasksState.push_back(record);
    const auto task = model->CreateTaskModel(*found, record.TaskId());
    model->UpdateDailyTasks({task});

    const std::string building = LevelDriver::AssignLevel(game, 30);
    const LevelInfo level = *game.Session().PlayerProgress().Buildings.GetMatch3Level(building);
    LevelDriver::OpenBriefing(game, building);
    for (int lost = 0; lost < 2; ++lost) {
        game.Tap("playButton");
        LevelDriver::WaitForBoard(game);
        ASSERT_EQ(state->GetLevelInfo(level)->Attempts, lost + 1);
        LevelDriver::RunOutOfMoves(game);
        game.Tap("PreDefeatUI/closeButton");
        game.WaitForWindow("BriefingUI");
    }
    EXPECT_EQ(state->GetTaskScore(*task), 0);

    game.Tap("playButton");
    LevelDriver::WaitForBoard(game);
    ASSERT_EQ(state->GetLevelInfo(level)->Attempts, 3);
    const int finished = game.Session().PlayerProgress().Match3Levels.FinishLevelsCount;
    LevelDriver::WinAtOnce(game);
    game.WaitClearing([&] { return game.Session().PlayerProgress().Match3Levels.FinishLevelsCount > finished; },
                      "the level's result");
    EXPECT_EQ(state->GetTaskScore(*task), 1);
    EXPECT_EQ(state->GetLevelInfo(level), nullptr) << "the win clears the level's tries";
}

}  // namespace
}  // namespace Kavro

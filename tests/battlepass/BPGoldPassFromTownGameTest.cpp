// The gold pass bought in the town's sale, as a player buys it, is shown on the pass's map: the pass opens on the tab
// it was left on, and a visit left on the tasks tab with tasks done since brings the task's points while the screen
// turns to the map for the purchase. The window must still let the player go and take the levels reached.
#include <memory>

#include "app/GameTest.h"
#include "battlepass/BPCommands.h"
#include "battlepass/BPManager.h"
#include "battlepass/BPModel.h"
#include "battlepass/BPQueueSteps.h"
#include "battlepass/ui/BPWindows.h"
#include "playtest/TownDriver.h"
#include "progress/commands/CommandProcessor.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

class BPGoldPassFromTown : public GameTest {};

TEST_F(BPGoldPassFromTown, APurchaseShownOnTheMapWhileTaskPointsFlyLeavesTheWindowFreeToLeave) {
    BootToThePassIcon(game);
    GameSession& session = game.Session();
    const auto model = session.Managers.Get<BPManager>().AllModels().front();
    const BPStateData& state = *model->TypedState();
    ASSERT_FALSE(state.GoldPassPurchased);
    // The day's tasks done, enough for the first level: their points wait for the tasks tab.
    CommandProcessor& commands = session.CommandProcessor();
    for (const auto& task : model->DailyTasks()) {
        ASSERT_TRUE(commands.Execute(BPAddTaskProgressCommand(model->OfferId(), task->Uid, task->Count, task->Count)));
        ASSERT_FALSE(state.IsTaskSeenCompleted(*task));
    }
    commands.TryExecute(BPSetLastTabCommand(model->OfferId(), 0));
    const int score = state.Score;

    // The town's sale of the gold pass, as the season puts it in the town's queue once.
    commands.TryExecute(BPResetGoldPassSaleSeenCommand(model->OfferId()));
    TownActionQueueManager::Instance().AddAction(std::make_shared<BPGoldPassSalePopupAction>(session, model));
    game.WaitForWindow("BPGoldPassUI");
    game.Tap("BPGoldPassUI/buyButton");
    game.Tap("payButton");
    game.WaitForState("BPGameState");

    // Through the purchase's cutscene, the window comes back over the map with its buttons.
    const auto shown = [&] {
        return state.GoldPassPurchased && state.Score > score && !game.IsOpen("CutsceneUI") &&
               game.FindControl("BPMainUI/closeButton") != nullptr;
    };
    game.WaitClearing(shown, "the pass window's close after the purchase", 30, {"BPMainUI"});
    ASSERT_GE(state.Score, model->TypedConfig()->RewardsScore().at(1)) << "the tasks' points were collected on the way";
    EXPECT_EQ(state.LastTab, 1) << "the purchase is shown on the map";
    ASSERT_NE(UiManager::GetUI<BPMainUI>(), nullptr);
    EXPECT_TRUE(UiManager::GetUI<BPMainUI>()->CanClose()) << "and the back key leaves too";

    // The tasks tab takes the player back, and the rewards tab to the map, where a level reached is taken.
    game.Tap("BPMainUI/tasksTab");
    game.WaitUntil([&] { return game.FindControl("BPMainUI/rewardsTab") != nullptr; }, "the rewards tab", 15);
    game.Tap("BPMainUI/rewardsTab");
    game.WaitUntil([&] { return game.FindControl("claimButton") != nullptr; }, "a level to take", 15);
    game.Tap("claimButton");
    game.WaitUntil([&] { return !state.TakenRewards().empty(); }, "the level taken", 5);
    EXPECT_EQ(state.TakenRewards().size(), 1u);

    // The level's rewards are shown, and tapped away.
    for (int round = 0; round < 40 && !game.FindControl("BPMainUI/closeButton"); ++round) {
        if (!game.ClearTheWay({"BPMainUI"}) && game.FindControl("veil")) game.Tap("veil");
        game.Wait(0.5f);
    }
    game.Tap("BPMainUI/closeButton");
    game.WaitForState("TownState");
}

}  // namespace
}  // namespace Kavro

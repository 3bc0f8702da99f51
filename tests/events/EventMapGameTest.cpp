// An event's own map in the running game, with the shipped calendar and bundles served in-process: its opening, the
// looks of its levels before and after a win, and the briefing that its next level opens.
#include "events/EventGameTest.h"
#include "events/SECommands.h"
#include "events/SELevel.h"
#include "events/SEModel.h"
#include "events/map/LevelMap.h"
#include "events/map/SECore.h"
#include "events/map/SELoader.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "platform/scene/Stage.h"
#include "playtest/TownDriver.h"
#include "progress/commands/CommandProcessor.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

class EventMapGameTest : public EventGameTest {
protected:
    // A player past the first levels, to whom the calendar brings the harvest fair.
    std::shared_ptr<SEModel> BootWithHarvestFair() {
        BootPastTheFirstLevels();
        std::shared_ptr<SEModel> model;
        game.WaitUntil(
            [&] {
                model = FindEvent<SEModel>([](const SEModel& staged) { return staged.BundleId() == "se_harvest"; });
                return model != nullptr;
            },
            "the harvest fair", 600);
        return model;
    }

    // Onto the map, with its opening run and what opens by itself over it closed.
    void Enter(const std::string& eventId, int justCompleted) {
        game.Session().FSM.SetState(std::make_shared<ToSELoaderState>(game.Session(), eventId, justCompleted, SENoLevel,
                                                                      SECoreInitialAction::None));
        game.WaitForState("SEGameState");
        for (int tries = 0; tries < 200 && !TownActionQueueManager::Instance().IsIdle(); ++tries) {
            if (UiManager::GetUI<SEBriefingUI>() || !AnswerWhatOpened(game)) game.Wait(0.25f);
        }
        game.Wait(1);
    }

    bool IsShown(const std::string& level, const char* look) {
        const Node* node = Stage::Root().FindById(level);
        return node && node->ById(look).IsActiveInHierarchy();
    }
};

TEST_F(EventMapGameTest, TheMapShowsTheNextLevelAndAWinMovesItOn) {
    const auto model = BootWithHarvestFair();
    Enter(model->OfferId(), SENoLevel);
    EXPECT_TRUE(model->IsLevelMapWelcomeCutsceneSeen());
    EXPECT_TRUE(IsShown("level1", "active"));
    EXPECT_TRUE(IsShown("level2", "locked"));
    EXPECT_FALSE(IsShown("level2", "active"));

    // Only the next level takes a tap; it opens that level's briefing.
    game.Tap("level1");
    game.WaitUntil([] { return UiManager::GetUI<SEBriefingUI>() != nullptr; }, "the briefing of level 1", 10);
    game.Tap("SEBriefingUI/closeButton");
    game.Wait(1);

    // Back after a win: the level is passed, the next one waits, and its briefing opens by itself.
    game.Session().CommandProcessor().Execute(
        FinishSEMatch3Command(LevelInfo(1, model->OfferId(), 0), Match3GameResult::PlayerWin, nullptr, model));
    Enter(model->OfferId(), 1);
    EXPECT_TRUE(IsShown("level1", "passed"));
    EXPECT_TRUE(IsShown("level2", "active"));
    game.WaitUntil([] { return UiManager::GetUI<SEBriefingUI>() != nullptr; }, "the briefing of level 2", 10);

    // Home leads back to the town.
    game.Tap("SEBriefingUI/closeButton");
    game.Wait(1);
    game.Tap("SEMainUI/homeButton");
    game.WaitForState("TownState");
}

}  // namespace
}  // namespace Kavro

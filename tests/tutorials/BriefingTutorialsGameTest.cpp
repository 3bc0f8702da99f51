// Two tutorials that wait for the same briefing: the first to open keeps the screen.
#include "app/GameTest.h"
#include "events/SEManager.h"
#include "events/SEModel.h"
#include "gamedata/levels/LevelInfo.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"
#include "playtest/gallery/LiveOffers.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tutorials/framework/BaseTutorial.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// The orchard's keys come from the second building's levels, which is restored after each launch so that the event
// comes; the next booster to learn is met on the same briefing.
TEST_F(GameTest, TheOrchardsKeysNoteWaitsWhileABoosterIsTaughtOnTheSameBriefing) {
    game.Boot();
    PlayerProgress& progress = game.Session().PlayerProgress();
    PassTheFirstLevels(progress);
    progress.TutorialsState.SEBlockersBriefingTutorialCompleted = false;
    progress.TutorialsState.UnlockBlastTutorialCompleted = false;
    progress.SavePlayerProgress();
    const auto restoreSecond = [this] {
        if (BuildingState* second = game.Session().PlayerProgress().Buildings.FindBuildingState("2")) {
            second->State = BuildingsEnchantState::Disenchanted;
            if (!second->Match3LevelInfo())
                second->SetMatch3LevelInfoSilently(std::make_shared<LevelInfo>(13, "saga", 0));
        }
    };
    const auto orchard = [this] {
        for (const auto& model : game.Session().Managers.Get<SEManager>().AllModels())
            if (model->BundleId() == "se_orchard") return true;
        return false;
    };
    GalleryOffers::Relaunch(game);
    restoreSecond();
    for (int step = 0; step < 10 && !orchard(); ++step) {
        for (int i = 0; i < 120 && !orchard(); ++i) {
            game.ClearTheWay();
            game.Wait(1);
        }
        if (orchard()) break;
        game.Skip(std::chrono::hours(72));
        GalleryOffers::Relaunch(game);
        restoreSecond();
    }
    ASSERT_TRUE(orchard());
    GalleryOffers::LetOthersPass(game);

    game.Session().PlayerProgress().Match3Levels.NextLevelId = 100;
    LevelDriver::QueueBriefing(game, "2");
    game.WaitForWindow("TutorialUnlockBoosterUI");
    game.Wait(2);
    EXPECT_FALSE(game.IsOpen("TutorialSEBlockersBriefingUI"));
    EXPECT_FALSE(game.Session().PlayerProgress().TutorialsState.SEBlockersBriefingTutorialCompleted);
}

}  // namespace
}  // namespace Kavro

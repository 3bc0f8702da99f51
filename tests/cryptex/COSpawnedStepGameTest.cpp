// The town's step that opens a cryptex offer as it spawns, in the whole game.
#include "app/GameTest.h"
#include "core/time/TimeHelper.h"
#include "cutscenes/window/CutsceneUI.h"
#include "offers/cryptex/COManager.h"
#include "playtest/gallery/LiveOffers.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// The offer may run out while its welcome plays: its popup never comes, and the town's queue goes on once the scene
// has ended.
TEST_F(GameTest, ACryptexThatEndsDuringItsWelcomeLeavesTheTownsQueueFree) {
    game.Boot();
    const auto model = GalleryOffers::WaitForOffer<COManager>(game, "a cryptex offer", false);
    GalleryOffers::LetOthersPass(game);
    Progress().OffersState.COTutorialSceneSeen = false;
    model->TypedState()->WelcomeRepeatSceneSeen = false;

    QueueInTown<COSpawnedPopupAction>(game.Session(), model->OfferId());
    game.WaitClearing([] { return UiManager::GetUI<CutsceneUI>() != nullptr; }, "the cryptex's welcome", 30,
                      {"CutsceneUI"});
    model->State->FinishedSec = TimeHelper::NowTotalSeconds();
    game.WaitUntil(
        [&] {
            if (game.FindControl("CutsceneUI/skipButton")) game.Tap("CutsceneUI/skipButton");
            const auto& queue = TownActionQueueManager::Instance();
            return !UiManager::GetUI<CutsceneUI>() && !dynamic_cast<COSpawnedPopupAction*>(queue.CurrentAction()) &&
                   !queue.HasAction<COSpawnedPopupAction>();
        },
        "the step to end", 30);
    EXPECT_FALSE(game.IsOpen("COInfoPopup"));
}

}  // namespace
}  // namespace Kavro

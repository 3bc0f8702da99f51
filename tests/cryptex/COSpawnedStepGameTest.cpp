// The town's step that opens a cryptex offer as it spawns, in the whole game.
#include "app/GameTest.h"
#include "offers/EndsDuringWelcome.h"
#include "offers/cryptex/COManager.h"
#include "playtest/gallery/LiveOffers.h"
#include "ui/queues/ActionQueueManagers.h"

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
    EndDuringWelcome<COSpawnedPopupAction>(game, *model, "the cryptex's welcome");
    EXPECT_FALSE(game.IsOpen("COInfoPopup"));
}

}  // namespace
}  // namespace Kavro

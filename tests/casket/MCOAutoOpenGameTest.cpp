// The town's step that opens a casket offer by itself, in the whole game.
#include "app/GameTest.h"
#include "offers/EndsDuringWelcome.h"
#include "offers/casket/MCOManager.h"
#include "offers/casket/MCOWindows.h"
#include "playtest/gallery/LiveOffers.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {
namespace {

// The offer may run out while its welcome plays: its window, which would find no offer to show, never comes, and the
// town's queue goes on once the scene has ended.
TEST_F(GameTest, ACasketOfferThatEndsDuringItsWelcomeOpensNoWindowAndLeavesTheTownsQueueFree) {
    game.Boot();
    const auto model = GalleryOffers::WaitForOffer<MCOManager>(game, "a casket offer", true);
    GalleryOffers::LetOthersPass(game);
    Progress().OffersState.MCOTutorialSceneSeen = false;
    model->TypedState()->WelcomeRepeatSceneSeen = false;

    MCOAutoOpenPopupAction::Enqueue<MCOAutoOpenPopupAction>(game.Session(), model->OfferId());
    EndDuringWelcome<MCOAutoOpenPopupAction>(game, *model, "the casket's welcome");
    EXPECT_FALSE(game.IsOpen("MCOOfferUI"));
}

}  // namespace
}  // namespace Kavro

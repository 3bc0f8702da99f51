// The town's step that opens a casket offer by itself, in the whole game.
#include "app/GameTest.h"
#include "offers/EndsDuringWelcome.h"
#include "offers/casket/MCOManager.h"
#include "offers/casket/MCOWindows.h"
#include "platform/storage/Resources.h"
#include "playtest/ServicesHost.h"
#include "playtest/gallery/LiveOffers.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {
namespace {

// Only the casket offer in the calendar, so that its bundle comes in soon and no other offer opens over its welcome.
class CasketCalendar {
protected:
    CasketCalendar() {
        ServicesHost::UseCalendarFile(Resources::ShippedFolder().parent_path() / "services/calendar/casket_offer.json");
    }
    ~CasketCalendar() { ServicesHost::UseCalendarFile({}); }
};

class CasketGameTest : private CasketCalendar, public GameTest {};

// The offer may run out while its welcome plays: its window, which would find no offer to show, never comes, and the
// town's queue goes on once the scene has ended.
TEST_F(CasketGameTest, ACasketOfferThatEndsDuringItsWelcomeOpensNoWindowAndLeavesTheTownsQueueFree) {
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

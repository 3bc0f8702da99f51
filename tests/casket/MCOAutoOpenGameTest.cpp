// The casket offer in the whole game: the town's step that opens it by itself, and the popup at the start of a level.
#include "app/GameTest.h"
#include "offers/EndsDuringWelcome.h"
#include "offers/casket/MCOManager.h"
#include "offers/casket/MCOWindows.h"
#include "platform/storage/Resources.h"
#include "playtest/LevelDriver.h"
#include "playtest/ServicesHost.h"
#include "playtest/gallery/LiveOffers.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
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

// The popup that tells which casket a level carries has no close of its own: neither a tap beside it nor the back key
// takes it away before its time.
TEST_F(CasketGameTest, TheLevelStartPopupStaysItsTimeWhateverThePlayerPresses) {
    game.Boot();
    const auto model = GalleryOffers::WaitForOffer<MCOManager>(game, "a casket offer", true);
    CommandProcessor& commands = game.Session().CommandProcessor();
    commands.TryExecute(StartOfferCommand(model->OfferId()));
    commands.TryExecute(MCOWelcomeSceneSeenCommand(model->OfferId()));
    commands.TryExecute(MCOWelcomeRepeatSceneSeenCommand(model->OfferId()));
    commands.TryExecute(SetOfferWindowWasOpened(model->OfferId()));
    GalleryOffers::LetOthersPass(game);

    LevelDriver::OpenBriefing(game, LevelDriver::AssignLevel(game, 15));
    game.Tap("playButton");
    game.WaitForWindow("MCOMatch3InfoPopup");
    game.Wait(0.8f);
    game.Tap(Vec2(8, 8));
    game.PressKey(Key::Back);
    game.Wait(0.6f);
    EXPECT_TRUE(game.IsOpen("MCOMatch3InfoPopup"));

    game.WaitUntil([&] { return !game.IsOpen("MCOMatch3InfoPopup"); }, "the popup to close by itself", 2);
}

}  // namespace
}  // namespace Kavro

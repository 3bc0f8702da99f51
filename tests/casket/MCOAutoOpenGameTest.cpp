// The casket offer in the whole game: the town's step that opens it by itself, its window's play button, and the popup
// at the start of a level.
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
#include "town/screen/TownScreenEvents.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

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

class CasketGameTest : private CasketCalendar, public GameTest {
protected:
    // The running offer, its welcome seen and its window opened once, so that it no longer opens by itself.
    std::shared_ptr<MCOModel> IntroducedCaskets() {
        const auto model = GalleryOffers::WaitForOffer<MCOManager>(game, "a casket offer", true);
        CommandProcessor& commands = game.Session().CommandProcessor();
        commands.TryExecute(StartOfferCommand(model->OfferId()));
        commands.TryExecute(MCOWelcomeSceneSeenCommand(model->OfferId()));
        commands.TryExecute(MCOWelcomeRepeatSceneSeenCommand(model->OfferId()));
        commands.TryExecute(SetOfferWindowWasOpened(model->OfferId()));
        GalleryOffers::LetOthersPass(game);
        return model;
    }
};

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
    IntroducedCaskets();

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

// After the third attempt the briefing shows the bronze casket leaving once; its tooltip button stays where it was.
TEST_F(CasketGameTest, TheLeavingCasketKeepsItsTooltipButton) {
    game.Boot();
    const auto model = IntroducedCaskets();
    const std::string building = LevelDriver::AssignLevel(game, 15);
    const LevelInfo level(15, "saga", 1);
    for (int attempt = 0; attempt < 3; ++attempt) model->TypedState()->OnLevelStarted(&level);
    model->TypedState()->SetLastBriefSeenState(level, MCOBriefRewardState::Bronze);

    LevelDriver::OpenBriefing(game, building);
    EXPECT_TRUE(game.FindControl("tooltipButton"));
    EXPECT_EQ(model->TypedState()->GetLastBriefSeenState(level), MCOBriefRewardState::Disappeared);
}

// Where the play button sends the camera, and whether the offer's window still stood then.
struct CameraSent : ISubscriber<FindBuildingOnMapEvent> {
    CameraSent() { Subscribe(); }
    void OnEvent(const FindBuildingOnMapEvent& e) override {
        buildings.push_back(e.BuildingId);
        overTheWindow = overTheWindow || UiManager::GetUI<MCOOfferUI>();
    }
    std::vector<std::string> buildings;
    bool overTheWindow = false;
};

// The window goes first, and then the town moves to the building whose level carries the best casket.
TEST_F(CasketGameTest, PlaySendsThePlayerToABriefingOnceTheWindowHasGone) {
    game.Boot();
    IntroducedCaskets();
    GalleryOffers::OpenFromIcon(game, "mcoIcon/button", "MCOOfferUI");
    game.Wait(1);

    CameraSent camera;
    game.Tap("MCOOfferUI/playButton");
    game.WaitForWindow("BriefingUI");
    EXPECT_EQ(camera.buildings.size(), 1u);
    EXPECT_FALSE(camera.overTheWindow);
    EXPECT_FALSE(game.IsOpen("MCOOfferUI"));
}

}  // namespace
}  // namespace Kavro

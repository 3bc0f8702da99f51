// The cryptex below the windows of a level, in the whole game.
#include "app/GameTest.h"
#include "offers/cryptex/COManager.h"
#include "offers/cryptex/COWindows.h"
#include "platform/draw/Camera.h"
#include "playtest/gallery/LiveOffers.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// On a tall narrow screen the win window grows by the cryptex's room, and the cryptex takes it below the window's
// button rather than over it.
TEST_F(GameTest, TheCryptexBelowTheWinWindowLeavesItsButtonFree) {
    game.Resize(640, 960);
    game.Boot();
    const auto model = GalleryOffers::WaitForOffer<COManager>(game, "a cryptex offer", false);
    CommandProcessor& commands = game.Session().CommandProcessor();
    commands.TryExecute(JoinCOCommand(model->OfferId()));
    commands.TryExecute(COWelcomeSceneSeenCommand(model->OfferId()));
    commands.TryExecute(COWelcomeRepeatSceneSeenCommand(model->OfferId()));
    commands.TryExecute(SetOfferWindowWasOpened(model->OfferId()));
    commands.TryExecute(COCheatSetLevelCommand(model->OfferId(), 5));
    GalleryOffers::LetOthersPass(game);

    GalleryOffers::WinLevelClearing(game, 15, "SagaWinUI");
    game.Wait(2);
    // The cryptex's own button over the whole screen takes the taps while it turns: the window's is looked up as it
    // is drawn.
    const UiBase* window = UiManager::ActiveUI();
    ASSERT_NE(window, nullptr);
    const Node* button = window->GetNode().FindById("okButton");
    const auto* panel = window->GetNode().GetInChildren<COPanelUI>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(ScreenRect(*button).Overlaps(ScreenRect(panel->GetNode().ById("body"))));
}

}  // namespace
}  // namespace Kavro

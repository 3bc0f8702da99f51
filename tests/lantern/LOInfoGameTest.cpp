// The lantern offer's help card, in the whole game.
#include <algorithm>

#include "app/GameTest.h"
#include "offers/lantern/LOManager.h"
#include "offers/lantern/LOWindows.h"
#include "playtest/TownDriver.h"
#include "playtest/gallery/LiveOffers.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"

namespace Kavro {
namespace {

// "Got it", and a tap anywhere on the card ("Tap to go on"), close the card and bring the offer's window back.
TEST_F(GameTest, TheLanternsHelpCardClosesOnItsButtonAndOnATapOnTheCard) {
    game.Boot();
    // The lanterns come to a player past the first levels, and their bundle late among the live content's: its turn is
    // awaited before the offer is.
    PassTheFirstLevels(Progress());
    Progress().SavePlayerProgress();
    GalleryOffers::Relaunch(game);
    const auto hasConfig = [&] {
        const auto& repositories = game.Session().Managers.Get<LOManager>().Repositories();
        return std::ranges::any_of(repositories, [](const auto& repository) { return repository->HasConfig(); });
    };
    game.WaitUntil(hasConfig, "the lanterns' bundle", 4000);
    const auto model = GalleryOffers::WaitForOffer<LOManager>(game, "a lantern offer", false);
    CommandProcessor& commands = game.Session().CommandProcessor();
    commands.TryExecute(StartOfferCommand(model->OfferId()));
    commands.TryExecute(LOWelcomeSceneSeenCommand(model->OfferId()));
    commands.TryExecute(LOWelcomeRepeatSceneSeenCommand(model->OfferId()));
    commands.TryExecute(SetOfferWindowWasOpened(model->OfferId()));
    GalleryOffers::LetOthersPass(game);
    GlobalEventManager::Publish(ShowLOClickedEvent{model->OfferId()});
    GalleryOffers::WaitForWindowClearing(game, "LOOfferUI");

    for (const char* control : {"LOInfoUI/okButton", "LOInfoUI/panel"}) {
        game.Wait(1);
        GalleryOffers::TapClearing(game, "LOOfferUI/infoButton", "LOOfferUI");
        game.WaitForWindow("LOInfoUI");
        game.Wait(1);
        game.Tap(control);
        game.WaitUntil([&] { return !game.IsOpen("LOInfoUI"); }, control, 5);
        game.WaitUntil([&] { return game.FindControl("LOOfferUI/infoButton") != nullptr; }, "the offer's window", 5);
    }
}

}  // namespace
}  // namespace Kavro

// The strongbox as its pictures and its whole-game tests find it: started, with rubies in the box, and its windows
// opened as the icon's queue step opens them.
#pragma once

#include <memory>
#include <string>

#include "offers/strongbox/SBOManager.h"
#include "playtest/GameDriver.h"
#include "playtest/gallery/LiveOffers.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"

namespace Kavro::GalleryStrongbox {

// Started, its welcome seen or not, with that many rubies in the box.
inline std::shared_ptr<SBOModel> WaitForBox(GameDriver& game, int rubies, bool welcomeSeen = true) {
    const auto model = GalleryOffers::WaitForOffer<SBOManager>(game, "a strongbox offer", true);
    CommandProcessor& commands = game.Session().CommandProcessor();
    commands.TryExecute(StartOfferCommand(model->OfferId()));
    if (welcomeSeen) commands.TryExecute(SBOWelcomeSeenCommand(model->OfferId()));
    commands.TryExecute(SetOfferWindowWasOpened(model->OfferId()));
    model->TypedState()->CollectedCount = rubies;
    model->TypedState()->MaxRubiesCollectedSeen = true;
    GalleryOffers::LetOthersPass(game);
    // The start above queued the box's own opening, which may have come meanwhile, shown the welcome, and been closed
    // with the others.
    model->TypedState()->WelcomeSeen = welcomeSeen;
    return model;
}

// The window that a tap on the icon opens, opened as the icon's queue step does.
inline void Open(GameDriver& game, const std::shared_ptr<SBOModel>& model, const std::string& window) {
    GalleryOffers::ClearTheWay(game);
    model->StartOfferAndShowPopup();
    GalleryOffers::WaitForWindowClearing(game, window);
}

}  // namespace Kavro::GalleryStrongbox

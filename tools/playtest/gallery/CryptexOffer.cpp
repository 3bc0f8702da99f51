// The cryptex offer's windows, and the cryptex that it puts below the briefing and the win window.
#include "offers/cryptex/COManager.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "playtest/LevelDriver.h"
#include "playtest/gallery/LiveOffers.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

using namespace LevelDriver;

// Takes a running game to each picture of the cryptex offer, in the town, at the briefing and
// after a won level. Every scene but the welcome starts from WaitForCryptex, which leaves the
// offer joined and introduced with a chosen number of wins. The tooltip builds on the info popup
// and that on the icon, while the opened section continues from the win. Steps that another
// offer's window could interrupt go through the GalleryOffers helpers.
constexpr int EasyLevel = 15;

// Joined, its scenes seen, at the count of won levels given.
std::shared_ptr<COModel> WaitForCryptex(GameDriver& game, int wins = 3) {
    const auto model = GalleryOffers::WaitForOffer<COManager>(game, "a cryptex offer", false);
    CommandProcessor& commands = game.Session().CommandProcessor();
    commands.TryExecute(JoinCOCommand(model->OfferId()));
    commands.TryExecute(COWelcomeSceneSeenCommand(model->OfferId()));
    commands.TryExecute(COWelcomeRepeatSceneSeenCommand(model->OfferId()));
    commands.TryExecute(SetOfferWindowWasOpened(model->OfferId()));
    // Set after joining, so the count lands on an offer the player already takes part in.
    commands.TryExecute(COCheatSetLevelCommand(model->OfferId(), wins));
    GalleryOffers::LetOthersPass(game);
    return model;
}

void ShowIcon(GameDriver& game) {
    WaitForCryptex(game);
    GalleryOffers::ScrollToIcons(game, "coIcon/button");
}

void ShowInfo(GameDriver& game) {
    ShowIcon(game);
    GalleryOffers::OpenFromIcon(game, "coIcon/button", "COInfoPopup");
}

void ShowTooltip(GameDriver& game) {
    ShowInfo(game);
    game.Wait(1);
    GalleryOffers::TapClearing(game, "COInfoPopup/capButton2", "COInfoPopup");
}

void ShowWelcome(GameDriver& game) {
    // WaitForCryptex is not used here, because it would mark as seen the very scenes this picture
    // needs.
    const auto model = GalleryOffers::WaitForOffer<COManager>(game, "a cryptex offer", false);
    GalleryOffers::LetOthersPass(game);
    game.Session().PlayerProgress().OffersState.COTutorialSceneSeen = false;
    // Both seen marks are cleared before ShowOffer is called, so that it finds the welcome still
    // to be played.
    model->TypedState()->WelcomeRepeatSceneSeen = false;
    model->ShowOffer();
    GalleryOffers::WaitForWindowClearing(game, "CutsceneUI");
}

void ShowBriefing(GameDriver& game) {
    WaitForCryptex(game);
    QueueBriefing(game, AssignLevel(game, EasyLevel));
    GalleryOffers::WaitForWindowClearing(game, "BriefingUI");
}

// The win that reaches the second stage.
void Win(GameDriver& game) {
    // Five wins are set beforehand, so the level won next is the sixth.
    WaitForCryptex(game, 5);
    GalleryOffers::WinLevelClearing(game, EasyLevel, "SagaWinUI");
}

void OpenSection(GameDriver& game) {
    Win(game);
    game.Wait(3.5f);
    // The tap comes after a pause on the win window, which is named here as the window the button
    // is tapped in.
    GalleryOffers::TapClearing(game, "fullscreenButton", "SagaWinUI");
}

const GalleryEntry entries[] = {
    {"COInfoPopup", ShowInfo},
    {"COInfoPopup-Tooltip", ShowTooltip, GalleryEntry::Start::InTown, 1},
    {"IconSlotCO", ShowIcon},
    {"CutsceneUI-Cryptex", ShowWelcome, GalleryEntry::Start::InTown, 3},
    {"BriefingUI-Cryptex", ShowBriefing, GalleryEntry::Start::InTown, 2},
    {"SagaWinUI-Cryptex", Win, GalleryEntry::Start::InTown, 2},
    {"SagaWinUI-CryptexOpen", OpenSection, GalleryEntry::Start::InTown, 2},
};

}  // namespace
}  // namespace Kavro

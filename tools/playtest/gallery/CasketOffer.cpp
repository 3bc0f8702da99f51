// The casket offer's windows, and the caskets that it puts on the level's windows.
#include "match3/screens/defeat/PreDefeatUI.h"
#include "offers/casket/MCOManager.h"
#include "offers/casket/MCOWindows.h"
#include "platform/window/Screen.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "playtest/LevelDriver.h"
#include "playtest/gallery/LiveOffers.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using namespace LevelDriver;

// Each picture is reached by driving a running game through taps, waits and commands, and the
// table at the end pairs a picture's name with the function that gets there. Every path begins in
// WaitForCaskets, directly or through another scene. In the town, the tooltip builds on the open
// offer window and that on the icon; in a level, the loss and the win share PlayWithCasket, and
// the opened casket carries on from the win. A change to an early step therefore reaches the
// scenes built on it.
constexpr int EasyLevel = 15;

// With introduced false none of the commands below run, so the offer's welcome is not marked as
// seen; ShowWelcome relies on that.
std::shared_ptr<MCOModel> WaitForCaskets(GameDriver& game, bool introduced = true) {
    const std::shared_ptr<MCOModel> model = GalleryOffers::WaitForOffer<MCOManager>(game, "a casket offer", true);
    if (introduced) {
        CommandProcessor& commands = game.Session().CommandProcessor();
        commands.TryExecute(StartOfferCommand(model->OfferId()));
        commands.TryExecute(MCOWelcomeSceneSeenCommand(model->OfferId()));
        commands.TryExecute(MCOWelcomeRepeatSceneSeenCommand(model->OfferId()));
        commands.TryExecute(SetOfferWindowWasOpened(model->OfferId()));
    }
    // The offer opens its window by itself the first time.
    game.Wait(2);
    // The check is made once, after the wait, since a tap on the close button makes sense only if
    // the window did open.
    if (game.IsOpen("MCOOfferUI")) game.Tap("MCOOfferUI/closeButton");
    return model;
}

void ShowIcon(GameDriver& game) {
    WaitForCaskets(game);
    GalleryOffers::ScrollToIcons(game, "mcoIcon/button");
}

void ShowOffer(GameDriver& game) {
    ShowIcon(game);
    GalleryOffers::OpenFromIcon(game, "mcoIcon/button", "MCOOfferUI");
}

void ShowTooltip(GameDriver& game) {
    ShowOffer(game);
    game.Wait(1);
    game.Tap("tooltipGold/tooltipTrigger");
}

void ShowWelcome(GameDriver& game) {
    WaitForCaskets(game, false);
    // Cleared only once the offer is there, and before the wait for the cutscene that depends on
    // it.
    game.Session().PlayerProgress().OffersState.MCOTutorialSceneSeen = false;
    GalleryOffers::WaitForWindowClearing(game, "CutsceneUI");
}

void ShowBriefing(GameDriver& game) {
    WaitForCaskets(game);
    OpenBriefing(game, AssignLevel(game, EasyLevel));
    game.Wait(1.5f);
    game.Tap("mcoBriefReward/tooltipButton");
}

// The popup opens after the goals panel and closes by itself, so it is asked for again as its queue step asks.
void ShowStart(GameDriver& game) {
    const auto model = WaitForCaskets(game);
    StartLevel(game, EasyLevel);
    game.WaitUntil([&] { return !game.IsOpen("MCOMatch3InfoPopup"); }, "the casket's popup to close", 10);
    GlobalEventManager::Publish(MCOMatch3ShowInfoPopupEvent{model->OfferId()});
    game.WaitForWindow("MCOMatch3InfoPopup");
}

void PlayWithCasket(GameDriver& game) {
    WaitForCaskets(game);
    StartLevel(game, EasyLevel);
    // This holds at once if the popup is not open; otherwise it keeps Lose and Win from acting on
    // the level under it.
    game.WaitUntil([&] { return !game.IsOpen("MCOMatch3InfoPopup"); }, "the casket's popup to close", 10);
}

void Lose(GameDriver& game) {
    PlayWithCasket(game);
    RunOutOfMoves(game);
    game.WaitForWindow("PreDefeatUI");
}

void Win(GameDriver& game) {
    PlayWithCasket(game);
    WinAtOnce(game);
    game.WaitForWindow("SagaWinUI");
}

// The casket opens once the win window has closed.
void OpenCasket(GameDriver& game) {
    Win(game);
    game.Wait(2);
    game.Tap("SagaWinUI/okButton");
    game.WaitForWindow("MCOWinPopupUI");
}

// An entry that sets the last number has to spell out the start too, because arguments are given
// in order.
const GalleryEntry entries[] = {
    {"MCOOfferUI", ShowOffer},
    {"MCOOfferUI-Tooltip", ShowTooltip, GalleryEntry::Start::InTown, 1},
    {"IconSlotMCO", ShowIcon},
    {"CutsceneUI-Caskets", ShowWelcome, GalleryEntry::Start::InTown, 3},
    {"BriefingUI-Casket", ShowBriefing, GalleryEntry::Start::InTown, 1},
    {"MCOMatch3InfoPopup", ShowStart, GalleryEntry::Start::InTown, 0.5f},
    {"PreDefeatUI-Casket", Lose},
    {"SagaWinUI-Casket", Win},
    {"MCOWinPopupUI", OpenCasket, GalleryEntry::Start::InTown, 3.5f},
};

}  // namespace
}  // namespace Kavro

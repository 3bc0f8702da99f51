// The strongbox offer's windows: its welcome, its main window at each step of the box, its rules, the popup after a
// won level and the one after a purchase.
#include "offers/strongbox/SBOManager.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "playtest/LevelDriver.h"
#include "playtest/gallery/LiveOffers.h"
#include "playtest/gallery/Strongbox.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {
namespace {

using namespace LevelDriver;
using namespace GalleryStrongbox;

constexpr int EasyLevel = 15;

// The icon shows the box as the town's screen found it: made again for the rubies put in.
void ShowIcon(GameDriver& game) {
    const auto model = WaitForBox(game, 130);
    GlobalEventManager::Publish(OfferModelRemovedEvent{model->OfferId()});
    GlobalEventManager::Publish(OfferModelCreatedEvent{model->OfferId()});
    GalleryOffers::ScrollToIcons(game, "sboIcon/button");
}

void ShowMain(GameDriver& game, int rubies) {
    Open(game, WaitForBox(game, rubies), "SBOMainUI");
}

void ShowWelcome(GameDriver& game) {
    Open(game, WaitForBox(game, 0, false), "SBOWelcomeUI");
}

void ShowInfo(GameDriver& game) {
    ShowMain(game, 40);
    game.Wait(1);
    GalleryOffers::TapClearing(game, "SBOMainUI/infoButton", "SBOMainUI");
    GalleryOffers::WaitForWindowClearing(game, "SBOInfoUI");
}

void ShowTooltip(GameDriver& game) {
    ShowMain(game, 40);
    game.Wait(1);
    GalleryOffers::TapClearing(game, "SBOMainUI/tooltipTrigger", "SBOMainUI");
}

// A won level that puts rubies into the box.
void ShowWin(GameDriver& game) {
    WaitForBox(game, 80);
    GalleryOffers::WinLevelClearing(game, EasyLevel, "SBOMatch3WinUI");
}

void ShowBought(GameDriver& game) {
    const auto model = WaitForBox(game, 180);
    QueueInTown<SBOShowRewardQueueAction>(game.Session(), model->OfferId(), model->BundleId(), model->ResourcesConfig,
                                          180);
    GalleryOffers::WaitForWindowClearing(game, "SBOBuyUI");
}

const GalleryEntry entries[] = {
    {"SBOWelcomeUI", ShowWelcome},
    {"SBOMainUI", [](GameDriver& game) { ShowMain(game, 40); }},
    {"SBOMainUI-Enough", [](GameDriver& game) { ShowMain(game, 130); }},
    {"SBOMainUI-Full", [](GameDriver& game) { ShowMain(game, 200); }},
    {"SBOMainUI-Tooltip", ShowTooltip, GalleryEntry::Start::InTown, 1},
    {"SBOInfoUI", ShowInfo},
    {"IconSlotSBO", ShowIcon},
    {"SBOMatch3WinUI", ShowWin, GalleryEntry::Start::InTown, 1.5f},
    {"SBOBuyUI", ShowBought, GalleryEntry::Start::InTown, 1.5f},
};

}  // namespace
}  // namespace Kavro

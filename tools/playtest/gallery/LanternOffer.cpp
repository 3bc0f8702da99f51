// The lantern offer's windows, and the lanterns that it puts on the level's windows.
#include "offers/lantern/LOManager.h"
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

// Walks the town and a level to the moments where the lantern offer shows. The scenes build on one
// another: the icon leads to the offer window and that to its info, while the briefing leads to
// the board and that to the defeat. They all begin in WaitForLanterns, which relaunches the game,
// so nothing set up in the session before it should be relied on. The table at the end ties each
// scene to its picture.
constexpr int EasyLevel = 15;

// Introduced, with its window seen, at the lantern given.
std::shared_ptr<LOModel> WaitForLanterns(GameDriver& game, LOLevel level = LOLevel::Silver) {
    // With false the offer is awaited in the town's running update, without a second relaunch for
    // a new entry to the town.
    const auto model = GalleryOffers::WaitForOffer<LOManager>(game, "a lantern offer", false);
    CommandProcessor& commands = game.Session().CommandProcessor();
    commands.TryExecute(StartOfferCommand(model->OfferId()));
    commands.TryExecute(LOWelcomeSceneSeenCommand(model->OfferId()));
    commands.TryExecute(LOWelcomeRepeatSceneSeenCommand(model->OfferId()));
    commands.TryExecute(SetOfferWindowWasOpened(model->OfferId()));
    // Written straight into the state after the commands, so every later step meets the lantern
    // asked for: Gold for ShowRising, Silver for the others.
    model->TypedState()->CurrentLOLevel = level;
    // The offer opens its window by itself the first time.
    GalleryOffers::LetOthersPass(game);
    return model;
}

void ShowIcon(GameDriver& game) {
    WaitForLanterns(game);
    GalleryOffers::ScrollToIcons(game, "loIcon/button");
}

void ShowOffer(GameDriver& game) {
    ShowIcon(game);
    GalleryOffers::OpenFromIcon(game, "loIcon/button", "LOOfferUI");
}

void ShowInfo(GameDriver& game) {
    ShowOffer(game);
    game.Wait(1);
    game.Tap("LOOfferUI/infoButton");
    game.WaitForWindow("LOInfoUI");
}

void ShowBriefing(GameDriver& game) {
    WaitForLanterns(game);
    QueueBriefing(game, AssignLevel(game, EasyLevel));
    GalleryOffers::WaitForWindowClearing(game, "BriefingUI");
    game.Wait(1.5f);
    GalleryOffers::TapClearing(game, "BriefingUI/tooltipButton", "BriefingUI");
}

void ShowBoost(GameDriver& game) {
    ShowBriefing(game);
    GalleryOffers::TapClearing(game, "BriefingUI/playButton", "BriefingUI");
    WaitForBoard(game);
}

// The lantern's show at the level's start, while its moves fly to the counter.
void ShowRising(GameDriver& game) {
    const auto model = WaitForLanterns(game, LOLevel::Gold);
    QueueBriefing(game, AssignLevel(game, EasyLevel));
    GalleryOffers::WaitForWindowClearing(game, "BriefingUI");
    game.Wait(1.5f);
    GalleryOffers::TapClearing(game, "BriefingUI/playButton", "BriefingUI");
    // Polled because the animation exists only once the level has begun its show; the 0.7 seconds
    // after it then count from that moment, not from the tap on play.
    game.WaitUntil([&] { return model->GetCurrentLOMatch3Animation() != nullptr; }, "the lantern's show", 60);
    game.Wait(0.7f);
}

void Lose(GameDriver& game) {
    ShowBoost(game);
    RunOutOfMoves(game);
    game.WaitForWindow("PreDefeatUI");
}

const GalleryEntry entries[] = {
    {"LOOfferUI", ShowOffer},
    {"LOInfoUI", ShowInfo},
    {"IconSlotLO", ShowIcon},
    {"BriefingUI-Lantern", ShowBriefing, GalleryEntry::Start::InTown, 1},
    {"Match3MainUI-Lantern", ShowBoost, GalleryEntry::Start::InTown, 3},
    {"Match3MainUI-LanternShow", ShowRising, GalleryEntry::Start::InTown, 0},
    {"PreDefeatUI-Lantern", Lose},
};

}  // namespace
}  // namespace Kavro

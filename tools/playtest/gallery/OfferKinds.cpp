// The windows of the unique pack and of the news messages.
#include "offers/news/NMManager.h"
#include "offers/uniquepack/UPManager.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

// The calendar's pack of the day, once its bundle is in.
std::shared_ptr<UPModel> WaitForPack(GameDriver& game) {
    const auto& manager = game.Session().Managers.Get<UPManager>();
    game.WaitUntil([&] { return !manager.AllModels().empty(); }, "a unique pack", 60);
    return manager.AllModels().front();
}

void ShowPackIcon(GameDriver& game) {
    WaitForPack(game);
}

void ShowPack(GameDriver& game) {
    WaitForPack(game);
    game.Wait(1);
    game.Tap("upIcon/button");
}

void ShowForcedUpdate(GameDriver& game) {
    // The messages' bundles come a few at a time, one batch for each load of the manifest.
    const auto& manager = game.Session().Managers.Get<NMManager>();
    game.WaitUntil([&] { return manager.GetModel("news_hardupdate") != nullptr; }, "the update message", 1900);
    if (game.IsOpen("UPOfferUI")) game.Tap("UPOfferUI/closeButton");
    game.Wait(1);
    manager.GetModel("news_hardupdate")->ShowHardUpdatePopup();
}

const GalleryEntry pack("UPOfferUI", ShowPack);
const GalleryEntry packIcon("IconSlotUP", ShowPackIcon);
const GalleryEntry forcedUpdate("ForceUpdateUI", ShowForcedUpdate);

}  // namespace
}  // namespace Kavro

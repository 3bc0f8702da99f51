// The windows of the unique pack, the regular offer and the news messages.
#include "offers/news/NMManager.h"
#include "offers/regular/ROManager.h"
#include "offers/segmented/SOManager.h"
#include "offers/uniquepack/UPManager.h"
#include "platform/window/Screen.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

// A new launch of the game on the same screen.
void Relaunch(GameDriver& game) {
    const Vec2 size = Screen::Size();
    game.Quit();
    game.Launch();
    game.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
    game.WaitForState("TownState");
}

// The calendar offers its packs and sales to a player past the first levels: a restored building counts its levels.
void ComeBackWithLevels(GameDriver& game) {
    PlayerProgress& progress = game.Session().PlayerProgress();
    BuildingState& building = progress.Buildings.States.front();
    building.State = BuildingsEnchantState::Disenchanted;
    building.LevelNumber = 12;
    progress.SavePlayerProgress();
    Relaunch(game);
}

// The calendar's pack of the day, once its bundle is in.
std::shared_ptr<UPModel> WaitForPack(GameDriver& game) {
    ComeBackWithLevels(game);
    const auto& manager = game.Session().Managers.Get<UPManager>();
    game.WaitUntil([&] { return !manager.AllModels().empty(); }, "a unique pack", 60);
    return manager.AllModels().front();
}

void ShowPackIcon(GameDriver& game) {
    WaitForPack(game);
}

void ShowPack(GameDriver& game) {
    WaitForPack(game);
    game.Wait(2);
    game.Tap("upIcon/button");
}

void ShowForcedUpdate(GameDriver& game) {
    ComeBackWithLevels(game);
    // The messages' bundles come a few at a time, one batch for each load of the manifest.
    const auto& manager = game.Session().Managers.Get<NMManager>();
    game.WaitUntil([&] { return manager.GetModel("news_hardupdate") != nullptr; }, "the update message", 6000);
    if (game.IsOpen("UPOfferUI")) game.Tap("UPOfferUI/closeButton");
    game.Wait(1);
    manager.GetModel("news_hardupdate")->ShowHardUpdatePopup();
}

void ShowRegularOffer(GameDriver& game) {
    ComeBackWithLevels(game);
    // A regular offer spawns as the town is entered, so its bundle has to be in by then.
    const auto hasConfig = [&] {
        const auto& repositories = game.Session().Managers.Get<ROManager>().Repositories();
        return std::ranges::any_of(repositories, [](const auto& repository) { return repository->HasConfig(); });
    };
    game.WaitUntil(hasConfig, "a regular offer's bundle", 1900);
    Relaunch(game);
    const auto& manager = game.Session().Managers.Get<ROManager>();
    game.WaitUntil([&] { return !manager.AllModels().empty(); }, "a regular offer", 60);
    game.Wait(1);
    // The side panel may have unfolded by itself meanwhile (friends' lives in the news tab), and it hides the icon.
    if (game.FindControl("SettingsUI/veil")) game.Tap("SettingsUI/veil");
    game.Wait(1);
    game.Tap("roIcon/button");
}

void ShowSegmentedOffer(GameDriver& game) {
    ComeBackWithLevels(game);
    const auto& manager = game.Session().Managers.Get<SOManager>();
    game.WaitUntil([&] { return !manager.AllModels().empty(); }, "a segmented offer", 1900);
    game.Wait(2);
    game.Tap("soIcon/button");
}

const GalleryEntry pack("UPOfferUI", ShowPack);
const GalleryEntry segmented("SOOfferUI", ShowSegmentedOffer);
const GalleryEntry regular("ROOfferUI", ShowRegularOffer);
const GalleryEntry packIcon("IconSlotUP", ShowPackIcon);
const GalleryEntry forcedUpdate("ForceUpdateUI", ShowForcedUpdate);

}  // namespace
}  // namespace Kavro

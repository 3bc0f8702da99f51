// The windows of the offer kinds and of the news messages.
#include "offers/blackfriday/BFManager.h"
#include "offers/following/FOManager.h"
#include "offers/news/NMManager.h"
#include "offers/pioneer/POManager.h"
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

// Offers open their windows by themselves, one after another; all but `keep` are closed.
void CloseOfferWindows(GameDriver& game, std::string_view keep = "") {
    for (int tries = 0; tries < 4; ++tries) {
        for (const std::string& open : game.Windows()) {
            if (open.ends_with("OfferUI") && open != keep) game.Tap(open + "/closeButton");
        }
        game.Wait(1);
    }
}

// The icon opens the window unless it has opened by itself.
void OpenOfferWindow(GameDriver& game, std::string_view window, std::string_view icon) {
    CloseOfferWindows(game, window);
    if (!game.IsOpen(window)) {
        if (game.FindControl("SettingsUI/veil")) game.Tap("SettingsUI/veil");
        game.Wait(1);
        game.Tap(icon);
    }
    game.WaitUntil([&] { return game.IsOpen(window); }, window);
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
    CloseOfferWindows(game);
}

void ShowPack(GameDriver& game) {
    WaitForPack(game);
    game.Wait(2);
    OpenOfferWindow(game, "UPOfferUI", "upIcon/button");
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
    OpenOfferWindow(game, "ROOfferUI", "roIcon/button");
}

void ShowSegmentedOffer(GameDriver& game) {
    ComeBackWithLevels(game);
    const auto& manager = game.Session().Managers.Get<SOManager>();
    game.WaitUntil([&] { return !manager.AllModels().empty(); }, "a segmented offer", 1900);
    game.Wait(2);
    OpenOfferWindow(game, "SOOfferUI", "soIcon/button");
}

// The calendar's long offers begin a day after the clock's start, the market a week later.
template <class Manager>
auto WaitForOfferAfter(GameDriver& game, std::chrono::hours after, std::string_view what) {
    ComeBackWithLevels(game);
    game.Skip(after);
    Relaunch(game);
    const auto& manager = game.Session().Managers.Get<Manager>();
    game.WaitUntil([&] { return !manager.AllModels().empty(); }, what, 1900);
    CloseOfferWindows(game);
    if (game.FindControl("SettingsUI/veil")) game.Tap("SettingsUI/veil");
    game.Wait(1);
    return manager.AllModels().front();
}

// The pack that follows the product the player just bought: with a mate, or without one.
void ShowFollowingOffer(GameDriver& game, bool withMate) {
    const auto model = WaitForOfferAfter<FOManager>(game, std::chrono::hours(36), "a following offer");
    const auto& variants = model->TypedConfig()->AveragePayerVariants;
    for (const FOOfferVariant& variant : variants) {
        for (const FOOfferVariantGroup& pack : variant.VariantGroups()) {
            const auto rewards = model->GetOfferRewards(pack);
            if (std::ranges::any_of(rewards, [](const Reward& r) { return r.Id == "dog"; }) != withMate) continue;
            model->GetFOPopup().Initialize(model->OfferId(), pack, rewards);
            return;
        }
    }
}

void ShowPioneerOffer(GameDriver& game) {
    const auto model = WaitForOfferAfter<POManager>(game, std::chrono::hours(36), "a pioneer offer");
    const auto variant = model->TypedConfig()->SelectOfferVariantForPlayer(game.Session().PlayerProgress());
    model->GetPOPopup().Initialize(model->OfferId(), *variant);
}

void ShowBlackFriday(GameDriver& game) {
    WaitForOfferAfter<BFManager>(game, std::chrono::hours(7 * 24 + 12), "the midnight market");
    OpenOfferWindow(game, "BFOfferUI", "bfIcon/button");
}

// The craft fair's regular offer, whose packs give tools beside the rubies.
void ShowConvertingOffer(GameDriver& game) {
    ComeBackWithLevels(game);
    game.Skip(std::chrono::hours(24));
    Relaunch(game);
    // A regular offer spawns as the town is entered, so its bundle has to be in by then.
    const auto hasConfig = [&] {
        const auto& repositories = game.Session().Managers.Get<ROManager>().Repositories();
        return std::ranges::any_of(repositories, [](const auto& repository) {
            return repository->Entry().BundleId() == "ro_craft_fair" && repository->HasConfig();
        });
    };
    game.WaitUntil(hasConfig, "the craft fair's bundle", 1900);
    Relaunch(game);
    const auto& manager = game.Session().Managers.Get<ROManager>();
    const auto fair = [&] {
        for (const auto& model : manager.AllModels())
            if (model->BundleId() == "ro_craft_fair") return model;
        return std::shared_ptr<ROModel>();
    };
    game.WaitUntil([&] { return fair() != nullptr; }, "the craft fair", 1900);
    if (game.FindControl("SettingsUI/veil")) game.Tap("SettingsUI/veil");
    game.Wait(1);
    CloseOfferWindows(game, "ROConvertingOfferUI");
    if (!game.IsOpen("ROConvertingOfferUI")) fair()->TryShowOfferByClick();
    game.WaitUntil([&] { return game.IsOpen("ROConvertingOfferUI"); }, "the fair's window");
}

void ShowNewsMessages(GameDriver& game) {
    ComeBackWithLevels(game);
    const auto& manager = game.Session().Managers.Get<NMManager>();
    game.WaitUntil([&] { return manager.HasMessagesToShow(); }, "the news messages", 1900);
    CloseOfferWindows(game);
    game.Tap("newsTab/foldedState");
}

const GalleryEntry following("FOOfferUI", [](GameDriver& game) { ShowFollowingOffer(game, true); });
const GalleryEntry followingNoMate("FOOfferUI-nomate", [](GameDriver& game) { ShowFollowingOffer(game, false); });
const GalleryEntry pioneer("POOfferUI", ShowPioneerOffer);
const GalleryEntry blackFriday("BFOfferUI", ShowBlackFriday);
const GalleryEntry newsMessages("NewsMessagesUI-messages", ShowNewsMessages);
const GalleryEntry converting("ROConvertingOfferUI", ShowConvertingOffer);
const GalleryEntry pack("UPOfferUI", ShowPack);
const GalleryEntry segmented("SOOfferUI", ShowSegmentedOffer);
const GalleryEntry regular("ROOfferUI", ShowRegularOffer);
const GalleryEntry packIcon("IconSlotUP", ShowPackIcon);
const GalleryEntry forcedUpdate("ForceUpdateUI", ShowForcedUpdate);

}  // namespace
}  // namespace Kavro

// The windows of the offer kinds and of the news messages.
#include <filesystem>
#include <fstream>
#include <initializer_list>

#include <fmt/format.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "offers/blackfriday/BFManager.h"
#include "offers/blackfriday/BFOfferUI.h"
#include "offers/following/FOManager.h"
#include "offers/news/NMManager.h"
#include "offers/pioneer/POManager.h"
#include "offers/regular/ROManager.h"
#include "offers/segmented/SOManager.h"
#include "offers/uniquepack/UPManager.h"
#include "platform/motion/Animator.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Resources.h"
#include "platform/window/Screen.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "playtest/TownDriver.h"
#include "playtest/gallery/LiveOffers.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "town/news/NewsMessagesUI.h"

namespace Kavro {
namespace {

using GalleryOffers::Relaunch;

// The calendar offers its packs and sales to a player past the first levels: a restored building counts its levels.
void ComeBackWithLevels(GameDriver& game) {
    PlayerProgress& progress = game.Session().PlayerProgress();
    PassTheFirstLevels(progress);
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
    GalleryOffers::TapIcon(game, "upIcon/button");
}

// The shipped news messages, with the given ones sent to this client too: the calendar sends the two that ask for an
// update only to clients older than the version they ask for, and their windows are shown here whatever the version.
std::filesystem::path NewsForThisClient(std::initializer_list<std::string_view> ids) {
    std::ifstream shipped(Resources::ShippedFolder().parent_path() / "services/calendar/news.json");
    nlohmann::ordered_json calendar = nlohmann::ordered_json::parse(shipped);
    for (auto& entry : calendar["entries"]) {
        if (std::ranges::find(ids, entry.value("id", "")) != ids.end()) entry.erase("for_versions_below");
    }
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / fmt::format("news-for-this-client-{}.json", ::getpid());
    std::ofstream(file) << calendar.dump(2);
    return file;
}

void ShowForcedUpdate(GameDriver& game) {
    ComeBackWithLevels(game);
    // The messages' bundles come a few at a time, one batch for each load of the manifest.
    const auto& manager = game.Session().Managers.Get<NMManager>();
    game.WaitUntil([&] { return manager.GetModel("news_hardupdate") != nullptr; }, "the update message", 6000);
    GalleryOffers::LetOthersPass(game);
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
    game.WaitClearing([&] { return !manager.AllModels().empty(); }, "a regular offer", 60);
    GalleryOffers::TapIcon(game, "roIcon/button");
}

void ShowSegmentedOffer(GameDriver& game) {
    ComeBackWithLevels(game);
    const auto& manager = game.Session().Managers.Get<SOManager>();
    game.WaitClearing([&] { return !manager.AllModels().empty(); }, "a segmented offer", 1900);
    GalleryOffers::TapIcon(game, "soIcon/button");
}

// The calendar's long offers begin a day after the clock's start, the market a week later.
template <class Manager>
auto WaitForOfferAfter(GameDriver& game, std::chrono::hours after, std::string_view what) {
    ComeBackWithLevels(game);
    game.Skip(after);
    Relaunch(game);
    const auto& manager = game.Session().Managers.Get<Manager>();
    game.WaitClearing([&] { return !manager.AllModels().empty(); }, what, 1900);
    GalleryOffers::LetOthersPass(game);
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
    // It opens by itself once it starts; else its icon opens it.
    if (!game.IsOpen("BFOfferUI")) GalleryOffers::TapIcon(game, "bfIcon/button");
    game.WaitClearing([&] { return game.IsOpen("BFOfferUI"); }, "the market's window", 30, {"BFOfferUI"});
}

// A pack bought in the window turns sold there, the window takes input again, and opened anew it shows the pack sold.
void ShowBlackFridayPackSold(GameDriver& game) {
    ShowBlackFriday(game);
    game.Tap("BFOfferUI/buyButton");
    game.Tap("payButton");
    game.Tap("continueButton");
    const auto turnedSold = [] {
        const auto* window = Stage::Find<BFOfferUI>();
        const auto animators = window ? window->GetNode().GetAllInChildren<Animator>() : std::vector<Animator*>{};
        return std::ranges::any_of(animators, [](const Animator* animator) {
            return animator->GetNode().Name() == "soldAnimator" && animator->CurrentClip() == "ToSold";
        });
    };
    game.WaitUntil(turnedSold, "the bought pack to turn sold");
    game.Wait(1);
    game.Tap("BFOfferUI/closeButton");
    game.WaitUntil([&] { return !game.IsOpen("BFOfferUI"); }, "the market's window to close");
    GalleryOffers::TapIcon(game, "bfIcon/button");
    game.WaitForWindow("BFOfferUI");
    game.Wait(1);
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
    game.WaitClearing([&] { return fair() != nullptr; }, "the craft fair", 1900);
    GalleryOffers::LetOthersPass(game);
    if (game.FindControl("SettingsUI/veil")) game.Tap("SettingsUI/veil");
    game.Wait(1);
    fair()->TryShowOfferByClick();
    game.WaitClearing([&] { return game.IsOpen("ROConvertingOfferUI"); }, "the fair's window", 30,
                      {"ROConvertingOfferUI"});
}

void ShowNewsMessages(GameDriver& game) {
    ComeBackWithLevels(game);
    const auto& manager = game.Session().Managers.Get<NMManager>();
    game.WaitClearing([&] { return manager.HasMessagesToShow(); }, "the news messages", 5000);
    GalleryOffers::LetOthersPass(game);
    game.Tap("newsTab/foldedState");
}

const GalleryEntry following("FOOfferUI", [](GameDriver& game) { ShowFollowingOffer(game, true); });
const GalleryEntry followingNoMate("FOOfferUI-nomate", [](GameDriver& game) { ShowFollowingOffer(game, false); });
const GalleryEntry pioneer("POOfferUI", ShowPioneerOffer);
const GalleryEntry blackFriday("BFOfferUI", ShowBlackFriday);
const GalleryEntry blackFridaySold("BFOfferUI-sold", ShowBlackFridayPackSold);
const GalleryEntry newsMessages("NewsMessagesUI-messages", ShowNewsMessages);
const GalleryEntry converting("ROConvertingOfferUI", ShowConvertingOffer);
const GalleryEntry pack("UPOfferUI", ShowPack);
const GalleryEntry segmented("SOOfferUI", ShowSegmentedOffer);
const GalleryEntry regular("ROOfferUI", ShowRegularOffer);
const GalleryEntry packIcon("IconSlotUP", ShowPackIcon);
const GalleryEntry forcedUpdate("ForceUpdateUI", ShowForcedUpdate, GalleryEntry::Start::InTown, 2,
                                [] { return NewsForThisClient({"news_hardupdate"}); });
// The news list at the message of an update, in the form that a player who has updated sees it.
const GalleryEntry updateNews(
    "NewsMessagesUI-update",
    [](GameDriver& game) {
        ComeBackWithLevels(game);
        const auto& manager = game.Session().Managers.Get<NMManager>();
        game.WaitUntil([&] { return manager.GetModel("news_update") != nullptr; }, "the update message", 6000);
        GalleryOffers::LetOthersPass(game);
        game.Tap("newsTab/foldedState");
        game.Wait(1);
        auto* news = Stage::Root().GetInChildren<NewsMessagesUI>();
        if (!news || !news->GetMessageItemById("news_update"))
            throw std::runtime_error("The news list holds no update message");
        news->ScrollToMessage("news_update");
    },
    GalleryEntry::Start::InTown, 2,
    [] {
        return NewsForThisClient({"news_update", "news_hardupdate"});
    });

}  // namespace
}  // namespace Kavro

// The casket offer's windows, and the caskets that it puts on the level's windows.
#include "match3/screens/defeat/PreDefeatUI.h"
#include "offers/casket/MCOManager.h"
#include "offers/casket/MCOWindows.h"
#include "platform/window/Screen.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "playtest/LevelDriver.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using namespace LevelDriver;

constexpr int EasyLevel = 15;

void Relaunch(GameDriver& game) {
    const Vec2 size = Screen::Size();
    game.Quit();
    game.Launch();
    game.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
    game.WaitForState("TownState");
}

// A player past the levels that the calendar asks for, with the puzzles open, on a day when caskets are offered.
std::shared_ptr<MCOModel> WaitForCaskets(GameDriver& game, bool introduced = true) {
    PlayerProgress& progress = game.Session().PlayerProgress();
    BuildingState& building = progress.Buildings.States.front();
    building.State = BuildingsEnchantState::Disenchanted;
    building.LevelNumber = 12;
    progress.PuzzlesState.SetIsUnlocked(true);
    progress.SavePlayerProgress();
    Relaunch(game);

    // The offer spawns as the town is entered, once its bundle is in; the calendar offers it six days in ten.
    const auto hasConfig = [&] {
        const auto& repositories = game.Session().Managers.Get<MCOManager>().Repositories();
        return std::ranges::any_of(repositories, [](const auto& repository) { return repository->HasConfig(); });
    };
    for (int day = 0; day < 10 && !hasConfig(); ++day) {
        game.Wait(30);
        if (!hasConfig()) game.Skip(std::chrono::hours(24));
    }
    game.WaitUntil(hasConfig, "the caskets' bundle", 600);
    Relaunch(game);
    const auto& manager = game.Session().Managers.Get<MCOManager>();
    game.WaitUntil([&] { return !manager.AllModels().empty(); }, "a casket offer", 60);
    const std::shared_ptr<MCOModel> model = manager.AllModels().front();
    if (introduced) {
        CommandProcessor& commands = game.Session().CommandProcessor();
        commands.TryExecute(StartOfferCommand(model->OfferId()));
        commands.TryExecute(MCOWelcomeSceneSeenCommand(model->OfferId()));
        commands.TryExecute(MCOWelcomeRepeatSceneSeenCommand(model->OfferId()));
        commands.TryExecute(SetOfferWindowWasOpened(model->OfferId()));
    }
    // The offer opens its window by itself the first time.
    game.Wait(2);
    if (game.IsOpen("MCOOfferUI")) game.Tap("MCOOfferUI/closeButton");
    return model;
}

// The side panel scrolls its icons, and the casket's comes after those of the shop's offers.
void ScrollToIcon(GameDriver& game) {
    game.Wait(1);
    if (game.FindControl("SettingsUI/veil")) game.Tap("SettingsUI/veil");
    game.Wait(1);
    for (int i = 0; i < 6 && game.FindControl("TownMainUI/scrollDown"); ++i) {
        game.Tap("TownMainUI/scrollDown");
        game.Wait(0.5f);
    }
}

void ShowIcon(GameDriver& game) {
    WaitForCaskets(game);
    ScrollToIcon(game);
}

void ShowOffer(GameDriver& game) {
    ShowIcon(game);
    game.Tap("mcoIcon/button");
    game.WaitForWindow("MCOOfferUI");
}

void ShowTooltip(GameDriver& game) {
    ShowOffer(game);
    game.Wait(1);
    game.Tap("tooltipGold/tooltipTrigger");
}

void ShowWelcome(GameDriver& game) {
    WaitForCaskets(game, false);
    game.Session().PlayerProgress().OffersState.MCOTutorialSceneSeen = false;
    game.WaitForWindow("CutsceneUI");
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

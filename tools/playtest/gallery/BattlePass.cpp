// The battle pass's windows: the pass with its tasks, its map with the road, the gold pass on sale and at its last
// chance, the rules, a taken level, the season's rewards, the season complete, its spot in the town, and the card of
// its collection.
#include "battlepass/BPCommands.h"
#include "battlepass/BPManager.h"
#include "battlepass/map/BPMapViews.h"
#include "battlepass/map/BPTutorialSteps.h"
#include "battlepass/ui/BPTasksPanel.h"
#include "battlepass/ui/BPWindows.h"
#include "platform/draw/Camera.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "playtest/TownDriver.h"
#include "playtest/TutorialDriver.h"
#include "playtest/gallery/LiveOffers.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "town/collections/CollectionCommands.h"

namespace Kavro {
namespace {

using GalleryOffers::Relaunch;

// The offers that open by themselves now and then are not what these pictures are of.
void CloseOthers(GameDriver& game, std::string_view kept = "BPMainUI") {
    for (const std::string& window : game.Windows()) {
        if (window != kept && game.FindControl(window + "/closeButton")) game.Tap(window + "/closeButton");
    }
}

// A player past the first levels, with the season running and its welcome seen.
std::shared_ptr<BPModel> Season(GameDriver& game) {
    PlayerProgress& progress = game.Session().PlayerProgress();
    PassTheFirstLevels(progress);
    progress.SavePlayerProgress();
    Relaunch(game);
    const auto& manager = game.Session().Managers.Get<BPManager>();
    game.WaitUntil([&] { return !manager.AllModels().empty(); }, "a battle-pass season", 1900);
    const auto model = manager.AllModels().front();
    game.WaitUntil([&] { return !model->DailyTasks().empty(); }, "the season's tasks", 60);
    // The welcome plays as the season starts, and opens the pass when it ends; it is not what these pictures are of.
    for (int i = 0; i < 30 && !model->TypedState()->BPWelcomeSceneSeen; ++i) {
        if (game.FindControl("skipButton")) game.Tap("skipButton");
        game.Wait(1);
    }
    // As if the player had been through the pass's introduction.
    game.Session().CommandProcessor().TryExecute(BPWelcomeSceneSeenCommand(model->OfferId()));
    if (const auto& close = BPTutorialSteps::Instance().CloseIcon) close();
    // The pass that the welcome opened, and the sale of the gold pass that follows a first opening.
    for (int i = 0; i < 6; ++i) {
        game.Wait(1);
        for (const char* window : {"BPGoldPassUI", "BPMainUI"}) {
            if (game.IsOpen(window)) game.Tap(std::string(window) + "/closeButton");
        }
    }
    game.WaitForState("TownState");
    for (int i = 0; i < 6; ++i) {
        CloseOthers(game, "");
        game.Wait(0.5f);
    }
    return model;
}

void WithScore(const std::shared_ptr<BPModel>& model, int score) {
    model->TypedState()->Score = score;
    model->TypedState()->SeenScore = score;
}

void OpenPass(GameDriver& game, const std::shared_ptr<BPModel>& model) {
    // The pass opens from the town's icon, with no other window over the town.
    for (int i = 0; i < 5; ++i) {
        for (const std::string& window : game.Windows()) {
            if (game.FindControl(window + "/closeButton")) game.Tap(window + "/closeButton");
        }
        game.Wait(0.5f);
    }
    model->OpenBP(false);
    game.WaitForState("BPGameState");
    game.Wait(1);
    for (Rounds rounds(10); game.FindControl("skipButton") && rounds.Next();) {
        game.Tap("skipButton");
        game.Wait(1);
    }
}

// The season's pass, opened at its tasks.
std::shared_ptr<BPModel> OpenTasks(GameDriver& game) {
    const auto model = Season(game);
    model->TypedState()->LastTab = 0;
    OpenPass(game, model);
    return model;
}

void ShowTasks(GameDriver& game) {
    OpenTasks(game);
}

// The season complete: the score bar in its finished look.
void ShowComplete(GameDriver& game) {
    const auto model = Season(game);
    WithScore(model, model->TypedConfig()->MaxScore());
    model->TypedState()->LastTab = 0;
    OpenPass(game, model);
}

void ShowRoad(GameDriver& game) {
    const auto model = Season(game);
    WithScore(model, 200);
    // The first two levels are taken, so the road opens at the third.
    for (const char* id : {"silver_1", "silver_2"}) model->TypedState()->SetRewardTaken(id);
    model->TypedState()->LastTab = 1;
    OpenPass(game, model);
}

// A tap on a reward beside the road: what its level gives.
void ShowRewardTooltip(GameDriver& game) {
    ShowRoad(game);
    // The first reward in view whose bubble tells it.
    for (BPRewardSlot* slot : Stage::Root().GetAllInChildren<BPRewardSlot>()) {
        if (!slot->GetNode().IsActiveInHierarchy() || !slot->GetNode().FindById("tooltip")) continue;
        const Vec2 at = ScreenRect(slot->GetNode()).Center();
        if (at.x < Screen::Size().x * 0.3f || at.y < Screen::Size().y * 0.3f || at.y > Screen::Size().y * 0.8f)
            continue;
        game.Tap(at);
        return;
    }
    throw std::runtime_error("No reward of the road is in view");
}

// The weekly tasks, and the places of the weeks to come.
void ShowWeeklyTasks(GameDriver& game) {
    const auto model = OpenTasks(game);
    model->GetBPMainUI().ScrollToWeeklyTasks();
    game.Wait(1.5f);
    model->GetBPMainUI().ScrollToWeeklyTasks();
    game.Wait(1.5f);
}

// A tap on one of today's tasks: its bubble with the description, and the way to it where the task can lead there.
void ShowTaskTooltip(GameDriver& game) {
    OpenTasks(game);
    game.Wait(1.5f);
    game.Tap("dailyTasks/button");
    game.Wait(0.5f);
}

// A tap on a place of the weeks to come: when it opens.
void ShowLockedTooltip(GameDriver& game) {
    const auto model = OpenTasks(game);
    // The first of those places, scrolled into view.
    const auto firstPlace = [&]() -> Node* {
        BPTasksPanel* panel = model->GetBPMainUI().ShownPanel().GetNode().GetInChildren<BPTasksPanel>();
        if (!panel) return nullptr;
        for (const auto& view : panel->TaskViews()) {
            if (view && !view->Task()) return view->GetNode().FindById("lockedButton");
        }
        return nullptr;
    };
    for (Rounds rounds(8); rounds.Next();) {
        const Node* place = firstPlace();
        if (place && ScreenRect(*place).Center().y > Screen::Size().y * 0.3f) break;
        model->GetBPMainUI().ScrollToWeeklyTasks();
        game.Wait(1.2f);
    }
    const Node* place = firstPlace();
    if (!place) throw std::runtime_error("The weekly list has no place of the weeks to come");
    game.Tap(ScreenRect(*place).Center());
    game.Wait(0.5f);
}

// The car on its way from the score last seen to the score now.
void ShowDrive(GameDriver& game) {
    const auto model = Season(game);
    WithScore(model, 330);
    model->TypedState()->SeenScore = 120;
    model->TypedState()->LastTab = 1;
    OpenPass(game, model);
    game.Wait(4);
}

// The introduction on the pass's first visit, tapped through to the given window.
void ShowIntro(GameDriver& game, std::string_view window) {
    const auto model = Season(game);
    model->TypedState()->BPWelcomeSceneSeen = false;
    game.Session().PlayerProgress().TutorialsState.BPTutorialCompleted = false;
    model->OpenBP(false);
    game.WaitForState("BPGameState");
    for (Rounds rounds(240); !game.IsOpen(window) && rounds.Next();) {
        // An offer that was opening as the town was left is not what these pictures are of.
        for (const std::string& other : game.Windows()) {
            if (!other.starts_with("BP") && game.FindControl(other + "/closeButton")) game.Tap(other + "/closeButton");
        }
        if (!TutorialDriver::Obey(game) && game.FindControl("skipButton")) game.Tap("skipButton");
        game.Wait(0.5f);
    }
    game.WaitForWindow(window);
    game.Wait(1);
}

// A first season's welcome points at the pass's icon.
void ShowIconPointer(GameDriver& game) {
    Season(game);
    // The pass's spot opens with the building that the design data names, before which the welcome waits.
    RestoredUpTo("10").Prepare(game.Session());
    game.Session().PlayerProgress().SavePlayerProgress();
    // The pointer follows the welcome only if the town is what the welcome ends on; another feature's window that
    // opened meanwhile takes that chance, and the welcome comes again in the next session.
    for (int attempt = 0; attempt < 3 && !game.IsOpen("TutorialShowBPIconUI"); ++attempt) {
        Relaunch(game);
        const auto& manager = game.Session().Managers.Get<BPManager>();
        game.WaitUntil([&] { return !manager.AllModels().empty(); }, "the season");
        const auto model = manager.AllModels().front();
        model->TypedState()->BPWelcomeSceneSeen = false;
        game.Session().PlayerProgress().TutorialsState.BPTutorialCompleted = false;
        model->TryShowWelcomeCutsceneAndTutorial();
        // Until the pointer has stood alone for a while.
        int calm = 0;
        for (Rounds rounds(80); calm < 6 && rounds.Next();) {
            CloseOthers(game);
            calm = game.IsOpen("TutorialShowBPIconUI") ? calm + 1 : 0;
            if (game.FindControl("skipButton")) {
                game.Tap("skipButton");
                calm = 0;
            }
            game.Wait(0.5f);
        }
    }
    game.WaitForWindow("TutorialShowBPIconUI");
    game.Wait(1);
}

// The season with its spot in the town open: the building that the design data names is restored and the pass's
// introduction is behind the player, so that the town shows the pass's own icon rather than the locked one.
std::shared_ptr<BPModel> SeasonAtItsSpot(GameDriver& game) {
    Season(game);
    RestoredUpTo("10").Prepare(game.Session());
    game.Session().PlayerProgress().TutorialsState.BPTutorialCompleted = true;
    game.Session().PlayerProgress().SavePlayerProgress();
    Relaunch(game);
    const auto& manager = game.Session().Managers.Get<BPManager>();
    game.WaitUntil([&] { return !manager.AllModels().empty(); }, "the season");
    // What the relaunch brings first, another feature's welcome among it, until the town has stood alone a while.
    int calm = 0;
    for (Rounds rounds(80); calm < 6 && rounds.Next();) {
        CloseOthers(game, "");
        calm = game.Windows().size() <= 1 && !game.FindControl("skipButton") ? calm + 1 : 0;
        if (game.FindControl("skipButton")) game.Tap("skipButton");
        game.Wait(0.5f);
    }
    game.WaitForState("TownState");
    return manager.AllModels().front();
}

void ShowGoldPass(GameDriver& game) {
    const auto model = Season(game);
    model->GetBPGoldPassUI().Initialize(game.Session().GameData, model, true, true);
}

void ShowGoldPassInfo(GameDriver& game) {
    const auto model = Season(game);
    model->GetBPGoldPassInfoUI().Initialize(model->OfferId());
}

// The season's first sale runs from its third day to its fifth; the town shows it once its offer was seen.
void ShowSaleIcon(GameDriver& game) {
    const auto model = SeasonAtItsSpot(game);
    // The sale's own window tells of it first.
    for (Rounds rounds(120); !model->SaleIsActive() && rounds.Next();) {
        CloseOthers(game);
        game.Wait(0.5f);
    }
    game.WaitUntil([&] { return model->SaleIsActive(); }, "the gold pass's sale", 5);
    CloseOthers(game);
    game.Wait(2);
    // The column is brought back to its first icons, the sale's among them.
    if (const Node* icons = Stage::Root().FindById("icons")) {
        const float x = ScreenRect(*icons).Center().x;
        for (int drag = 0; drag < 3; ++drag)
            game.Drag(Vec2(x, Screen::Size().y * 0.7f), Vec2(x, Screen::Size().y * 0.2f), 0.3f);
        game.Wait(1.5f);
    }
}

void ShowInfo(GameDriver& game) {
    const auto model = Season(game);
    model->GetBPInfoPopup().Initialize(model->OfferId());
}

void ShowReward(GameDriver& game) {
    const auto model = Season(game);
    // The road's first level may be its bare start: the first gold level that holds a reward.
    const BPConfig& config = *model->TypedConfig();
    const BPRewards* level = nullptr;
    for (int index = 0; !level && index < static_cast<int>(config.RewardsScore().size()); ++index)
        level = config.GetGoldRewards(index);
    if (!level) throw std::runtime_error("The season has no gold reward");
    model->GetBPRewardUI().Initialize(game.Session().GameData, model->OfferId(), level->Rewards().front());
}

void ShowSeasonReward(GameDriver& game) {
    const auto model = Season(game);
    WithScore(model, 400);
    model->GetBPSeasonRewardUI().Initialize(model->OfferId(), false, model->WaitingRewards(), [] {});
}

void ShowWin(GameDriver& game) {
    const auto model = Season(game);
    WithScore(model, model->TypedConfig()->MaxScore());
    model->GetBPWinUI().Initialize(model->TypedState());
}

// The season's collection advertised at the top of the collections list, to be gathered on the pass.
void ShowCollectionCard(GameDriver& game) {
    Season(game);
    PlayerProgress& progress = game.Session().PlayerProgress();
    progress.TutorialsState.CollectionsNewTutorialCompleted = true;
    progress.Items.SetAmount("element_light_1", 2, {});
    game.Session().CommandProcessor().Execute(AddCollectionRequiredElementsCommand("collection_1"));
    game.Tap("collectionsTab/foldedState");
    game.WaitUntil([&] { return game.FindControl("unlockHintButton") != nullptr; }, "the season's collection card", 10);
}

void ShowIcon(GameDriver& game) {
    WithScore(SeasonAtItsSpot(game), 40);
}

const GalleryEntry tasks("BPMainUI", ShowTasks);
const GalleryEntry road("BPMainUI-map", ShowRoad);
const GalleryEntry complete("BPMainUI-complete", ShowComplete);
// Shot while the bubble is up: it hides by itself after a while.
const GalleryEntry rewardTooltip("BPMainUI-rewardTooltip", ShowRewardTooltip, GalleryEntry::Start::InTown, 0.6f);
const GalleryEntry drive("BPMainUI-drive", ShowDrive);
const GalleryEntry weekly("BPMainUI-weekly", ShowWeeklyTasks);
const GalleryEntry taskTooltip("BPMainUI-taskTooltip", ShowTaskTooltip);
const GalleryEntry lockedTooltip("BPMainUI-lockedTooltip", ShowLockedTooltip);
const GalleryEntry goldPass("BPGoldPassUI", ShowGoldPass);
const GalleryEntry info("BPInfoPopupUI", ShowInfo);
const GalleryEntry reward("BPRewardUI", ShowReward);
const GalleryEntry seasonReward("BPSeasonRewardUI", ShowSeasonReward);
// While the rewards fly in from the chest.
const GalleryEntry seasonRewardFlight("BPSeasonRewardUI-flight", ShowSeasonReward, GalleryEntry::Start::InTown, 1.4f);
const GalleryEntry win("BPWinUI", ShowWin);
const GalleryEntry icon("IconSlotBP", ShowIcon);
const GalleryEntry collectionCard("BPCollectionSlot", ShowCollectionCard);
const GalleryEntry iconPointer("TutorialShowBPIconUI", ShowIconPointer);
const GalleryEntry firstReward("BPTutorialFirstRewardUI",
                               [](GameDriver& game) { ShowIntro(game, "BPTutorialFirstRewardUI"); });
const GalleryEntry lastReward("BPTutorialLastRewardUI",
                              [](GameDriver& game) { ShowIntro(game, "BPTutorialLastRewardUI"); });
const GalleryEntry tasksTab("BPTutorialTasksTabUI", [](GameDriver& game) { ShowIntro(game, "BPTutorialTasksTabUI"); });
const GalleryEntry dailyTask("BPTutorialDailyTaskUI",
                             [](GameDriver& game) { ShowIntro(game, "BPTutorialDailyTaskUI"); });
const GalleryEntry weeklyTask("BPTutorialWeeklyTaskUI",
                              [](GameDriver& game) { ShowIntro(game, "BPTutorialWeeklyTaskUI"); });
const GalleryEntry continueTutorial("BPTutorialContinueUI",
                                    [](GameDriver& game) { ShowIntro(game, "BPTutorialContinueUI"); });
const GalleryEntry goldPassInfo("BPGoldPassInfoUI", ShowGoldPassInfo);
const GalleryEntry saleIcon("IconSlotBPSale", ShowSaleIcon);

}  // namespace
}  // namespace Kavro
